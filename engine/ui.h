// The UI toolkit: screen-space canvases of UI elements, which are ordinary
// scene nodes carrying UI components, so menus find them by name and show
// and hide them with the node's active flag.
//
//   canvas.h          Canvas, CanvasScaler, CanvasGroup, RectMask
//   rect_transform.h  RectTransform: anchors, pivot, position, size
//   graphic.h         Graphic (colour, tint cross-fades, takes pointers), Image
//   text.h            Text (fonts in font.h, colour tags in rich_text.h)
//   selectable.h      Selectable: interactable, state tints
//   button.h toggle.h slider.h input_field.h
//   pointer.h         pointer events, handlers and listener components
//   ui_system.h       the event system and drawing, one per Engine
//   unicode.h         UTF-8, upper case
//
// The frame: see ui_system.h and docs/architecture.md.
#pragma once

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/unicode.h"
