// Setters of one component of a placement, a layout rectangle or a colour:
// each reads the value, replaces one component with `v` and writes it back,
// keeping the others (SetPositionY(node, 2) moves the node up or down only).
#pragma once

#include "engine/node.h"
#include "engine/ui.h"

namespace kv {

// A node's world and local position, world and local rotation as Euler
// angles (degrees), and local scale.
void SetPositionX(Node& t, float v);
void SetPositionY(Node& t, float v);
void SetPositionZ(Node& t, float v);
void SetLocalPositionX(Node& t, float v);
void SetLocalPositionY(Node& t, float v);
void SetLocalPositionZ(Node& t, float v);
void SetEulerAnglesX(Node& t, float v);
void SetEulerAnglesY(Node& t, float v);
void SetEulerAnglesZ(Node& t, float v);
void SetLocalEulerAnglesX(Node& t, float v);
void SetLocalEulerAnglesY(Node& t, float v);
void SetLocalEulerAnglesZ(Node& t, float v);
void SetLocalScaleX(Node& t, float v);
void SetLocalScaleY(Node& t, float v);
void SetLocalScaleZ(Node& t, float v);

// A layout rectangle's scale (its node's), anchored position and size.
void SetLocalScaleX(ui::RectTransform& t, float v);
void SetLocalScaleY(ui::RectTransform& t, float v);
void SetLocalScaleZ(ui::RectTransform& t, float v);
void SetAnchoredPositionX(ui::RectTransform& t, float v);
void SetAnchoredPositionY(ui::RectTransform& t, float v);
void SetSizeDeltaX(ui::RectTransform& t, float v);
void SetSizeDeltaY(ui::RectTransform& t, float v);

// An image's or a text's colour, one channel. (A material's main colour
// joins these when the renderer's materials reach the game code.)
void SetColorR(ui::Graphic& t, float v);
void SetColorG(ui::Graphic& t, float v);
void SetColorB(ui::Graphic& t, float v);
void SetColorA(ui::Graphic& t, float v);

}  // namespace kv
