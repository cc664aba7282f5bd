/*
 * Gives UI graphics their tint fades and turns an Image into a quad. A fade is stored as two
 * colours, a start time and a duration; nothing advances it per frame, as Tint works out the
 * present value from the clock whenever asked. DrawUi multiplies that tint into the colour.
 */
#include "engine/ui/graphic.h"

#include <algorithm>

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace kv::ui {

namespace {
Color Mix(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
}  // namespace

double Graphic::Now(bool unscaled) const {
  const Clock& clock = GetNode().GetScene().GetEngine().GetClock();
  return unscaled ? clock.UnscaledTime() : clock.Time();
}

Color Graphic::Tint() const {
  // Also keeps the division below from meeting a zero duration.
  if (fade_.duration <= 0) return fade_.to;
  double t = (Now(fade_.unscaled) - fade_.start) / fade_.duration;
  return Mix(fade_.from, fade_.to, static_cast<float>(std::clamp(t, 0.0, 1.0)));
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRgb) {
  // Read before `fade_` is overwritten, so a new fade starts from the tint now showing. Channels
  // left out hold that value, even if an earlier fade was still moving them.
  Color now = Tint();
  Color to = now;
  if (useRgb) {
    to.r = target.r;
    to.g = target.g;
    to.b = target.b;
  }
  if (useAlpha) to.a = target.a;
  fade_.from = now;
  fade_.to = to;
  fade_.unscaled = ignoreTimeScale;
  fade_.duration = duration > 0 ? duration : 0;
  fade_.start = Now(ignoreTimeScale);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  CrossFadeColor({1, 1, 1, alpha}, duration, ignoreTimeScale, true, false);
}

Color Graphic::DrawnColor(float groupAlpha) const {
  Color t = Tint();
  return {color_.r * t.r, color_.g * t.g, color_.b * t.b, color_.a * t.a * groupAlpha};
}

void Image::SetUvRect(float u0, float v0, float u1, float v1) {
  u0_ = u0;
  v0_ = v0;
  u1_ = u1;
  v1_ = v1;
}

void Image::DrawUi(const UiElement& element, UiDrawContext& context) {
  UiQuad quad;
  quad.rect = element.place.rect;
  quad.color = DrawnColor(element.alpha);
  quad.image = override_ ? override_ : texture_;
  if (quad.image) {
    quad.u0 = u0_;
    quad.v0 = v0_;
    quad.u1 = u1_;
    quad.v1 = v1_;
  }
  // An image turns with its node's roll, as a compass needle does.
  Quat roll = element.node->LocalRotation();
  // The turn applies to this quad alone; PlaceChild takes no rotation, so child elements are laid
  // out as if unturned.
  if (roll.z != 0) quad.rotation = element.node->LocalEulerAngles().z;
  AddQuad(context.list, element, std::move(quad));
}

}  // namespace kv::ui
