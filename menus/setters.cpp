/*
 * Changes a single component of a value that its owner only hands out and takes back whole. The
 * named functions do no work of their own: each picks a getter, a setter and a field, and SetPart
 * does the reading and writing. The overloads for a layout rectangle's scale go through its node
 * instead. Nothing is kept between calls, so two calls on one owner mean two full reads and two
 * full writes.
 */
#include "menus/setters.h"

namespace kv {

namespace {

// Reads a value through `Get`, changes one of its fields and writes it back
// through `Set`: every setter below is one of these.
template <auto Get, auto Set, auto Field, class Owner>
void SetPart(Owner& owner, float v) {
  // Plain auto makes a copy even if the getter returns a const reference, so the owner changes
  // only through its setter. With a position of (1, 5, 3), SetPositionY(t, 2) writes back (1, 2,
  // 3).
  auto value = (owner.*Get)();
  value.*Field = v;
  (owner.*Set)(value);
}

}  // namespace

// Get and Set are deduced from the member's address, so a getter or setter named here must not be
// overloaded: the address would be ambiguous and the call would not compile.
void SetPositionX(Node& t, float v) { SetPart<&Node::Position, &Node::SetPosition, &Vec3::x>(t, v); }
void SetPositionY(Node& t, float v) { SetPart<&Node::Position, &Node::SetPosition, &Vec3::y>(t, v); }
void SetPositionZ(Node& t, float v) { SetPart<&Node::Position, &Node::SetPosition, &Vec3::z>(t, v); }
void SetLocalPositionX(Node& t, float v) { SetPart<&Node::LocalPosition, &Node::SetLocalPosition, &Vec3::x>(t, v); }
void SetLocalPositionY(Node& t, float v) { SetPart<&Node::LocalPosition, &Node::SetLocalPosition, &Vec3::y>(t, v); }
void SetLocalPositionZ(Node& t, float v) { SetPart<&Node::LocalPosition, &Node::SetLocalPosition, &Vec3::z>(t, v); }
// All three angles are read and written together, also when one of them changes.
void SetEulerAnglesX(Node& t, float v) { SetPart<&Node::EulerAngles, &Node::SetEulerAngles, &Vec3::x>(t, v); }
void SetEulerAnglesY(Node& t, float v) { SetPart<&Node::EulerAngles, &Node::SetEulerAngles, &Vec3::y>(t, v); }
void SetEulerAnglesZ(Node& t, float v) { SetPart<&Node::EulerAngles, &Node::SetEulerAngles, &Vec3::z>(t, v); }
void SetLocalEulerAnglesX(Node& t, float v) { SetPart<&Node::LocalEulerAngles, &Node::SetLocalEulerAngles, &Vec3::x>(t, v); }
void SetLocalEulerAnglesY(Node& t, float v) { SetPart<&Node::LocalEulerAngles, &Node::SetLocalEulerAngles, &Vec3::y>(t, v); }
void SetLocalEulerAnglesZ(Node& t, float v) { SetPart<&Node::LocalEulerAngles, &Node::SetLocalEulerAngles, &Vec3::z>(t, v); }
void SetLocalScaleX(Node& t, float v) { SetPart<&Node::LocalScale, &Node::SetLocalScale, &Vec3::x>(t, v); }
void SetLocalScaleY(Node& t, float v) { SetPart<&Node::LocalScale, &Node::SetLocalScale, &Vec3::y>(t, v); }
void SetLocalScaleZ(Node& t, float v) { SetPart<&Node::LocalScale, &Node::SetLocalScale, &Vec3::z>(t, v); }

// The argument is a Node, so this picks the Node overload above and does not call itself.
void SetLocalScaleX(ui::RectTransform& t, float v) { SetLocalScaleX(t.GetNode(), v); }
void SetLocalScaleY(ui::RectTransform& t, float v) { SetLocalScaleY(t.GetNode(), v); }
void SetLocalScaleZ(ui::RectTransform& t, float v) { SetLocalScaleZ(t.GetNode(), v); }

// These values have two components, so the field comes from Vec2; a Vec3 field would not compile
// here.
void SetAnchoredPositionX(ui::RectTransform& t, float v) { SetPart<&ui::RectTransform::AnchoredPosition, &ui::RectTransform::SetAnchoredPosition, &Vec2::x>(t, v); }
void SetAnchoredPositionY(ui::RectTransform& t, float v) { SetPart<&ui::RectTransform::AnchoredPosition, &ui::RectTransform::SetAnchoredPosition, &Vec2::y>(t, v); }
void SetSizeDeltaX(ui::RectTransform& t, float v) { SetPart<&ui::RectTransform::SizeDelta, &ui::RectTransform::SetSizeDelta, &Vec2::x>(t, v); }
void SetSizeDeltaY(ui::RectTransform& t, float v) { SetPart<&ui::RectTransform::SizeDelta, &ui::RectTransform::SetSizeDelta, &Vec2::y>(t, v); }
// The owner is the Graphic base, so one function serves images and texts alike.
void SetColorR(ui::Graphic& t, float v) { SetPart<&ui::Graphic::GetColor, &ui::Graphic::SetColor, &Color::r>(t, v); }
void SetColorG(ui::Graphic& t, float v) { SetPart<&ui::Graphic::GetColor, &ui::Graphic::SetColor, &Color::g>(t, v); }
void SetColorB(ui::Graphic& t, float v) { SetPart<&ui::Graphic::GetColor, &ui::Graphic::SetColor, &Color::b>(t, v); }
void SetColorA(ui::Graphic& t, float v) { SetPart<&ui::Graphic::GetColor, &ui::Graphic::SetColor, &Color::a>(t, v); }

}  // namespace kv
