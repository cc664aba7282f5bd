// The UI file: what it builds, and what a damaged one does.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "content/ui_file.h"
#include "engine/engine.h"
#include "menus/element_names.h"
#include "menus/menus.h"
#include "tests/menus/menus_fixture.h"

namespace kv::test {
namespace {

// Most of these tests pass JSON text through ParseUiFile and hand the resulting document to
// BuildUi, which makes the scene nodes. Both stages append to one problems list, so a check made
// after the build sees the mistakes of either. The tests of shipped or absent files go through
// LoadUiFile instead, which reports to the engine's log. A document has to be asserted before it
// is dereferenced, since an unusable text yields none. Checks look for a fragment of a problem
// line rather than its whole wording, and print the full list when they fail.
bool Mentions(const std::vector<std::string>& problems, std::string_view fragment) {
  for (const std::string& p : problems) {
    if (p.find(fragment) != std::string::npos) return true;
  }
  return false;
}

// Each problem is put after a line break, so a failed check shows the list below its own message;
// an empty list adds nothing.
std::string All(const std::vector<std::string>& problems) {
  std::string s;
  for (const std::string& p : problems) s += "\n  " + p;
  return s;
}

// One document holds a node for each kind of component, and the values are read back from the
// built nodes. Several expected values are not written in the JSON but are derived from it or
// filled in.
TEST(UiFileTest, BuildsElementsWithTheirComponents) {
  Engine engine;
  std::vector<std::string> problems;
  auto doc = ParseUiFile(R"({
    "palette": [{"name": "Main", "color": [1, 1, 1, 0.91]}],
    "elements": [{
      "name": "Root", "layer": 5,
      "canvas": {"sortingOrder": 7},
      "scaler": {"referenceResolution": [1280, 720], "matchWidthOrHeight": 1},
      "children": [
        {"name": "Panel", "active": false, "scale": [2, 2],
         "rect": {"pin": [0.5, 1], "size": [300, 100], "position": [0, -20]},
         "canvasGroup": {"alpha": 0.5, "blocksPointers": false},
         "image": {"color": [0.1, 0.2, 0.3], "takesPointers": false}},
        {"name": "Label", "rect": {"stretch": 10},
         "text": {"text": "Hello", "size": 30, "alignment": "middleCenter", "upperCase": true, "wrap": false}},
        {"name": "Go", "image": {}, "button": {"interactable": false, "transition": "none"}},
        {"name": "Level", "image": {},
         "slider": {"min": 1, "max": 10, "value": 4, "wholeNumbers": true, "fill": "Fill"},
         "children": [{"name": "Fill", "image": {}}]},
        {"name": "Sound", "image": {}, "toggle": {"isOn": true, "mark": "Tick"},
         "children": [{"name": "Tick", "image": {}}]},
        {"name": "Code", "image": {}, "inputField": {"textElement": "CodeText", "characterLimit": 6, "text": "AB"},
         "children": [{"name": "CodeText", "text": {}}]}
      ]}]})",
                         "test", problems);
  ASSERT_TRUE(doc) << All(problems);
  // The list used for parsing is passed on, so the check for no problems below covers both the
  // parse and the build.
  std::vector<NodeRef> tops = BuildUi(engine.GetScene(), *doc, {}, problems);
  EXPECT_TRUE(problems.empty()) << All(problems);
  ASSERT_EQ(tops.size(), 1u);
  ASSERT_EQ(doc->palette.size(), 1u);
  EXPECT_EQ(doc->palette[0].color, (Color{1, 1, 1, 0.91f}));

  Node& root = *tops[0].Get();
  EXPECT_EQ(root.Get<ui::Canvas>()->SortingOrder(), 7);
  EXPECT_EQ(root.Get<ui::CanvasScaler>()->ReferenceResolution(), (Vec2{1280, 720}));
  Node& panel = *root.FindChild("Panel");
  EXPECT_FALSE(panel.ActiveSelf());
  // The file gives two numbers for the scale; the depth axis is expected to stay at 1, not 0.
  EXPECT_EQ(panel.LocalScale(), (Vec3{2, 2, 1}));
  // The one "pin" field also sets the pivot, so a panel pinned to [0.5, 1] has that same point as
  // its pivot.
  EXPECT_EQ(panel.Get<ui::RectTransform>()->Pivot(), (Vec2{0.5f, 1}));
  EXPECT_EQ(panel.Get<ui::RectTransform>()->SizeDelta(), (Vec2{300, 100}));
  EXPECT_FLOAT_EQ(panel.Get<ui::CanvasGroup>()->Alpha(), 0.5f);
  EXPECT_FALSE(panel.Get<ui::CanvasGroup>()->BlocksPointers());
  EXPECT_FALSE(panel.Get<ui::Image>()->TakesPointers());
  // A colour of three numbers is opaque: the alpha is filled in as 1.
  EXPECT_EQ(panel.Get<ui::Image>()->GetColor(), (Color{0.1f, 0.2f, 0.3f, 1}));
  auto* label = root.FindChild("Label")->Get<ui::Text>();
  EXPECT_EQ(label->FontSize(), 30);
  EXPECT_TRUE(label->UpperCase());
  // "wrap": false is read back as horizontal overflow.
  EXPECT_EQ(label->GetHorizontalOverflow(), ui::Text::HorizontalOverflow::Overflow);
  // A stretch of 10 insets the rectangle by 10 on both sides of each axis, so the size delta is
  // -(10 + 10) = -20 in x and in y.
  EXPECT_EQ(root.FindChild("Label")->Get<ui::RectTransform>()->SizeDelta(), (Vec2{-20, -20}));
  EXPECT_FALSE(root.FindChild("Go")->Get<ui::Button>()->Interactable());
  EXPECT_FLOAT_EQ(root.FindChild("Level")->Get<ui::Slider>()->Value(), 4);
  EXPECT_TRUE(root.FindChild("Sound")->Get<ui::Toggle>()->IsOn());
  EXPECT_EQ(root.FindChild("Code")->Get<ui::InputField>()->GetText(), "AB");
  EXPECT_EQ(root.FindChild("Code")->Get<ui::InputField>()->CharacterLimit(), 6);
}

// These four texts fail as a whole: cut off, a list at the top, an object without elements, and
// nothing at all. None gives a document, in contrast to mistakes inside an element, which leave
// the rest usable.
TEST(UiFileTest, AnUnusableFileBuildsNothingAndSaysWhy) {
  // std::pair deduces const char* for both members whatever the literals' lengths, so the braced
  // list has one element type and can be looped over.
  for (const auto& [text, why] : {std::pair{"{\"elements\": [", "not valid JSON"},
                                  std::pair{"[1, 2]", "one JSON object"},
                                  std::pair{"{\"palette\": []}", "no \"elements\" list"},
                                  std::pair{"", "not valid JSON"}}) {
    SCOPED_TRACE(text);
    std::vector<std::string> problems;
    EXPECT_FALSE(ParseUiFile(text, "ui/broken.json", problems));
    EXPECT_TRUE(Mentions(problems, why)) << All(problems);
    // The name given to the parser must appear in its problems, as it is the only clue to which
    // file is broken.
    EXPECT_TRUE(Mentions(problems, "ui/broken.json")) << All(problems);
  }
  // Through the loader: one error line, the scene as it was.
  Engine engine{EngineOptions{.dataDirectory = {}, .assetsDirectory = kAssets}};
  // The log is set up before the load, so that the load's own error line is captured for the check
  // below.
  engine.GetLog().SetCapture(true);
  engine.GetLog().SetQuiet(true);
  LoadedUi missing = LoadUiFile(engine.GetScene(), engine.GetResources(), engine.GetLog(), "ui/no_such_file");
  EXPECT_FALSE(missing.ok);
  EXPECT_TRUE(engine.GetLog().Contains("Missing UI file ui/no_such_file", LogLevel::Error));
  EXPECT_EQ(engine.GetScene().RootCount(), 0u);
}

// Each case has a single mistake in an otherwise usable file. The document must still come back,
// the mistake must be named, and the element in "built" must be in the scene.
TEST(UiFileTest, MistakesInsideAreReportedAndTheRestIsBuilt) {
  struct Case {
    const char* element;  // one element of the file
    const char* problem;  // a fragment of the problem line
    const char* built;    // an element that is still built
  };
  // The large numbers test different limits: 99999999999999999999 does not fit in 64 bits, while
  // 1e300 is a valid double but too large for a float. In the case that expects "B", the nameless
  // child is dropped and its sibling after it is kept.
  const Case cases[] = {
      {R"({"name": "A", "image": {"color": [2, 0, 0]}})", "A.image: 'color' must be a colour", "A"},
      {R"({"name": "A", "text": {"size": 0}})", "'size' must be a whole number from 1", "A"},
      {R"({"name": "A", "text": {"size": 1.5}})", "'size' must be a whole number", "A"},
      {R"({"name": "A", "canvas": {"sortingOrder": 99999999999999999999}})", "'sortingOrder'", "A"},
      {R"({"name": "A", "rect": {"pin": [0.5]}})", "A.rect: 'pin' must be two numbers", "A"},
      {R"({"name": "A", "rect": {"size": [1e300, 1]}})", "'size' must be two numbers", "A"},
      {R"({"name": "A", "buton": {}})", "'buton' is not a field here", "A"},
      {R"({"name": "A", "text": {"alignment": "centre"}})", "'alignment' must be one of", "A"},
      {R"({"name": "A", "children": [{"image": {}}, {"name": "B"}]})", "A holds an element without a name", "B"},
      {R"({"name": "A", "children": 3})", "'children' must be a list", "A"},
      {R"({"name": "A", "image": {}, "button": {}, "toggle": {}})", "more than one of button", "A"},
      {R"({"name": "A", "image": {}, "slider": {"fill": "Nothing"}})", "'fill' names \"Nothing\"", "A"},
      {R"({"name": "A", "image": {}, "slider": {"min": 5, "max": 1}})", "'max' is below 'min'", "A"},
      {R"({"name": "A", "active": "yes"})", "'active' must be true or false", "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    Engine engine;
    std::vector<std::string> problems;
    auto doc = ParseUiFile(std::string("{\"elements\": [") + c.element + "]}", "ui/x.json", problems);
    ASSERT_TRUE(doc);
    // The build comes before the checks because some mistakes only show there, such as a slider's
    // "fill" that names no element below it.
    BuildUi(engine.GetScene(), *doc, {}, problems);
    EXPECT_TRUE(Mentions(problems, c.problem)) << All(problems);
    EXPECT_TRUE(Mentions(problems, "ui/x.json: ")) << All(problems);
    EXPECT_NE(engine.GetScene().Find(c.built), nullptr);
  }
}

// Palette entries are found by position, so a bad one must hold its place instead of being
// removed. Nesting beyond kMaxUiDepth is cut off with a problem line, and the levels above the cut
// are kept.
TEST(UiFileTest, APaletteKeepsItsIndicesAndDeepNestingStops) {
  std::vector<std::string> problems;
  auto doc = ParseUiFile(R"({"palette": [{"name": "A", "color": [1, 0, 0]}, {"name": "B", "color": "red"}, 7,
                                        {"name": "D", "color": [0, 0, 1, 1]}],
                           "elements": []})",
                         "p", problems);
  // An empty "elements" list is accepted; only a missing one makes the file unusable.
  ASSERT_TRUE(doc);
  ASSERT_EQ(doc->palette.size(), 4u);
  // Entry 1 has a text for its colour and becomes white. Entry 2 is a bare 7, yet it still takes
  // up an index, so "D" stays at 3. Those two entries are the two problems counted below.
  EXPECT_EQ(doc->palette[1].color, (Color{1, 1, 1, 1}));
  EXPECT_EQ(doc->palette[3].name, "D");
  EXPECT_EQ(problems.size(), 2u) << All(problems);

  std::string deep = R"({"name": "E0"})";
  // The text is wrapped from the inside out: E0 is the innermost element and E(kMaxUiDepth + 5)
  // the outermost, which makes kMaxUiDepth + 6 levels.
  for (int i = 1; i <= kMaxUiDepth + 5; ++i) deep = R"({"name": "E)" + std::to_string(i) + R"(", "children": [)" + deep + "]}";
  // The palette's two problems are dropped, so a failure from here on prints only those of the
  // nested document.
  problems.clear();
  doc = ParseUiFile("{\"elements\": [" + deep + "]}", "d", problems);
  ASSERT_TRUE(doc);
  EXPECT_TRUE(Mentions(problems, "nested deeper than")) << All(problems);
  Engine engine;
  BuildUi(engine.GetScene(), *doc, {}, problems);
  // From E(kMaxUiDepth + 5) down to E6 there are exactly kMaxUiDepth levels, so E6 is the last one
  // kept and E5 the first one cut.
  EXPECT_NE(engine.GetScene().Find("E6"), nullptr);
  EXPECT_EQ(engine.GetScene().Find("E5"), nullptr);
}

// A template row: copies in its place among its siblings, each numbered
// and filled in where its markers stand, moved by the step.
TEST(UiFileTest, ARepeatedRowIsBuiltOncePerCopy) {
  Engine engine;
  std::vector<std::string> problems;
  // A marker is replaced in names, texts and references alike. "#" stands for the copy's number
  // unless "index" names another marker, "from" sets the first number, and "values" gives a marker
  // one text per copy. Copy 1 of "Boosts#" is thus "Boosts1", with the label "BoostPower" in
  // quotes and then 1. The inner "Cell#_@" counts with "@" because its "#" belongs to the outer
  // row.
  auto doc = ParseUiFile(R"({"elements": [{"name": "Hud", "children": [
      {"name": "First"},
      {"name": "Boosts#", "rect": {"pin": [0.5, 1], "size": [52, 52], "position": [410, -190]},
       "repeat": {"count": 3, "step": [0, -74], "values": {"@": ["NoWind", "Power", "Reignite"]}},
       "image": {"picture": ""}, "button": {},
       "children": [{"name": "BoostsLabel#", "text": {"text": "\"Boost@\" #"}}]},
      {"name": "Level%", "repeat": {"count": 2, "index": "%", "from": 7}, "image": {},
       "slider": {"fill": "Fill%"}, "children": [{"name": "Fill%", "image": {}}]},
      {"name": "Row#", "repeat": {"count": 2},
       "children": [{"name": "Cell#_@", "repeat": {"count": 3, "index": "@"}, "text": {"text": "#@"}}]},
      {"name": "Last"}]}]})",
                         "ui/rows.json", problems);
  ASSERT_TRUE(doc) << All(problems);
  std::vector<NodeRef> tops = BuildUi(engine.GetScene(), *doc, {}, problems);
  EXPECT_TRUE(problems.empty()) << All(problems);
  Node& hud = *tops[0].Get();
  std::vector<std::string> order;
  for (std::size_t i = 0; i < hud.ChildCount(); ++i) order.push_back(hud.Child(i).Name());
  // The copies stand where their template stood, between "First" and "Last": 1 + 3 + 2 + 2 + 1 = 9
  // children. "Level%" starts from 7, so its two copies are 7 and 8.
  EXPECT_EQ(order, (std::vector<std::string>{"First", "Boosts0", "Boosts1", "Boosts2", "Level7", "Level8", "Row0",
                                             "Row1", "Last"}));
  const char* labels[] = {"\"BoostNoWind\" 0", "\"BoostPower\" 1", "\"BoostReignite\" 2"};
  for (int i = 0; i < 3; ++i) {
    Node* row = hud.FindChild("Boosts" + std::to_string(i));
    ASSERT_NE(row, nullptr);
    // The step is added once per copy number: y is -190, then -264, then -338, while x stays at
    // 410.
    EXPECT_EQ(row->Get<ui::RectTransform>()->AnchoredPosition(), (Vec2{410, -190.0f - 74.0f * i})) << i;
    EXPECT_NE(row->Get<ui::Button>(), nullptr);
    Node* label = row->FindChild("BoostsLabel" + std::to_string(i));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Get<ui::Text>()->Content(), labels[i]);
    // Only the row's own rectangle moves.
    EXPECT_EQ(label->Get<ui::RectTransform>()->AnchoredPosition(), (Vec2{0, 0}));
  }
  // A selectable's reference names its own copy's element (a name not below
  // it would have been a problem line of the build).
  ASSERT_NE(hud.FindChild("Level8"), nullptr);
  EXPECT_NE(hud.FindChild("Level8")->FindChild("Fill8"), nullptr);
  EXPECT_NE(hud.FindChild("Level8")->Get<ui::Slider>(), nullptr);
  // A template of templates: the inner one's copies, numbered by both.
  Node* row1 = hud.FindChild("Row1");
  ASSERT_EQ(row1->ChildCount(), 3u);
  // Outer copy 1 replaces "#" and inner copy 2 replaces "@", which gives "Cell1_2" and the text
  // "12".
  EXPECT_EQ(row1->Child(2).Name(), "Cell1_2");
  EXPECT_EQ(row1->Child(2).Get<ui::Text>()->Content(), "12");
  // The two rows' cells differ only by the outer number, so this also fails if an inner copy
  // misses the outer marker.
  EXPECT_TRUE(FindDuplicateNames(hud).empty());
}

// What is built depends on which part is bad. Without a usable count the element is built once
// with its marker left in the name. With a good count and another bad field the copies are still
// made, and a marker whose list was refused stays as text, as in "Row0@". Copies that would share
// a name are reduced to the first, "Row0".
TEST(UiFileTest, ABadTemplateIsReportedOnceAtItsPath) {
  struct Case {
    const char* element;  // one element under "Hud"
    const char* problem;  // a fragment of the problem line
    std::vector<std::string> built;  // the names under "Hud"
  };
  const Case cases[] = {
      {R"({"name": "Row#", "repeat": {}})", "Hud/Row#.repeat: 'count' is required", {"Row#"}},
      {R"({"name": "Row#", "repeat": {"count": 0, "values": {"@": []}}})", "'count' must be a whole number from 1 to 1000",
       {"Row#"}},
      {R"({"name": "Row#", "repeat": {"count": "2"}})", "'count' must be a whole number", {"Row#"}},
      {R"({"name": "Row#", "repeat": 2})", "Hud/Row#: 'repeat' must be an object", {"Row#"}},
      {R"({"name": "Row#", "repeat": {"count": 2, "index": ""}})", "'index' must not be empty", {"Row0", "Row1"}},
      {R"({"name": "Row#", "repeat": {"count": 2, "times": 3}})", "'times' is not a field here", {"Row0", "Row1"}},
      {R"({"name": "Row#@", "repeat": {"count": 2, "values": {"@": ["a"]}}})",
       "Hud/Row#@.repeat.values: '@' must be a list of 2 texts", {"Row0@", "Row1@"}},
      {R"({"name": "Row#", "repeat": {"count": 2, "values": {"##": ["a", "b"]}}})",
       "'##' must be a marker of its own", {"Row0", "Row1"}},
      {R"({"name": "Row#", "repeat": {"count": 2, "values": {"": ["a", "b"]}}})", "must be a marker of its own",
       {"Row0", "Row1"}},
      // Copies that would share a name: one is made.
      {R"({"name": "Row#", "repeat": {"count": 3}, "children": [{"name": "Label"}]})",
       "Hud/Row#.repeat repeats \"Label\", which holds no marker", {"Row0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    Engine engine;
    std::vector<std::string> problems;
    // The case is placed under "Hud" so that the problem line has to give a path and not just the
    // element's own name.
    auto doc = ParseUiFile(std::string(R"({"elements": [{"name": "Hud", "children": [)") + c.element + "]}]}",
                           "ui/x.json", problems);
    ASSERT_TRUE(doc);
    // Counted before the build, so the one line comes from the parse, however many copies the
    // template asked for. For the count of 0, its empty "values" list must not add a second line.
    EXPECT_EQ(problems.size(), 1u) << All(problems);
    EXPECT_TRUE(Mentions(problems, std::string("ui/x.json: ") + "Hud/")) << All(problems);
    EXPECT_TRUE(Mentions(problems, c.problem)) << All(problems);
    std::vector<NodeRef> tops = BuildUi(engine.GetScene(), *doc, {}, problems);
    std::vector<std::string> built;
    for (std::size_t i = 0; i < tops[0]->ChildCount(); ++i) built.push_back(tops[0]->Child(i).Name());
    EXPECT_EQ(built, c.built);
  }
}

// Templates of templates grow as a product: a file stops adding copies at
// kMaxUiCopies and says so, and what it built is what it described.
TEST(UiFileTest, TemplatesCopyNoMoreThanAFilesShare) {
  // Only the document is examined and nothing is built, because the limit already applies while
  // the parser makes the copies.
  std::vector<std::string> problems;
  auto doc = ParseUiFile(R"({"elements": [{"name": "A#", "repeat": {"count": 1000},
      "children": [{"name": "B#_@", "repeat": {"count": 1000, "index": "@"}}]}]})",
                         "ui/big.json", problems);
  ASSERT_TRUE(doc);
  EXPECT_TRUE(Mentions(problems, "A#.repeat: 'count' would copy more than 10000 elements")) << All(problems);
  std::size_t total = 0;
  // An outer element counts as itself plus its direct children, which is the full size here as the
  // tree has two levels. With 9 outer rows of 1001 elements the total is 9009, under the bound of
  // 11001.
  for (const UiElementDesc& a : doc->elements) total += 1 + a.children.size();
  EXPECT_LE(total, 1001 + kMaxUiCopies);
  // The inner row took 999 copies; of the 9001 left, the 1001-element outer
  // row gets 8 more copies.
  EXPECT_EQ(doc->elements.size(), 9u);
}

// Every UI file the game ships loads without a problem line and without
// two elements of one plain name, so a new file is held to it as soon as it
// is added.
TEST(UiFileTest, EveryUiFileLoadsCleanWithNoNameTwice) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(kAssets / "ui")) {
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  }
  // A directory is listed in no fixed order; sorting makes the files run in the same order each
  // time.
  std::sort(files.begin(), files.end());
  // Without a minimum, an empty folder would pass, as the loop below would have nothing to check.
  ASSERT_GE(files.size(), 4u);
  for (const std::filesystem::path& file : files) {
    // Resources are named without their extension, so "game.json" is loaded as "ui/game".
    const std::string resource = "ui/" + file.stem().string();
    SCOPED_TRACE(resource);
    // Each file gets an engine of its own, so log lines and nodes of one file cannot be counted
    // against the next, and two files may use the same name.
    Engine engine{EngineOptions{.dataDirectory = {}, .assetsDirectory = kAssets}};
    engine.GetLog().SetCapture(true);
    engine.GetLog().SetQuiet(true);
    LoadedUi ui = LoadUiFile(engine.GetScene(), engine.GetResources(), engine.GetLog(), resource);
    ASSERT_TRUE(ui.ok);
    EXPECT_FALSE(ui.roots.empty());
    // Every captured line is a failure whatever its level, so a load that succeeds with a mere
    // warning does not pass.
    for (const LogLine& line : engine.GetLog().Lines()) ADD_FAILURE() << line.text;
    // The roots and everything below them, as the menus would register them.
    Node& holder = engine.GetScene().CreateNode("(file)");
    // The duplicate search starts from one node, so a file's several roots are put under one
    // holder; otherwise a name shared between two roots would go unnoticed.
    for (const NodeRef& root : ui.roots) root->SetParent(&holder, false);
    for (const DuplicateName& d : FindDuplicateNames(holder)) {
      ADD_FAILURE() << "\"" << d.name << "\" at " << d.first << " and " << d.second;
    }
  }
}

// The element names are constants in the code while the elements themselves are in the game's
// file, so renaming one in the JSON alone fails here.
TEST(UiFileTest, TheGamesUiFileHasTheFrameworksElements) {
  Engine engine{EngineOptions{.dataDirectory = {}, .assetsDirectory = kAssets}};
  LoadedUi ui = LoadUiFile(engine.GetScene(), engine.GetResources(), engine.GetLog(), "ui/game");
  ASSERT_TRUE(ui.ok);
  EXPECT_GE(ui.palette.size(), 19u);
  Node* root = engine.GetScene().Find(names::kUi);
  // Asserted, not just expected, because the loop below searches through this pointer.
  ASSERT_NE(root, nullptr);
  for (std::string_view part : {names::kPopup, names::kPopupText, names::kPopupHeadText, names::kPopupButton1,
                                names::kPopupButton1Text, names::kPopupButton2, names::kPopupButton2Text,
                                names::kPopupButtonIcon, names::kLoading, names::kLoadingText,
                                names::kLoadingMatchText, names::kExit}) {
    // A missing element does not end the loop, so one run lists every name that is absent.
    EXPECT_NE(root->Find(part), nullptr) << part;
  }
}

}  // namespace
}  // namespace kv::test
