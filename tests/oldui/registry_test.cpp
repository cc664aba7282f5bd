// Registering an old-UI tree: which elements become buttons, scroll areas,
// containers and pictures, and showing, hiding and finding them by name.
#include <gtest/gtest.h>

#include "tests/oldui/old_ui_fixture.h"

namespace kv::test {
namespace {

// The order of elements matters, because the tests below compare whole lists and fixed indexes.
// Elements with neither image nor text act as containers. Adding, moving or renaming one changes
// the expected lists and the count of 15.
constexpr std::string_view kTree = R"([
  {"name": "Main", "children": [
    {"name": "Shop B,1.3,1.3 S,V,2", "rect": {"pin": [0.5, 0.5], "size": [200, 100], "position": [0, 100]},
     "image": {}, "children": [{"name": "ShopText", "text": {"text": "\"Play\""}}]},
    {"name": "Back B 'Button'", "rect": {"pin": [0.5, 0.5], "size": [120, 60], "position": [-300, -200]}, "image": {}},
    {"name": "Menu Banner", "rect": {"pin": [0.5, 0.5], "size": [120, 60], "position": [300, -200]}, "image": {}},
    {"name": "One B,1.5", "image": {}},
    {"name": "Short S,V", "image": {}},
    {"name": "Word B,x,1", "image": {}},
    {"name": "After B", "image": {}},
    {"name": "Dup", "image": {}},
    {"name": "Panel", "children": [
      {"name": "Inner", "children": [{"name": "Leaf", "active": false, "image": {}}]}
    ]}
  ]},
  {"name": "Hidden", "active": false, "children": [{"name": "Dup", "text": {}}]},
  {"name": "-GUICamera", "children": [{"name": "Lens B", "image": {}}]}
])";

// A reference whose node is gone becomes "?", so the list keeps its length and a failure shows
// which place is empty.
std::vector<std::string> Names(const std::vector<NodeRef>& list) {
  std::vector<std::string> names;
  for (const NodeRef& ref : list) names.push_back(ref.Get() ? ref.Get()->Name() : "?");
  return names;
}

TEST(OldUiRegistryTest, CodesMakeButtonsAndScrollsAndMalformedOnesDoNotStopRegistration) {
  OldUiFixture f(GuiTree(kTree));
  ASSERT_EQ(f.menus->Mode(), UiMode::Old);
  OldUi& old = f.Old();
  // Buttons come in tree order, depth first. One and Word stay buttons despite their bad factors,
  // and Lens is absent because it sits under the camera.
  EXPECT_EQ(Names(old.Buttons()), (std::vector<std::string>{"Shop", "Back", "Menu", "One", "Word", "After"}));
  // Zones run parallel to the buttons, so index 0 is Shop. The loop below starts at 1 and also
  // covers One and Word, whose unreadable factors fall back to 1.
  EXPECT_FLOAT_EQ(old.ButtonsTouchZones()[0].x, 1.3f);
  EXPECT_FLOAT_EQ(old.ButtonsTouchZones()[0].y, 1.3f);
  for (std::size_t i = 1; i < old.ButtonsTouchZones().size(); ++i) {
    EXPECT_FLOAT_EQ(old.ButtonsTouchZones()[i].x, 1);
    EXPECT_FLOAT_EQ(old.ButtonsTouchZones()[i].y, 1);
  }
  EXPECT_EQ(Names(old.Scrolls()), (std::vector<std::string>{"Shop"}));
  // False means vertical, from the V in Shop's scroll code.
  EXPECT_EQ(old.ScrollsDirection(), (std::vector<bool>{false}));
  EXPECT_FLOAT_EQ(old.ScrollsLimitArray()[0].x, 100);  // its height above the centre
  EXPECT_FLOAT_EQ(old.ScrollsLimitArray()[0].y, 2);
  // Containers are registered even when inactive, as Hidden is. Shop has a child but also a
  // picture, so it is not one.
  EXPECT_EQ(Names(old.Parents()), (std::vector<std::string>{"Main", "Panel", "Inner", "Hidden"}));
  // Pictures, texts, and the button's label once more.
  EXPECT_EQ(Names(old.Children()), (std::vector<std::string>{"Shop", "ShopText", "ShopText", "Back", "Menu", "One",
                                                             "Short", "Word", "After", "Dup", "Leaf", "Dup"}));
  // The camera's subtree is not registered (its names stay whole); every
  // registered name is cut.
  EXPECT_NE(f.Find("Lens B"), nullptr);
  // Main and the 12 elements below it, plus Hidden and its Dup, make 15; the GUI root is not
  // counted.
  EXPECT_EQ(f.menus->MenusObjects().size(), 15u);
  // Index 1 is Shop, right after Main, and this list keeps the name as authored, codes included.
  EXPECT_EQ(f.menus->OriginalMenuNames()[1], "Shop B,1.3,1.3 S,V,2");
  EXPECT_TRUE(f.Logged("\"One B,1.5\": the button code"));
  EXPECT_TRUE(f.Logged("\"Short S,V\": the scroll code"));
  EXPECT_TRUE(f.Logged("\"Word B,x,1\": the button code"));
  EXPECT_FALSE(old.FirstMenuInitialization());
}

TEST(OldUiRegistryTest, HidAllSwitchesOffContainersButNoPictureOrText) {
  OldUiFixture f(GuiTree(kTree));
  f.menus->Hid("ALL");
  for (const char* name : {"Main", "Panel", "Inner", "Hidden"}) EXPECT_FALSE(f.Find(name)->ActiveSelf()) << name;
  // ActiveSelf is the element's own flag. Shop no longer shows once Main is off, but its flag
  // stays on, so showing Main again brings it back.
  for (const char* name : {"Shop", "ShopText", "Back", "Dup"}) EXPECT_TRUE(f.Find(name)->ActiveSelf()) << name;

  f.menus->Sho("Main");
  EXPECT_TRUE(f.Find("Main")->ActiveSelf());
  // Named directly, a picture can be switched off, unlike with "ALL".
  f.menus->Hid("Back");
  EXPECT_FALSE(f.Find("Back")->ActiveSelf());
  f.menus->Sho("Nothing");  // changes nothing
  EXPECT_TRUE(f.menus->MenuParentExists("Panel"));
  EXPECT_FALSE(f.menus->MenuParentExists("Shop"));
}

TEST(OldUiRegistryTest, ShoRecAndHidRecSwitchContainersInsideAndLeaveLeaves) {
  OldUiFixture f(GuiTree(kTree));
  // Inner is reached through Panel, so both flags go off, and ShoRec sets both again.
  f.menus->HidRec("Panel");
  EXPECT_FALSE(f.Find("Panel")->ActiveSelf());
  EXPECT_FALSE(f.Find("Inner")->ActiveSelf());
  f.menus->ShoRec("Panel");
  EXPECT_TRUE(f.Find("Panel")->ActiveSelf());
  EXPECT_TRUE(f.Find("Inner")->ActiveSelf());
  EXPECT_FALSE(f.Find("Leaf")->ActiveSelf());  // a leaf keeps its own flag
}

TEST(OldUiRegistryTest, LookupsPreferWhatIsShownAndSayWhatIsMissing) {
  OldUiFixture f(GuiTree(kTree));
  // Two elements named Dup: the hidden text and the shown picture. The
  // registration says so; the look-ups still find both by what they want.
  EXPECT_TRUE(f.Logged("two elements are named \"Dup\": GUI/Main/Dup and GUI/Hidden/Dup"));
  EXPECT_NE(f.menus->GetTexture("Dup"), nullptr);
  ui::Text* text = f.menus->GetText("Dup");
  ASSERT_NE(text, nullptr);
  EXPECT_FALSE(text->GetNode().ActiveInHierarchy());
  // Both elements have a transform, so here the shown one must win; comparing node addresses tells
  // the two apart.
  EXPECT_EQ(f.menus->GetTransform("Dup"), &f.menus->GetTexture("Dup")->GetNode());
  EXPECT_EQ(f.menus->GetTransform("Panel"), f.Find("Panel"));
  EXPECT_EQ(f.menus->GetText("ShopText")->Content(), "Play");  // its quoted key translated
  // A failed look-up returns null and logs the name.
  EXPECT_EQ(f.menus->GetTexture("Nothing"), nullptr);
  EXPECT_TRUE(f.Logged("Nothing not found"));
}

TEST(OldUiRegistryTest, APictureThatCannotBeFoundIsLoggedAndNotDrawn) {
  OldUiFixture f(GuiTree(kTree));
  f.Frame();
  // Back names the picture Button, which exists; Menu's picture does not.
  ui::Image* back = f.menus->GetTexture("Back");
  ui::Image* menu = f.menus->GetTexture("Menu");
  // Both pointers are dereferenced below, so a missing element must end the test here.
  ASSERT_TRUE(back && menu);
  EXPECT_NE(back->Texture(), nullptr);
  EXPECT_TRUE(back->Enabled());
  // Menu has no quoted picture name, so its own cut name is looked for. When that fails the image
  // is disabled as well as left without a texture.
  EXPECT_EQ(menu->Texture(), nullptr);
  EXPECT_FALSE(menu->Enabled());
  EXPECT_TRUE(f.Logged("Couldn't find texture with name: Menu"));
}

}  // namespace
}  // namespace kv::test
