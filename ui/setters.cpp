/*
 * Changes one component of a node's transform, a UI rectangle or a graphic's colour. Each setter
 * reads the whole value, replaces one field and hands the value back through the matching setter,
 * so the other components return as they were read. Setting two components therefore takes two
 * full reads and writes.
 */
#include "ui/setters.h"

namespace kv {

// With a position of (1, 2, 3) and v = 5, the node is given (5, 2, 3).
void SetPositionX(Node& t, float v) {
  Vec3 value = t.Position();
  value.x = v;
  t.SetPosition(value);
}
void SetPositionY(Node& t, float v) {
  Vec3 value = t.Position();
  value.y = v;
  t.SetPosition(value);
}
void SetPositionZ(Node& t, float v) {
  Vec3 value = t.Position();
  value.z = v;
  t.SetPosition(value);
}
// Reads and writes the local position. Mixing this pair with Position and SetPosition would carry
// y and z over from the wrong one.
void SetLocalPositionX(Node& t, float v) {
  Vec3 value = t.LocalPosition();
  value.x = v;
  t.SetLocalPosition(value);
}
void SetLocalPositionY(Node& t, float v) {
  Vec3 value = t.LocalPosition();
  value.y = v;
  t.SetLocalPosition(value);
}
void SetLocalPositionZ(Node& t, float v) {
  Vec3 value = t.LocalPosition();
  value.z = v;
  t.SetLocalPosition(value);
}
// The other two angles go back as EulerAngles reports them, so the result depends on the angles it
// returns, not on those last set.
void SetEulerAnglesX(Node& t, float v) {
  Vec3 value = t.EulerAngles();
  value.x = v;
  t.SetEulerAngles(value);
}
void SetEulerAnglesY(Node& t, float v) {
  Vec3 value = t.EulerAngles();
  value.y = v;
  t.SetEulerAngles(value);
}
void SetEulerAnglesZ(Node& t, float v) {
  Vec3 value = t.EulerAngles();
  value.z = v;
  t.SetEulerAngles(value);
}
void SetLocalEulerAnglesX(Node& t, float v) {
  Vec3 value = t.LocalEulerAngles();
  value.x = v;
  t.SetLocalEulerAngles(value);
}
void SetLocalEulerAnglesY(Node& t, float v) {
  Vec3 value = t.LocalEulerAngles();
  value.y = v;
  t.SetLocalEulerAngles(value);
}
void SetLocalEulerAnglesZ(Node& t, float v) {
  Vec3 value = t.LocalEulerAngles();
  value.z = v;
  t.SetLocalEulerAngles(value);
}
// Scales one axis only: (1, 1, 1) with v = 2 becomes (2, 1, 1).
void SetLocalScaleX(Node& t, float v) {
  Vec3 value = t.LocalScale();
  value.x = v;
  t.SetLocalScale(value);
}
void SetLocalScaleY(Node& t, float v) {
  Vec3 value = t.LocalScale();
  value.y = v;
  t.SetLocalScale(value);
}
void SetLocalScaleZ(Node& t, float v) {
  Vec3 value = t.LocalScale();
  value.z = v;
  t.SetLocalScale(value);
}

// GetNode selects the Node overload above, so the scale is kept in one place and this doesn't call
// itself.
void SetLocalScaleX(ui::RectTransform& t, float v) { SetLocalScaleX(t.GetNode(), v); }
void SetLocalScaleY(ui::RectTransform& t, float v) { SetLocalScaleY(t.GetNode(), v); }
void SetLocalScaleZ(ui::RectTransform& t, float v) { SetLocalScaleZ(t.GetNode(), v); }

void SetAnchoredPositionX(ui::RectTransform& t, float v) {
  Vec2 value = t.AnchoredPosition();
  value.x = v;
  t.SetAnchoredPosition(value);
}
void SetAnchoredPositionY(ui::RectTransform& t, float v) {
  Vec2 value = t.AnchoredPosition();
  value.y = v;
  t.SetAnchoredPosition(value);
}
// A size delta of (100, 40) with v = 120 becomes (120, 40).
void SetSizeDeltaX(ui::RectTransform& t, float v) {
  Vec2 value = t.SizeDelta();
  value.x = v;
  t.SetSizeDelta(value);
}
void SetSizeDeltaY(ui::RectTransform& t, float v) {
  Vec2 value = t.SizeDelta();
  value.y = v;
  t.SetSizeDelta(value);
}
void SetColorR(ui::Graphic& t, float v) {
  Color value = t.GetColor();
  value.r = v;
  t.SetColor(value);
}
void SetColorG(ui::Graphic& t, float v) {
  Color value = t.GetColor();
  value.g = v;
  t.SetColor(value);
}
void SetColorB(ui::Graphic& t, float v) {
  Color value = t.GetColor();
  value.b = v;
  t.SetColor(value);
}
// Fades a graphic without touching its tint. The value isn't clamped here; SetColor receives v as
// given.
void SetColorA(ui::Graphic& t, float v) {
  Color value = t.GetColor();
  value.a = v;
  t.SetColor(value);
}

}  // namespace kv
