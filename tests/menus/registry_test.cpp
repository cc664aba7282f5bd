// Registration of the UI tree and showing, hiding and finding its elements
// by plain name; the start order and the framework's answers where the
// old-UI mode would differ.
#include <gtest/gtest.h>

#include "tests/menus/menus_fixture.h"

namespace kv::test {
namespace {

std::vector<bool> ActiveFlags(const Menus& menus) {
  std::vector<bool> flags;
  for (const NodeRef& r : menus.MenusObjects()) flags.push_back(r && r->ActiveSelf());
  return flags;
}

std::vector<std::string> Names(const std::vector<NodeRef>& nodes) {
  std::vector<std::string> names;
  for (const NodeRef& r : nodes) names.push_back(r ? r->Name() : "(gone)");
  return names;
}

TEST(RegistryTest, RegistersPlainNamesOriginalStatesAndTranslatedTexts) {
  MenusFixture f;
  ASSERT_TRUE(f.fixtureProblems.empty());
  Menus& menus = f.Start();
  EXPECT_EQ(menus.Mode(), UiMode::New);

  // The direct children of the main canvas, in order (the game file's
  // match HUD first); the fade overlay is made after registration and is
  // not one of them.
  EXPECT_EQ(Names(menus.RootParents()),
            (std::vector<std::string>{"MatchHud", "Popup", "Loading", "MainMenu", "SettingsMenu", "Empty"}));
  EXPECT_EQ(f.Find("UI")->Child(f.Find("UI")->ChildCount() - 1).Name(), "Fade");

  // Names are cut to their first word; the full ones are kept.
  ASSERT_NE(f.Find("MainPlay"), nullptr);
  EXPECT_EQ(f.Find("MainPlay B,1.2,1.5"), nullptr);
  const auto& names = menus.OriginalMenuNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "MainPlay B,1.2,1.5"), names.end());
  ASSERT_EQ(names.size(), menus.MenusObjects().size());
  ASSERT_EQ(menus.OriginalState().size(), menus.MenusObjects().size());
  for (const auto& [name, active] : {std::pair{"MainMenu", true}, std::pair{"SettingsMenu", false},
                                     std::pair{"Popup", false}, std::pair{"MainPlay", true}}) {
    std::size_t i = 0;
    while (i < names.size() && menus.MenusObjects()[i]->Name() != name) ++i;
    ASSERT_LT(i, names.size()) << name;
    EXPECT_EQ(menus.OriginalState()[i], active) << name;
  }

  // Quoted keys: translated, and a key like LOADING puts the text in capitals.
  EXPECT_EQ(f.Find("MainPlayText")->Get<ui::Text>()->Content(), "Play offline");
  EXPECT_EQ(f.Find("Title")->Get<ui::Text>()->Content(), "LOADING... LOADING...");
  EXPECT_EQ(f.Find("PopupButton1Text")->Get<ui::Text>()->Content(), "Yes");

  EXPECT_TRUE(menus.MenuParentExists("SettingsMenu"));
  EXPECT_FALSE(menus.MenuParentExists("MainShop"));  // not a direct child of UI
}

TEST(RegistryTest, ShoHidFindAndRestartMenus) {
  MenusFixture f;
  Menus& menus = f.Start();
  const std::vector<bool> atStart = ActiveFlags(menus);

  menus.Sho("SettingsMenu");
  EXPECT_TRUE(f.Find("SettingsMenu")->ActiveSelf());
  // A repeated name: the first in depth-first child order (the main menu's
  // MainShop, before the settings screen's).
  Node* first = Menus::FindActiveOrInactive(menus.NewUi(), "MainShop");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Parent()->Name(), "MainMenu");
  menus.Hid("MainShop");
  EXPECT_FALSE(first->ActiveSelf());
  EXPECT_TRUE(f.Find("SettingsMenu")->Child(0).ActiveSelf());

  // Unknown names change nothing.
  const std::vector<bool> before = ActiveFlags(menus);
  menus.Sho("NoSuchMenu");
  menus.Hid("NoSuchMenu");
  menus.Hid("");
  EXPECT_EQ(ActiveFlags(menus), before);
  EXPECT_EQ(Menus::FindActiveOrInactive(nullptr, "MainShop"), nullptr);

  // Everything back as registered, whatever was shown or hidden meanwhile.
  menus.HideRootParents();
  EXPECT_FALSE(f.Find("MainMenu")->ActiveSelf());
  EXPECT_TRUE(f.Find("Fade")->ActiveSelf());
  menus.RestartMenus();
  EXPECT_EQ(ActiveFlags(menus), atStart);
  EXPECT_FALSE(f.Find("SettingsMenu")->ActiveSelf());
}

TEST(RegistryTest, RestartMenusGoesOnPastAnElementThatIsGone) {
  MenusFixture f;
  Menus& menus = f.Start();
  menus.Hid("MainMenu");
  f.engine.GetScene().Destroy(*f.Find("Empty"));  // registered last, after the settings screen's MainShop
  f.Frame();
  menus.RestartMenus();
  EXPECT_TRUE(f.engine.GetLog().Contains("Missing menu item. Last one was: MainShop", LogLevel::Error));
  EXPECT_TRUE(f.Find("MainMenu")->ActiveSelf());
}

std::vector<std::string> LinesWith(const Log& log, std::string_view fragment, LogLevel level) {
  std::vector<std::string> out;
  for (const LogLine& line : log.Lines()) {
    if (line.level == level && line.text.find(fragment) != std::string::npos) out.push_back(line.text);
  }
  return out;
}

// The fixture repeats the main menu's MainShop in the settings screen: one
// line names it and both paths, a warning, and an error in development.
TEST(RegistryTest, TwoElementsOfOnePlainNameAreReportedWithBothPaths) {
  for (bool development : {false, true}) {
    SCOPED_TRACE(development);
    MenusFixture f;
    f.engine.SetDevelopment(development);
    f.engine.GetLog().SetQuiet(true);
    f.Start();
    const LogLevel level = development ? LogLevel::Error : LogLevel::Warning;
    auto lines = LinesWith(f.engine.GetLog(), "two elements are named", level);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"MainShop\": UI/MainMenu/MainShop and UI/SettingsMenu/MainShop"), std::string::npos)
        << lines[0];
    // The name codes are not part of the plain name: "MainPlay B,1.2,1.5" is
    // no second "MainPlay B,...".
    EXPECT_TRUE(LinesWith(f.engine.GetLog(), "MainPlay", level).empty());
  }
  // The same finder over a tree: overlays' own DARK and EXIT do not count.
  Engine engine;
  std::vector<std::string> problems;
  auto doc = ParseUiFile(R"({"elements": [{"name": "Root", "children": [
      {"name": "A", "children": [{"name": "EXIT"}, {"name": "Label"}]},
      {"name": "B B,1,1", "children": [{"name": "EXIT"}, {"name": "Label x"}, {"name": "DARK"}, {"name": "DARK"}]},
      {"name": "Label"}]}]})",
                         "t", problems);
  ASSERT_TRUE(doc);
  std::vector<NodeRef> tops = BuildUi(engine.GetScene(), *doc, {}, problems);
  std::vector<DuplicateName> found = FindDuplicateNames(*tops[0].Get());
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].name, "Label");
  EXPECT_EQ(found[0].first, "Root/A/Label");
  EXPECT_EQ(found[0].second, "Root/B/Label");
  EXPECT_EQ(found[1].second, "Root/Label");
}

// Development reports a look-up of a name the tree does not hold, once per
// name however often it is asked; a release build says nothing.
TEST(RegistryTest, AMissingNameIsReportedOnceInDevelopment) {
  for (bool development : {false, true}) {
    SCOPED_TRACE(development);
    MenusFixture f;
    f.engine.SetDevelopment(development);
    f.engine.GetLog().SetQuiet(true);
    Menus& menus = f.Start();
    for (int frame = 0; frame < 3; ++frame) {
      menus.Sho("NoSuchMenu");
      menus.Hid("NoSuchMenu");
      menus.ReportMissingElement("NoSuchText", "a test");
      f.Frame();
    }
    menus.Sho("MainMenu");
    auto lines = LinesWith(f.engine.GetLog(), "no element named", LogLevel::Warning);
    if (!development) {
      EXPECT_TRUE(lines.empty());
      continue;
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\"NoSuchMenu\" (Sho)"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"NoSuchText\" (a test)"), std::string::npos) << lines[1];
  }
}

TEST(RegistryTest, OldUiOperationsAnswerWithTheirErrorsInTheNewUi) {
  MenusFixture f;
  Menus& menus = f.Start();
  f.engine.GetLog().SetQuiet(true);
  struct Case {
    std::function<void()> call;
    const char* error;
    const char* info = nullptr;
  };
  const Case cases[] = {
      {[&] { menus.ShoRec("MainMenu"); }, "ShoRec() not supported in new UI"},
      {[&] { menus.HidRec("MainMenu"); }, "HidRec() not supported in New UI"},
      {[&] { EXPECT_EQ(menus.GetTexture("MainPlay"), nullptr); }, "Get() isn't supported by our new UI",
       "MainPlay not found"},
      {[&] { EXPECT_EQ(menus.GetText("Title"), nullptr); }, "Get() isn't supported by our new UI", "Title not found"},
      {[&] { EXPECT_EQ(menus.GetTransform("MainMenu"), nullptr); }, "Get() isn't supported by our new UI",
       "MainMenu not found"},
      {[&] { menus.Popup1("Head", "Text", "Rate", "OK"); }, "Popup1() not supported in new UI system"},
      {[&] { menus.Popup2("Head", "Text", "Rate"); }, "Popup2() not supported in new UI system"},
      {[&] { menus.Popup2("Head", "Text", "Rate", "A", "B"); }, "Popup2() not supported in new UI system"},
      {[&] { menus.PopupShare("Head", "Text", "Share"); }, "PopupShare() not supported in new UI system"},
  };
  const std::vector<bool> before = ActiveFlags(menus);
  for (const Case& c : cases) {
    f.engine.GetLog().ClearCaptured();
    c.call();
    EXPECT_TRUE(f.engine.GetLog().Contains(c.error, LogLevel::Error)) << c.error;
    if (c.info) {
      EXPECT_TRUE(f.engine.GetLog().Contains(c.info, LogLevel::Info)) << c.info;
    }
  }
  EXPECT_EQ(ActiveFlags(menus), before);  // nothing was shown or hidden
}

TEST(RegistryTest, TheStartRunsItsStepsInOrderAndASecondFrameworkRemovesItself) {
  MenusFixture f;
  std::vector<std::string> steps;
  auto step = [&](const char* name) { return [&steps, name](Menus&) { steps.push_back(name); }; };
  MenusStartHooks hooks;
  hooks.createRemoteData = step("remote");
  hooks.downloadTuning = step("tuning");
  hooks.initializePrizes = step("prizes");
  hooks.initializeAchievements = step("achievements");
  hooks.initializeAdsCache = step("ads");
  hooks.initializeUser = step("user");
  hooks.initializeFriends = step("friends");
  hooks.initializeRematch = step("rematch");
  hooks.started = [&](Menus& m) {
    // The popup, the loading overlay and the fade exist by now.
    EXPECT_NE(m.PopupMenu(), nullptr);
    EXPECT_NE(m.LoadingMenu(), nullptr);
    EXPECT_NE(m.FadeMenu(), nullptr);
    steps.push_back("started");
  };
  f.saver.Set("PlayerName", "Kicker");
  Menus& menus = f.AddMenus(std::move(hooks));
  Node& other = f.engine.GetScene().CreateNode("OtherCamera");
  MenusContext context{f.saver, f.loc, f.settings, f.backend, f.instance, {}, {}, {}};
  other.Add<Menus>(std::move(context));
  f.Frame(2);
  EXPECT_EQ(steps, (std::vector<std::string>{"remote", "tuning", "prizes", "achievements", "ads", "user", "friends",
                                             "rematch", "started"}));
  EXPECT_EQ(f.instance.menu, &menus);
  EXPECT_EQ(f.Find("OtherCamera"), nullptr);
  EXPECT_EQ(menus.PlayerName(), "Kicker");
  // The framework's node carries its own device settings.
  EXPECT_NE(menus.GetNode().Get<Settings>(), nullptr);
}

TEST(RegistryTest, WithoutAUiRootOnlyTouchesAreTracked) {
  MenusFixture f("English", "");
  f.engine.GetScene().Destroy(*f.Find("UI"));
  f.Frame();
  bool started = false;
  MenusStartHooks hooks;
  hooks.started = [&](Menus&) { started = true; };
  Menus& menus = f.AddMenus(std::move(hooks));
  f.Frame();
  EXPECT_EQ(menus.Mode(), UiMode::None);
  EXPECT_FALSE(started);
  EXPECT_EQ(menus.FadeMenu(), nullptr);
  f.backend.TouchBegan(0, {100, 100});
  f.Frame();
  ASSERT_EQ(menus.Touches().size(), 1u);
  EXPECT_EQ(f.game->gameBegan, 1);
  menus.Sho("Anything");  // no tree: nothing to do, and no crash
}

TEST(RegistryTest, ThePaletteHasEveryIndexTheGameUses) {
  MenusFixture f;
  Menus& menus = f.Start();
  ASSERT_GE(menus.Colors().size(), 19u);
  // The first ten are the framework's defaults.
  MenusFixture bare;
  bare.palette.clear();
  Menus& defaults = bare.Start();
  ASSERT_EQ(defaults.Colors().size(), 10u);
  for (std::size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(menus.Colors()[i].name, defaults.Colors()[i].name);
    EXPECT_EQ(menus.Colors()[i].color, defaults.Colors()[i].color);
  }
  EXPECT_EQ(defaults.ColorAt(9), (Color{0.34f, 0.97f, 0.36f, 1}));
  f.engine.GetLog().SetQuiet(true);
  EXPECT_EQ(menus.ColorAt(99), (Color{1, 1, 1, 1}));
  EXPECT_TRUE(f.engine.GetLog().Contains("No colour 99", LogLevel::Error));
}

}  // namespace
}  // namespace kv::test
