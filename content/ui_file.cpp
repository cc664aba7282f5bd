/*
 * Turns the JSON text of a UI file into a UiDocument, and that document into scene nodes, in two
 * separate passes. Reading goes down the element tree: ReadInto has ReadElement read one element,
 * which calls ReadInto again for its children, and a repeat is then expanded into ordinary
 * elements, so the building pass never meets one. Building walks the finished tree and gives each
 * node its components, with the selectable one after the children because it looks them up by
 * name. Both passes add to one list of problems, and a wrong value costs a line there rather than
 * the whole load; only a missing file or text that cannot be a UI file at all builds nothing.
 */
#include "content/ui_file.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "content/pictures.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/text.h"

namespace kv {

namespace {

using Json = nlohmann::json;

// Numbers beyond this are mistakes in a UI file (and would not fit a float).
constexpr double kLargestNumber = 1e6;

// Reads the fields of one JSON object, reporting every field that is wrong
// as "<source>: <where>: ..." and leaving the default in place.
class FieldReader {
 public:
  // Keeps references to the object and the problem list and a view of the source, so all three
  // must outlive the reader. Only `where` is a copy of its own, which lets Nested pass a
  // temporary.
  FieldReader(const Json& object, std::string where, std::string_view source, std::vector<std::string>& problems)
      : object_(object), where_(std::move(where)), source_(source), problems_(problems) {}

  // With source "ui/menu.json", where "Menu/Play.rect" and field "size" the line reads:
  // ui/menu.json: Menu/Play.rect: 'size' must be two numbers. An empty field leaves the quoted
  // part out, for problems of the element as a whole.
  void Problem(std::string_view field, std::string_view what) const {
    std::string line(source_);
    line += ": ";
    line += where_;
    if (!field.empty()) {
      line += ": '";
      line += field;
      line += "'";
    }
    line += " ";
    line += what;
    problems_.push_back(std::move(line));
  }

  // The pointer goes into the parsed JSON and holds as long as that does. A field written as null
  // is found, so the readers below report it as a wrong type instead of taking it as absent.
  const Json* Field(std::string_view name) const {
    auto it = object_.find(name);
    return it == object_.end() ? nullptr : &*it;
  }

  // Reports the fields that are not in `known` (a misspelt field would
  // otherwise be silently ignored).
  void OnlyKnown(const std::vector<std::string_view>& known) const {
    // The list has to name every field the caller reads; one that is read but not listed would
    // take effect and still be reported as ignored.
    for (auto it = object_.begin(); it != object_.end(); ++it) {
      bool found = false;
      for (std::string_view k : known) found = found || it.key() == k;
      if (!found) Problem(it.key(), "is not a field here; ignored");
    }
  }

  // Nothing is converted: 0, 1 and "true" are reported and leave `out` as it was.
  void Bool(std::string_view name, bool& out) const {
    const Json* v = Field(name);
    if (!v) return;
    if (v->is_boolean()) {
      out = v->get<bool>();
    } else {
      Problem(name, "must be true or false");
    }
  }

  void Int(std::string_view name, int& out, int min, int max) const {
    const Json* v = Field(name);
    if (!v) return;
    // Holds for signed and unsigned whole numbers but not for 5.0, which JSON reads as floating
    // point and which ends at the problem below.
    if (v->is_number_integer()) {
      // JSON reads numbers from 0 up as unsigned; either kind is compared
      // without a cast that could overflow.
      bool fits = !v->is_number_unsigned() ||
                  v->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
      if (fits) {
        // Without the check above, 18446744073709551615 would turn into -1 here and pass a range
        // such as that of a canvas's sortingOrder.
        std::int64_t n = v->get<std::int64_t>();
        if (n >= min && n <= max) {
          out = static_cast<int>(n);
          return;
        }
      }
    }
    Problem(name, "must be a whole number from " + FormatInt(min) + " to " + FormatInt(max));
  }

  // Both ends of the range are allowed, and the comparison is made on the double, before it is
  // narrowed. Number applies its own limit first, so a wider range than that has no effect.
  void Float(std::string_view name, float& out, double min = -kLargestNumber, double max = kLargestNumber) const {
    const Json* v = Field(name);
    if (!v) return;
    double d = 0;
    if (Number(*v, d) && d >= min && d <= max) {
      out = static_cast<float>(d);
    } else {
      Problem(name, "must be a number from " + FormatDouble(min) + " to " + FormatDouble(max));
    }
  }

  void Text(std::string_view name, std::string& out) const {
    const Json* v = Field(name);
    if (!v) return;
    if (v->is_string()) {
      out = v->get<std::string>();
    } else {
      Problem(name, "must be a text");
    }
  }

  // Takes both numbers or neither: [3, "a"] leaves the whole pair at its default. The only range
  // is Number's, so a caller that needs a narrower one checks it afterwards.
  void Pair(std::string_view name, Vec2& out) const {
    const Json* v = Field(name);
    if (!v) return;
    double x = 0, y = 0;
    if (v->is_array() && v->size() == 2 && Number((*v)[0], x) && Number((*v)[1], y)) {
      out = {static_cast<float>(x), static_cast<float>(y)};
    } else {
      Problem(name, "must be two numbers");
    }
  }

  void Colour(std::string_view name, Color& out) const {
    const Json* v = Field(name);
    if (v) ReadColour(*v, name, out);
  }

  // Alpha starts at 1, so [1, 0, 0] is an opaque red. The parts are gathered in `c` first, and a
  // bad one leaves `out` whole.
  void ReadColour(const Json& v, std::string_view name, Color& out) const {
    double c[4] = {1, 1, 1, 1};
    bool good = v.is_array() && (v.size() == 3 || v.size() == 4);
    for (std::size_t i = 0; good && i < v.size(); ++i) good = Number(v[i], c[i]) && c[i] >= 0 && c[i] <= 1;
    if (good) {
      out = {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]), static_cast<float>(c[3])};
    } else {
      Problem(name, "must be a colour: three or four numbers from 0 to 1");
    }
  }

  // One of `names` (in the order of the enumeration's values).
  template <class E>
  void Choice(std::string_view name, E& out, std::initializer_list<std::pair<std::string_view, E>> names) const {
    // The match is exact, upper and lower case included. Each text comes with its value, so the
    // order of `names` shows only in the message.
    const Json* v = Field(name);
    if (!v) return;
    if (v->is_string()) {
      for (const auto& [text, value] : names) {
        if (v->get<std::string>() == text) {
          out = value;
          return;
        }
      }
    }
    std::string allowed;
    // Builds a quoted list with commas between the entries, such as "none", "colorTint".
    for (const auto& [text, value] : names) allowed += (allowed.empty() ? "\"" : ", \"") + std::string(text) + "\"";
    Problem(name, "must be one of " + allowed);
  }

  // The field as an object, or null (reported when it is something else).
  const Json* Object(std::string_view name) const {
    const Json* v = Field(name);
    if (!v) return nullptr;
    if (!v->is_object()) {
      Problem(name, "must be an object");
      return nullptr;
    }
    // An empty object is returned like any other, so "canvas": {} gives the element a canvas with
    // default values.
    return v;
  }

  // Adds to the same problem list and extends the place by a dot and the field, so the colours of
  // a button are reported under "Menu/Play.button.colors". `object` must outlive the new reader.
  FieldReader Nested(const Json& object, std::string_view field) const {
    return FieldReader(object, where_ + "." + std::string(field), source_, problems_);
  }

  const std::string& Where() const { return where_; }

 private:
  // Takes whole and floating-point numbers up to 1000000 either side of zero. On failure `out` is
  // untouched, which is what keeps the callers' defaults.
  static bool Number(const Json& v, double& out) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > kLargestNumber) return false;
    out = d;
    return true;
  }

  const Json& object_;
  std::string where_;
  std::string_view source_;
  std::vector<std::string>& problems_;
};

// A rect has three forms, tried in this order: "stretch", "pin" and plain anchors. The first one
// present decides, and its OnlyKnown call reports fields that belong to another form.
void ReadRect(const FieldReader& r, UiRectDesc& rect) {
  if (r.Field("stretch")) {
    float inset = 0;
    r.Float("stretch", inset);
    rect = UiRectDesc{};
    // The size carries the inset of two opposite sides: an inset of 12 gives -24 by -24. Anchors,
    // pivot and position are UiRectDesc's own defaults, so changing those changes this form too.
    rect.size = {-2 * inset, -2 * inset};
    r.OnlyKnown({"stretch"});
    return;
  }
  if (r.Field("pin")) {
    Vec2 anchor{0.5f, 0.5f};
    r.Pair("pin", anchor);
    // One point serves as both anchors and as the pivot, so "pin": [1, 0] sets all three to (1,
    // 0); an unreadable pin means the middle. The optional pivot has to be read after this line,
    // or it would be overwritten.
    rect.anchorMin = rect.anchorMax = rect.pivot = anchor;
    rect.size = {100, 100};
    r.Pair("pivot", rect.pivot);
    r.Pair("size", rect.size);
    r.Pair("position", rect.position);
    r.OnlyKnown({"pin", "pivot", "size", "position"});
    return;
  }
  r.Pair("anchorMin", rect.anchorMin);
  r.Pair("anchorMax", rect.anchorMax);
  r.Pair("pivot", rect.pivot);
  r.Pair("position", rect.position);
  r.Pair("size", rect.size);
  r.OnlyKnown({"anchorMin", "anchorMax", "pivot", "position", "size"});
}

// Reads the fields that button, inputField, slider and toggle share. It makes no check for unknown
// fields, because the same object also holds the fields of the particular kind and they would be
// reported; the caller checks with SelectableFields.
void ReadSelectable(const FieldReader& r, UiSelectableDesc& s) {
  r.Bool("interactable", s.interactable);
  r.Choice("transition", s.transition, {{"none", ui::Transition::None}, {"colorTint", ui::Transition::ColorTint}});
  r.Bool("tintChildren", s.tintChildren);
  if (const Json* colors = r.Object("colors")) {
    FieldReader c = r.Nested(*colors, "colors");
    c.Colour("normal", s.colors.normal);
    c.Colour("highlighted", s.colors.highlighted);
    c.Colour("pressed", s.colors.pressed);
    c.Colour("selected", s.colors.selected);
    c.Colour("disabled", s.colors.disabled);
    c.Float("multiplier", s.colors.colorMultiplier, 1, 5);
    c.Float("fadeDuration", s.colors.fadeDuration, 0, 60);
    c.OnlyKnown({"normal", "highlighted", "pressed", "selected", "disabled", "multiplier", "fadeDuration"});
  }
}

// The names here must match what ReadSelectable reads. The views point at string literals in each
// call, so they stay valid after the initializer list is gone.
std::vector<std::string_view> SelectableFields(std::initializer_list<std::string_view> more) {
  std::vector<std::string_view> all = {"interactable", "transition", "colors", "tintChildren"};
  all.insert(all.end(), more.begin(), more.end());
  return all;
}

// Nothing else shares the "text" object, so the check for unknown fields can be made here, unlike
// in ReadSelectable.
void ReadText(const FieldReader& r, UiTextDesc& t) {
  using ui::TextAnchor;
  r.Text("text", t.text);
  r.Int("size", t.size, 1, 500);
  r.Colour("color", t.color);
  r.Choice("alignment", t.alignment,
           {{"upperLeft", TextAnchor::UpperLeft}, {"upperCenter", TextAnchor::UpperCenter},
            {"upperRight", TextAnchor::UpperRight}, {"middleLeft", TextAnchor::MiddleLeft},
            {"middleCenter", TextAnchor::MiddleCenter}, {"middleRight", TextAnchor::MiddleRight},
            {"lowerLeft", TextAnchor::LowerLeft}, {"lowerCenter", TextAnchor::LowerCenter},
            {"lowerRight", TextAnchor::LowerRight}});
  r.Bool("upperCase", t.upperCase);
  r.Bool("wrap", t.wrap);
  r.Bool("richText", t.richText);
  r.Float("lineSpacing", t.lineSpacing, 0.1, 10);
  r.Bool("takesPointers", t.takesPointers);
  r.OnlyKnown({"text", "size", "color", "alignment", "upperCase", "wrap", "richText", "lineSpacing", "takesPointers"});
}

void ReadScaler(const FieldReader& r, UiScalerDesc& s) {
  using ui::CanvasScaler;
  r.Choice("mode", s.mode,
           {{"scaleWithScreenSize", CanvasScaler::Mode::ScaleWithScreenSize},
            {"constantPixelSize", CanvasScaler::Mode::ConstantPixelSize}});
  r.Float("scaleFactor", s.scaleFactor, 0.01, 100);
  r.Pair("referenceResolution", s.referenceResolution);
  // Pair lets zero and negative numbers through, so the lower limit is kept here. One bad side
  // replaces both: [1920, 0] becomes 960 by 540, not 1920 by 540.
  if (s.referenceResolution.x < 1 || s.referenceResolution.y < 1) {
    r.Problem("referenceResolution", "must be at least 1 by 1; using 960 by 540");
    s.referenceResolution = {960, 540};
  }
  r.Choice("match", s.match,
           {{"widthOrHeight", CanvasScaler::Match::WidthOrHeight},
            {"expand", CanvasScaler::Match::Expand},
            {"shrink", CanvasScaler::Match::Shrink}});
  r.Float("matchWidthOrHeight", s.matchWidthOrHeight, 0, 1);
  r.OnlyKnown({"mode", "scaleFactor", "referenceResolution", "match", "matchWidthOrHeight"});
}

// A repeated row: the element's markers and what each copy puts in them.
struct Repeat {
  // Counts the first element too, and is at least 1: Expand computes count - 1 as an unsigned
  // number.
  int count = 1;
  // What the index marker shows in the first copy: with `from` 1 and three copies it becomes 1, 2
  // and 3.
  int from = 0;
  Vec2 step;
  std::string index = "#";
  // The value markers, each with one text per copy.
  std::vector<std::pair<std::string, std::vector<std::string>>> values;
};

// True when one text holds the other or they are equal: "#" and "##" overlap, "#a" and "#b" do
// not. Keeping such markers apart means that at most one can match at a given place, so Substitute
// gives the same result whichever it tries first.
bool Overlap(std::string_view a, std::string_view b) {
  return a.find(b) != std::string_view::npos || b.find(a) != std::string_view::npos;
}

// Reads "repeat"; none when it cannot be used (the element is then built
// once, as written).
std::optional<Repeat> ReadRepeat(const FieldReader& r) {
  Repeat repeat;
  // Int says nothing about a field that is absent, so a missing count needs its own report.
  if (!r.Field("count")) {
    r.Problem("count", "is required: how many copies to make; the element is built once");
    r.OnlyKnown({"count", "index", "from", "step", "values"});
    return std::nullopt;
  }
  // Zero lies outside the range asked for, so finding it unchanged afterwards shows that Int
  // refused the value.
  int count = 0;
  r.Int("count", count, 1, kMaxUiRepeat);
  if (count < 1) {  // reported by Int
    r.OnlyKnown({"count", "index", "from", "step", "values"});
    return std::nullopt;
  }
  r.Int("from", repeat.from, -kMaxUiRepeatFrom, kMaxUiRepeatFrom);
  r.Pair("step", repeat.step);
  r.Text("index", repeat.index);
  // Substitute moves on by the marker's length, so an empty index marker would match again and
  // again at the same place and never end.
  if (repeat.index.empty()) {
    r.Problem("index", "must not be empty; using \"#\"");
    repeat.index = "#";
  }
  repeat.count = count;
  if (const Json* values = r.Object("values")) {
    FieldReader v = r.Nested(*values, "values");
    for (auto it = values->begin(); it != values->end(); ++it) {
      const std::string& marker = it.key();
      // The index marker must have been read by now, since each value marker is checked against
      // it.
      bool good = !marker.empty() && !Overlap(marker, repeat.index);
      // Json keeps an object's keys sorted, so of two overlapping markers the later one in that
      // order is dropped, wherever it stands in the file.
      for (const auto& [other, texts] : repeat.values) good = good && !Overlap(marker, other);
      if (!good) {
        v.Problem(marker, "must be a marker of its own: not empty, and neither inside nor around the index marker \"" +
                              repeat.index + "\" or another value's marker; left out");
        continue;
      }
      std::vector<std::string> texts;
      // Substitute picks a text by copy number without checking it, so the list must hold exactly
      // one per copy.
      bool textsOk = it->is_array() && it->size() == static_cast<std::size_t>(count);
      for (std::size_t i = 0; textsOk && i < it->size(); ++i) {
        textsOk = (*it)[i].is_string();
        if (textsOk) texts.push_back((*it)[i].get<std::string>());
      }
      if (!textsOk) {
        v.Problem(marker, "must be a list of " + FormatInt(count) + " texts, one per copy; left out");
        continue;
      }
      repeat.values.emplace_back(marker, std::move(texts));
    }
  }
  r.OnlyKnown({"count", "index", "from", "step", "values"});
  return repeat;
}

// `text` with every marker of copy `i` replaced, in one pass from the left
// (a value that holds a marker stays as it is).
std::string Substitute(const std::string& text, const Repeat& repeat, int i) {
  // With `from` 1 and the marker "{n}" standing for ["A", "B"], copy 1 of "Slot # {n}" becomes
  // "Slot 2 B".
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    std::string_view rest = std::string_view(text).substr(at);
    if (rest.starts_with(repeat.index)) {
      out += FormatInt(static_cast<long long>(repeat.from) + i);
      at += repeat.index.size();
      continue;
    }
    bool replaced = false;
    for (const auto& [marker, texts] : repeat.values) {
      if (rest.starts_with(marker)) {
        out += texts[static_cast<std::size_t>(i)];
        at += marker.size();
        replaced = true;
        break;
      }
    }
    // No marker starts here, so one byte is copied. Characters of several bytes come through
    // whole, a byte per turn.
    if (!replaced) out += text[at++];
  }
  return out;
}

// References to other elements, such as a slider's fill or an input field's textElement, are
// replaced along with the names. That keeps each copy pointing at its own children. A new field
// that names an element, or a text that may hold markers, has to be added here.
void SubstituteAll(UiElementDesc& e, const Repeat& repeat, int i) {
  auto sub = [&](std::string& text) { text = Substitute(text, repeat, i); };
  sub(e.name);
  if (e.image) sub(e.image->picture);
  if (e.text) sub(e.text->text);
  if (e.inputField) {
    sub(e.inputField->textElement);
    sub(e.inputField->placeholder);
    sub(e.inputField->text);
  }
  if (e.slider) {
    sub(e.slider->fill);
    sub(e.slider->handle);
  }
  if (e.toggle) sub(e.toggle->mark);
  for (UiElementDesc& child : e.children) SubstituteAll(child, repeat, i);
}

bool HasMarker(std::string_view name, const Repeat& repeat) {
  if (name.find(repeat.index) != std::string_view::npos) return true;
  for (const auto& [marker, texts] : repeat.values) {
    if (name.find(marker) != std::string_view::npos) return true;
  }
  return false;
}

// The first name in the template that no copy would change, or null.
const std::string* NameWithoutMarker(const UiElementDesc& e, const Repeat& repeat) {
  // The element is tested before its children, so the topmost name is the one reported. The
  // pointer goes into `e` and holds only while the template does.
  if (!HasMarker(e.name, repeat)) return &e.name;
  for (const UiElementDesc& child : e.children) {
    if (const std::string* name = NameWithoutMarker(child, repeat)) return name;
  }
  return nullptr;
}

// Counts the element itself and everything below it. Repeats among the children are already
// expanded and count in full.
std::size_t CountElements(const UiElementDesc& e) {
  std::size_t n = 1;
  for (const UiElementDesc& child : e.children) n += CountElements(child);
  return n;
}

// The copies of a template element, in order, each with its markers filled
// in and moved by `step` times its place in the row.
void Expand(const UiElementDesc& element, const Repeat& repeat, const FieldReader& r, std::size_t& copiesLeft,
            std::vector<UiElementDesc>& out) {
  int count = repeat.count;
  if (const std::string* name = NameWithoutMarker(element, repeat)) {
    r.Problem("", "repeats \"" + *name + "\", which holds no marker (\"" + repeat.index +
                      "\" or a value's), so every copy would have that name; one copy is made");
    // One copy is still made, so the element shows up even though its repeat cannot be used.
    count = 1;
  }
  const std::size_t size = CountElements(element);
  // Only the additional copies use up the allowance; the first is the element as written.
  const std::size_t extra = static_cast<std::size_t>(count - 1) * size;
  if (extra > copiesLeft) {
    // For a template of 4 elements, a count of 10 and 10 copies left, the extra 36 are too many: 1
    // + 10 / 4 gives 3 copies, which use 8 and leave 2. The size is at least 1, so the division is
    // always possible.
    count = static_cast<int>(1 + copiesLeft / size);
    r.Problem("count", "would copy more than " + FormatInt(static_cast<long long>(kMaxUiCopies)) +
                           " elements in the file; " + FormatInt(count) + " copies are made");
  }
  // Cannot go below zero, since the count either fitted or has just been lowered until it did.
  copiesLeft -= static_cast<std::size_t>(count - 1) * size;
  for (int i = 0; i < count; ++i) {
    // Each copy starts from the untouched template; one already filled in would have no markers
    // left for the next.
    UiElementDesc copy = element;
    SubstituteAll(copy, repeat, i);
    // With a position of (0, 100) and a step of (0, -40), copy 2 lands at (0, 20). Only the top of
    // the template is moved, and copy 0 stays where it was written.
    copy.rect.position = copy.rect.position + repeat.step * static_cast<float>(i);
    out.push_back(std::move(copy));
  }
}

// One context serves a whole file and is passed by reference, so all repeats in it, nested ones
// included, draw on the same allowance.
struct ReadContext {
  std::string_view source;
  std::vector<std::string>& problems;
  // How many more elements repeats may copy in this file.
  std::size_t copiesLeft = kMaxUiCopies;
};

// Declared ahead because ReadElement and ReadInto call each other, once per level of the tree.
void ReadInto(const Json& json, const std::string& parentPath, int depth, ReadContext& context,
              std::vector<UiElementDesc>& out);

// Reads one element and its children; false when it is left out.
bool ReadElement(const Json& json, const std::string& parentPath, int depth, ReadContext& context, UiElementDesc& e,
                 std::optional<Repeat>& repeat) {
  const std::string_view source = context.source;
  std::vector<std::string>& problems = context.problems;
  // Until the element's name is known, its problems are reported at its parent, or at "(top)" when
  // it has none.
  const std::string here = parentPath.empty() ? std::string("(top)") : parentPath;
  if (!json.is_object()) {
    FieldReader(json, here, source, problems).Problem("", "holds an element that is not an object; left out");
    return false;
  }
  auto name = json.find("name");
  if (name == json.end() || !name->is_string() || name->get<std::string>().empty()) {
    FieldReader(json, here, source, problems).Problem("", "holds an element without a name; left out");
    return false;
  }
  e.name = name->get<std::string>();
  const std::string path = parentPath.empty() ? e.name : parentPath + "/" + e.name;
  // Checked before the children are read, so it limits the recursion here and in the later walks
  // over the tree. An element that is too deep goes with everything below it, while its parent
  // stays.
  if (depth > kMaxUiDepth) {
    FieldReader(json, path, source, problems)
        .Problem("", "is nested deeper than " + FormatInt(kMaxUiDepth) + " elements; left out");
    return false;
  }
  FieldReader r(json, path, source, problems);
  r.Bool("active", e.active);
  r.Int("layer", e.layer, 0, 31);
  r.Pair("scale", e.scale);
  r.Bool("rectMask", e.rectMask);
  if (const Json* v = r.Object("rect")) ReadRect(r.Nested(*v, "rect"), e.rect);
  if (const Json* v = r.Object("canvas")) {
    FieldReader c = r.Nested(*v, "canvas");
    // The object's presence alone adds the component; wrong fields inside it only fall back to
    // their defaults.
    UiCanvasDesc& canvas = e.canvas.emplace();
    c.Int("sortingOrder", canvas.sortingOrder, -32768, 32767);
    c.Bool("overrideSorting", canvas.overrideSorting);
    c.OnlyKnown({"sortingOrder", "overrideSorting"});
  }
  if (const Json* v = r.Object("scaler")) ReadScaler(r.Nested(*v, "scaler"), e.scaler.emplace());
  if (const Json* v = r.Object("canvasGroup")) {
    FieldReader g = r.Nested(*v, "canvasGroup");
    UiCanvasGroupDesc& group = e.canvasGroup.emplace();
    g.Float("alpha", group.alpha, 0, 1);
    g.Bool("interactable", group.interactable);
    g.Bool("blocksPointers", group.blocksPointers);
    g.Bool("ignoreParentGroups", group.ignoreParentGroups);
    g.OnlyKnown({"alpha", "interactable", "blocksPointers", "ignoreParentGroups"});
  }
  if (const Json* v = r.Object("image")) {
    FieldReader i = r.Nested(*v, "image");
    UiImageDesc& image = e.image.emplace();
    i.Colour("color", image.color);
    i.Bool("takesPointers", image.takesPointers);
    i.Bool("enabled", image.enabled);
    i.Text("picture", image.picture);
    i.OnlyKnown({"color", "takesPointers", "enabled", "picture"});
  }
  if (const Json* v = r.Object("text")) ReadText(r.Nested(*v, "text"), e.text.emplace());
  if (const Json* v = r.Object("button")) {
    FieldReader b = r.Nested(*v, "button");
    ReadSelectable(b, e.button.emplace());
    b.OnlyKnown(SelectableFields({}));
  }
  if (const Json* v = r.Object("inputField")) {
    FieldReader f = r.Nested(*v, "inputField");
    UiInputFieldDesc& field = e.inputField.emplace();
    ReadSelectable(f, field.selectable);
    f.Text("textElement", field.textElement);
    f.Text("placeholder", field.placeholder);
    f.Int("characterLimit", field.characterLimit, 0, 100000);
    f.Text("text", field.text);
    f.OnlyKnown(SelectableFields({"textElement", "placeholder", "characterLimit", "text"}));
  }
  if (const Json* v = r.Object("slider")) {
    using Direction = ui::Slider::Direction;
    FieldReader s = r.Nested(*v, "slider");
    UiSliderDesc& slider = e.slider.emplace();
    ReadSelectable(s, slider.selectable);
    s.Float("min", slider.min);
    s.Float("max", slider.max);
    s.Float("value", slider.value);
    s.Bool("wholeNumbers", slider.wholeNumbers);
    s.Choice("direction", slider.direction,
             {{"leftToRight", Direction::LeftToRight}, {"rightToLeft", Direction::RightToLeft},
              {"bottomToTop", Direction::BottomToTop}, {"topToBottom", Direction::TopToBottom}});
    s.Text("fill", slider.fill);
    s.Text("handle", slider.handle);
    // Compared after both ends are read, so a file that gives just one is checked against the
    // other's default. Equal ends are let through.
    if (slider.max < slider.min) {
      s.Problem("max", "is below 'min'; using the range 0 to 1");
      slider.min = 0;
      slider.max = 1;
    }
    s.OnlyKnown(SelectableFields({"min", "max", "value", "wholeNumbers", "direction", "fill", "handle"}));
  }
  if (const Json* v = r.Object("toggle")) {
    FieldReader t = r.Nested(*v, "toggle");
    UiToggleDesc& toggle = e.toggle.emplace();
    ReadSelectable(t, toggle.selectable);
    t.Bool("isOn", toggle.isOn);
    t.Text("mark", toggle.mark);
    t.OnlyKnown(SelectableFields({"isOn", "mark"}));
  }
  int selectables = e.button.has_value() + e.inputField.has_value() + e.slider.has_value() + e.toggle.has_value();
  if (selectables > 1) {
    r.Problem("", "has more than one of button, inputField, slider and toggle; keeping the first");
    // "First" means this fixed order, not the order in the file. Each line sees what the ones
    // before it left: with inputField, slider and toggle present, the input field stays and the
    // other two go.
    if (e.button) e.inputField.reset();
    if (e.button || e.inputField) e.slider.reset();
    if (e.button || e.inputField || e.slider) e.toggle.reset();
  }
  if (const Json* children = r.Field("children")) {
    if (!children->is_array()) {
      r.Problem("children", "must be a list of elements");
    } else {
      // A child that is left out, or a repeat that adds several, changes only this list; the
      // reading of the parent goes on.
      for (const Json& child : *children) ReadInto(child, path, depth + 1, context, e.children);
    }
  }
  // Only read here. The caller carries it out, once this element and its children are complete,
  // and an unusable repeat leaves `repeat` empty.
  if (const Json* v = r.Object("repeat")) repeat = ReadRepeat(r.Nested(*v, "repeat"));
  r.OnlyKnown({"name", "active", "layer", "scale", "rect", "canvas", "scaler", "canvasGroup", "rectMask", "image",
               "text", "button", "inputField", "slider", "toggle", "children", "repeat"});
  return true;
}

// One JSON element adds nothing, one element or a row of them to `out`, in file order.
void ReadInto(const Json& json, const std::string& parentPath, int depth, ReadContext& context,
              std::vector<UiElementDesc>& out) {
  UiElementDesc e;
  std::optional<Repeat> repeat;
  if (!ReadElement(json, parentPath, depth, context, e, repeat)) return;
  if (!repeat) {
    out.push_back(std::move(e));
    return;
  }
  // Repeats among the children are expanded by now. If an inner one also uses "#", it has already
  // turned "Cell #" into "Cell 0", so Expand finds a name without a marker and makes one copy of
  // the outer element. Nested repeats therefore need different markers.
  const std::string path = parentPath.empty() ? e.name : parentPath + "/" + e.name;
  FieldReader r(json, path + ".repeat", context.source, context.problems);
  Expand(e, *repeat, r, context.copiesLeft, out);
}

void ReadPalette(const FieldReader& top, const Json& list, std::string_view source, std::vector<std::string>& problems,
                 std::vector<PaletteColor>& palette) {
  if (!list.is_array()) {
    top.Problem("palette", "must be a list of colours");
    return;
  }
  for (const Json& entry : list) {
    // Each entry adds one colour, even a bad one, so the size at this point is the entry's place
    // in the list, counted from 0.
    const std::string where = "palette[" + FormatInt(static_cast<long long>(palette.size())) + "]";
    // Added before the entry is checked, so a bad one holds its place in white and the colours
    // after it keep their positions. The reference is good for this turn only, as the next
    // addition may move the list.
    PaletteColor& colour = palette.emplace_back(PaletteColor{"", {1, 1, 1, 1}});
    if (!entry.is_object()) {
      FieldReader(entry, where, source, problems).Problem("", "must be an object; white in its place");
      continue;
    }
    FieldReader r(entry, where, source, problems);
    r.Text("name", colour.name);
    r.Colour("color", colour.color);
    r.OnlyKnown({"name", "color"});
  }
}

}  // namespace

// Returns nothing when the text is not JSON, is not an object or has no "elements" list. Any other
// trouble still gives a document. `problems` is added to and never cleared.
std::optional<UiDocument> ParseUiFile(std::string_view text, std::string_view source,
                                      std::vector<std::string>& problems) {
  Json json;
  try {
    json = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    problems.push_back(std::string(source) + ": not valid JSON (" + e.what() + ")");
    return std::nullopt;
  }
  if (!json.is_object()) {
    problems.push_back(std::string(source) + ": the file must hold one JSON object");
    return std::nullopt;
  }
  auto elements = json.find("elements");
  if (elements == json.end() || !elements->is_array()) {
    problems.push_back(std::string(source) + ": the file has no \"elements\" list");
    return std::nullopt;
  }
  UiDocument document;
  // A copy, because building uses the source in its messages after the caller's view may have
  // gone.
  document.source = std::string(source);
  FieldReader top(json, "(top)", source, problems);
  if (const Json* palette = top.Field("palette")) ReadPalette(top, *palette, source, problems, document.palette);
  ReadContext context{source, problems};
  // Top elements have depth 1 and an empty parent path, so their paths begin with their own name.
  for (const Json& element : *elements) ReadInto(element, "", 1, context, document.elements);
  top.OnlyKnown({"palette", "elements"});
  return document;
}

namespace {

// Leaves out tintChildren, which Build hands to a factory when there is one.
void ApplySelectable(ui::Selectable& s, const UiSelectableDesc& d) {
  s.SetInteractable(d.interactable);
  s.SetTransition(d.transition);
  s.SetColors(d.colors);
}

// The element of that name below `node`, reported when missing.
struct BuildContext {
  Scene& scene;
  const UiFactories& factories;
  const std::string& source;
  std::vector<std::string>& problems;
};

// An empty name means that the part is not used and gives null without a report. A name that is
// not found is reported and also gives null, so callers simply skip that part. The children must
// exist before this is called.
Node* Below(Node& node, const std::string& name, std::string_view field, const std::string& path,
            const BuildContext& context) {
  if (name.empty()) return nullptr;
  Node* found = node.Find(name);
  if (!found) {
    context.problems.push_back(context.source + ": " + path + ": '" + std::string(field) + "' names \"" + name +
                               "\", which is not below it");
  }
  return found;
}

void Build(const BuildContext& context, const UiElementDesc& e, Node* parent, const std::string& parentPath,
           std::vector<NodeRef>* tops) {
  const UiFactories& factories = context.factories;
  const std::string path = parentPath.empty() ? e.name : parentPath + "/" + e.name;
  Node& node = context.scene.CreateNode(e.name, parent);
  // `tops` is null below the first level, so only the top nodes are collected.
  if (tops) tops->emplace_back(&node);
  node.SetActive(e.active);
  node.SetLayer(e.layer);
  node.SetLocalScale({e.scale.x, e.scale.y, 1});
  auto& rect = node.Add<ui::RectTransform>();
  rect.SetAnchors(e.rect.anchorMin, e.rect.anchorMax);
  rect.SetPivot(e.rect.pivot);
  rect.SetAnchoredPosition(e.rect.position);
  rect.SetSizeDelta(e.rect.size);
  if (e.canvas) {
    auto& canvas = node.Add<ui::Canvas>();
    canvas.SetSortingOrder(e.canvas->sortingOrder);
    canvas.SetOverrideSorting(e.canvas->overrideSorting);
  }
  if (e.scaler) {
    auto& scaler = node.Add<ui::CanvasScaler>();
    scaler.SetMode(e.scaler->mode);
    scaler.SetScaleFactor(e.scaler->scaleFactor);
    scaler.SetReferenceResolution(e.scaler->referenceResolution);
    scaler.SetMatch(e.scaler->match);
    scaler.SetMatchWidthOrHeight(e.scaler->matchWidthOrHeight);
  }
  if (e.canvasGroup) {
    auto& group = node.Add<ui::CanvasGroup>();
    group.SetAlpha(e.canvasGroup->alpha);
    group.SetInteractable(e.canvasGroup->interactable);
    group.SetBlocksPointers(e.canvasGroup->blocksPointers);
    group.SetIgnoreParentGroups(e.canvasGroup->ignoreParentGroups);
  }
  if (e.rectMask) node.Add<ui::RectMask>();
  if (e.image) {
    auto& image = node.Add<ui::Image>();
    image.SetColor(e.image->color);
    image.SetTakesPointers(e.image->takesPointers);
    image.SetEnabled(e.image->enabled);
    if (!e.image->picture.empty()) {
      // A missing picture is only reported; the image component stays, with its colour and no
      // texture.
      if (ImageRef picture = FindPicture(e.image->picture)) {
        image.SetTexture(picture);
      } else {
        context.problems.push_back(context.source + ": " + path + ": image.picture: there is no picture \"" +
                                   e.image->picture + "\"; a plain rectangle is shown");
      }
    }
  }
  if (e.text) {
    auto& text = node.Add<ui::Text>();
    text.SetContent(e.text->text);
    text.SetFontSize(e.text->size);
    text.SetColor(e.text->color);
    text.SetAlignment(e.text->alignment);
    text.SetUpperCase(e.text->upperCase);
    text.SetHorizontalOverflow(e.text->wrap ? ui::Text::HorizontalOverflow::Wrap
                                            : ui::Text::HorizontalOverflow::Overflow);
    text.SetRichText(e.text->richText);
    text.SetLineSpacing(e.text->lineSpacing);
    text.SetTakesPointers(e.text->takesPointers);
  }
  for (const UiElementDesc& child : e.children) Build(context, child, &node, path, nullptr);

  // Selectables last: they refer to their children.
  if (e.button) {
    // A factory makes the component on the node itself and may return a type derived from
    // ui::Button; without one the plain button is added. The input field and the toggle below work
    // the same way.
    ui::Button& button =
        factories.button ? factories.button(node, e.button->tintChildren) : node.Add<ui::Button>();
    ApplySelectable(button, *e.button);
  } else if (e.inputField) {
    const UiInputFieldDesc& d = *e.inputField;
    ui::InputField& field = factories.inputField ? factories.inputField(node, d.selectable.tintChildren)
                                                 : node.Add<ui::InputField>();
    ApplySelectable(field, d.selectable);
    field.SetCharacterLimit(d.characterLimit);
    if (Node* n = Below(node, d.textElement, "textElement", path, context)) field.SetTextComponent(n);
    if (Node* n = Below(node, d.placeholder, "placeholder", path, context)) field.SetPlaceholder(n);
    // Goes in last, when the character limit and both elements are set, and without telling
    // listeners.
    field.SetTextWithoutNotify(d.text);
  } else if (e.slider) {
    const UiSliderDesc& d = *e.slider;
    auto& slider = node.Add<ui::Slider>();
    ApplySelectable(slider, d.selectable);
    slider.SetRange(d.min, d.max);
    slider.SetWholeNumbers(d.wholeNumbers);
    slider.SetDirection(d.direction);
    if (Node* n = Below(node, d.fill, "fill", path, context)) slider.SetFill(n);
    if (Node* n = Below(node, d.handle, "handle", path, context)) slider.SetHandle(n);
    // Follows the range, the whole-number rule and the direction, so the value meets the slider's
    // final settings.
    slider.SetValueWithoutNotify(d.value);
  } else if (e.toggle) {
    const UiToggleDesc& d = *e.toggle;
    ui::Toggle& toggle =
        factories.toggle ? factories.toggle(node, d.selectable.tintChildren) : node.Add<ui::Toggle>();
    ApplySelectable(toggle, d.selectable);
    if (Node* n = Below(node, d.mark, "mark", path, context)) toggle.SetMark(n);
    toggle.SetIsOnWithoutNotify(d.isOn);
  }
}

}  // namespace

// Returns the top nodes in the document's order. `problems` is added to, so the caller can pass
// the list it gave to ParseUiFile.
std::vector<NodeRef> BuildUi(Scene& scene, const UiDocument& document, const UiFactories& factories,
                             std::vector<std::string>& problems, Node* parent) {
  std::vector<NodeRef> tops;
  const BuildContext context{scene, factories, document.source, problems};
  for (const UiElementDesc& e : document.elements) Build(context, e, parent, "", &tops);
  return tops;
}

LoadedUi LoadUiFile(Scene& scene, const Resources& resources, Log& log, std::string_view path,
                    const UiFactories& factories) {
  LoadedUi out;
  auto file = resources.Locate(path);
  auto text = file ? resources.LoadText(path) : std::nullopt;
  // `text` can hold a value only if `file` does, so passing this check also makes the use of *file
  // below valid.
  if (!text) {
    log.Error("Missing UI file " + std::string(path));
    return out;
  }
  std::error_code ec;
  // Shortens the name used in messages to the part below the resource root. With `ec` a failure
  // does not throw, and the next line falls back to the path as asked for.
  std::string source = std::filesystem::relative(*file, resources.Root(), ec).generic_string();
  if (ec || source.empty()) source = std::string(path);
  std::vector<std::string> problems;
  std::optional<UiDocument> document = ParseUiFile(*text, source, problems);
  if (!document) {
    // Without a document the problems are errors; when something is built they are logged as
    // warnings below.
    for (const std::string& p : problems) log.Error("UI file unusable, nothing built: " + p);
    return out;
  }
  // Building may find more problems, such as a picture that does not exist, so the warnings are
  // logged only after this call.
  out.roots = BuildUi(scene, *document, factories, problems);
  out.palette = std::move(document->palette);
  for (const std::string& p : problems) log.Warning(p);
  // Set even when there were warnings: it says that the file was built, not that it was free of
  // mistakes.
  out.ok = true;
  return out;
}

}  // namespace kv
