// Old-UI layout: every picture and text authored on the 960 x 640 reference
// is fitted to the screen when the menus are registered. Sizes and font
// sizes follow the device scale; each element keeps its distance from the
// screen edge it is anchored to (or scales about the centre); each picture
// is the file for the screen's density and, when there is one, the
// language's own. Every layout starts from the pre-pass records, so laying
// out again (a new resolution) does not accumulate.
#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/png.h"
#include "engine/resources.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "menus/settings.h"
#include "menus/loc.h"
#include "menus/menus.h"
#include "menus/old_ui.h"
#include "menus/old_ui_space.h"

namespace kv {

namespace {

// To the nearest integer, halves to the even neighbour (12.5 is 12).
float RoundEven(float v) { return std::nearbyint(v); }

// Half of an integer, towards zero.
int Half(int n) { return n / 2; }

std::vector<std::string> Words(const std::string& name) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (true) {
    std::size_t at = name.find(' ', start);
    words.push_back(name.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return words;
    start = at + 1;
  }
}

// The element's own anchor code, else the nearest ancestor's below the
// root. With none anywhere the element scales about the centre.
AnchorCode PictureAnchor(const Node& element, const Node& gui) {
  for (const Node* n = &element; n && n != &gui; n = n->Parent()) {
    if (auto anchor = ParseNameCodes(n->Name()).anchor) return *anchor;
  }
  return {};
}

// A text's anchoring is read from its own second word; failing that, from
// the nearest ancestor whose second word is "ax,ay" with an integer ay.
AnchorCode TextAnchor(const Node& element, const Node& gui) {
  if (auto own = TextAnchorCode(element.Name())) return *own;
  for (const Node* n = element.Parent(); n && n != &gui; n = n->Parent()) {
    std::vector<std::string> words = Words(n->Name());
    if (words.size() < 2) continue;
    std::string_view second = words[1];
    std::size_t comma = second.find(',');
    if (comma == std::string_view::npos) continue;
    std::string_view rest = second.substr(comma + 1);
    auto y = ParseInt(rest.substr(0, rest.find(',')));
    if (!y) continue;
    // A first field that is no integer leaves that axis where it is.
    return {ParseInt(second.substr(0, comma)).value_or(2), *y};
  }
  return {};
}

}  // namespace

std::shared_ptr<const kv::Image> OldUi::LoadPicture(const std::string& path) {
  if (auto cached = pictures_.find(path); cached != pictures_.end()) return cached->second;
  std::shared_ptr<const kv::Image> picture;
  if (auto file = menus_.GetEngine().GetResources().Locate(path)) {
    if (auto image = ReadPng(*file)) {
      picture = std::make_shared<const kv::Image>(std::move(*image));
    } else {
      menus_.GetLog().Error("The picture " + file->string() + " is not a PNG file that can be read");
    }
  }
  pictures_[path] = picture;
  return picture;
}

void OldUi::PictureFor(ui::Image& image, std::string name) {
  if (name == "MORE" && crossPromotionPicture) name = crossPromotionPicture();
  if (name.empty()) return;
  for (const std::string& path : PicturePaths(name, menus_.settings_.suffix, menus_.settings_.language)) {
    if (auto picture = LoadPicture(path)) {
      image.SetTexture(picture);
      return;
    }
  }
  menus_.GetLog().Error("Couldn't find texture with name: " + name);
  image.SetTexture(nullptr);
}

void OldUi::ResizeTexture(Node& element) {
  auto* image = element.Get<ui::Image>();
  auto* rect = element.Get<ui::RectTransform>();
  if (!image || !rect) return;
  const ScreenInfo& screen = menus_.GetEngine().GetInput().Screen();
  std::vector<std::string> words = Words(element.Name());
  if (words[0] == kOldUiExit || words[0] == kOldUiDark) {
    rect->SetSizeDelta({static_cast<float>(screen.width + 20), static_cast<float>(screen.height + 20)});
    return;
  }
  // A scroll area's picture is whatever it was given.
  bool keepPicture = false;
  for (std::size_t i = 1; i < words.size(); ++i) keepPicture |= !words[i].empty() && words[i][0] == 'S';
  // Only the element's own picture code names its picture; an ancestor's
  // names the ancestor's.
  std::string picture = ParseNameCodes(element.Name()).texture.value_or(words[0]);
  if (!keepPicture) PictureFor(*image, picture);

  if (firstMenuInitialization_) images_.emplace_back(&element);
  auto record = records_.find(&element);
  if (record == records_.end()) return;
  const Record& r = record->second;
  const float s = menus_.settings_.scale;
  const AnchorCode anchor = PictureAnchor(element, Gui());
  const int hw = static_cast<int>(RoundEven(r.size.x * 0.5f));
  const int hh = static_cast<int>(RoundEven(r.size.y * 0.5f));
  const Vec2 sized{s * r.size.x * 0.5f, s * r.size.y * 0.5f};
  rect->SetSizeDelta(sized);

  auto place = [s](int a, int extent, float edge, float p, int half, float scaled, float authored) {
    switch (a) {
      case 1: return Half(extent) - s * (edge - p - half) * 0.5f - scaled * 0.5f;
      case 0: return s * (p + Half(half)) * 0.5f - scaled * 0.25f;
      case -1: return Half(-extent) - s * (-edge - p) * 0.5f;
      default: return authored;
    }
  };
  const int W = static_cast<int>(RoundEven(static_cast<float>(screen.width)));
  const int H = static_cast<int>(RoundEven(static_cast<float>(screen.height)));
  Vec2 at{place(anchor.x, W, kReferenceRight, r.position.x, hw, sized.x, r.position.x),
          place(anchor.y, H, kReferenceTop, r.position.y, hh, sized.y, r.position.y)};
  SetGuiPosition(element, Gui(), at);
}

void OldUi::ResizeText(Node& element) {
  auto* text = element.Get<ui::Text>();
  if (!text) return;
  text->SetContent(menus_.loc_.ReplaceQuotedKeys(text->Content()));
  auto record = records_.find(&element);
  if (record == records_.end()) return;
  const Record& r = record->second;
  const float s = menus_.settings_.scale;
  const AnchorCode anchor = TextAnchor(element, Gui());
  text->SetFontSize(static_cast<int>(RoundEven(s * static_cast<float>(r.fontSize) * 0.5f)));

  auto place = [s](int a, int extent, float edge, float p) {
    switch (a) {
      case 1: return Half(extent) - s * (edge - p) * 0.5f;
      case 0: return s * p * 0.5f;
      case -1: return Half(-extent) + s * (edge + p) * 0.5f;
      default: return p;
    }
  };
  const ScreenInfo& screen = menus_.GetEngine().GetInput().Screen();
  Vec2 at{place(anchor.x, screen.width, kReferenceRight, r.position.x),
          place(anchor.y, screen.height, kReferenceTop, r.position.y)};
  SetGuiPosition(element, Gui(), at);
}

void OldUi::ResolutionChanged() {
  const ScreenInfo& screen = menus_.GetEngine().GetInput().Screen();
  ApplyScale(menus_.settings_, screen.width, screen.height);
  std::vector<NodeRef>& registered = menus_.menusObjects_;
  for (std::size_t i = 0; i < registered.size(); ++i) {
    if (Node* n = registered[i].Get()) n->SetName(menus_.originalMenuNames_[i]);
  }
  // The tables are built again with the new layout (a scroll's limits
  // start where it now is).
  ClearTables();
  Traverse(Gui());
  for (const NodeRef& ref : registered) {
    if (Node* n = ref.Get()) n->SetName(ParseNameCodes(n->Name()).plain);
  }
}

Sequence OldUi::DetectResolutionChanges() {
  ScreenInfo seen = menus_.GetEngine().GetInput().Screen();
  while (true) {
    co_await NextFrame();
    const ScreenInfo& now = menus_.GetEngine().GetInput().Screen();
    if (now.width != seen.width || now.height != seen.height) {
      seen = now;
      menus_.GetNode().Send("ResolutionChanged");
    }
  }
}

}  // namespace kv
