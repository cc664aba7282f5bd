#include "menus/menus.h"

#include <string>
#include <utility>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "menus/element_names.h"
#include "platform/device.h"
#include "menus/settings.h"
#include "storage/saver.h"
#include "menus/loc.h"
#include "menus/old_ui.h"
#include "menus/text_entry.h"
#include "menus/text_helpers.h"

namespace kv {

namespace {

// The palette when the scene gives none.
const std::vector<PaletteColor>& DefaultPalette() {
  static const std::vector<PaletteColor> palette = {
      {"Main", {1, 1, 1, 0.91f}},           {"MainDarkish", {0.9f, 0.9f, 0.9f, 0.91f}},
      {"MainDark", {0.78f, 0.78f, 0.78f, 0.91f}}, {"MainDarker", {0.65f, 0.65f, 0.65f, 0.91f}},
      {"MainDarkest", {0.44f, 0.44f, 0.44f, 0.91f}}, {"Currency", {1, 0.8f, 0.27f, 1}},
      {"Level", {1, 0.22f, 0.22f, 1}},      {"Timer", {0.13f, 0.13f, 0.13f, 1}},
      {"Friend", {0.21f, 1, 0.13f, 1}},     {"Upgrade", {0.34f, 0.97f, 0.36f, 1}},
  };
  return palette;
}

void Call(const std::function<void(Menus&)>& hook, Menus& menus) {
  if (hook) hook(menus);
}

}  // namespace

Menus::Menus(MenusContext context)
    : saver_(context.saver),
      loc_(context.loc),
      settings_(context.settings),
      device_(context.device),
      instance_(context.instance),
      config_(std::move(context.config)),
      hooks_(std::move(context.hooks)),
      colors_(context.palette.empty() ? DefaultPalette() : std::move(context.palette)),
      textEntry_(std::make_unique<TextEntry>(*this, saver_, loc_, settings_)) {}

Menus::~Menus() {
  if (instance_.menu == this) instance_.menu = nullptr;
}

void Menus::OnDestroy() {
  if (instance_.menu == this) instance_.menu = nullptr;
}

// The order matters: the texts are loaded before the tree is registered (its
// quoted keys are translated then), the popup and loading parts are found in
// the registered tree, and the fade overlay goes in after registration so
// that it is never registered itself.
void Menus::OnStart() {
  if (instance_.menu && instance_.menu != this) {
    GetLog().Info("A menu framework already runs; this one removes itself");
    GetNode().GetScene().Destroy(GetNode());
    return;
  }
  instance_.menu = this;
  On("ButtonWasPressed", [this](const Message& m) { ButtonWasPressed(m.Text()); });
  GetNode().Add<Settings>(saver_, settings_, device_);
  Call(hooks_.createRemoteData, *this);
  // The match controller on this node is recorded here once it exists.
  InitializeTouch();

  for (std::size_t i = 0; i < GetNode().GetScene().RootCount(); ++i) {
    Node& root = GetNode().GetScene().Root(i);
    if (root.Destroyed()) continue;
    if (!newUi_ && root.Name() == names::kUi) newUi_ = &root;
    if (!gui_ && root.Name() == names::kGui) gui_ = &root;
  }
  mode_ = newUi_ ? UiMode::New : gui_ ? UiMode::Old : UiMode::None;
  if (mode_ == UiMode::None) {
    GetLog().Info("No \"UI\" or \"GUI\" root in the scene: the menus only track touches");
    return;
  }

  InitializeMenus();
  Call(hooks_.downloadTuning, *this);
  InitializePopup();
  InitializeLoading();
  InitializeFade();
  InitializeAudio();
  Call(hooks_.initializePrizes, *this);
  Call(hooks_.initializeAchievements, *this);
  Call(hooks_.initializeAdsCache, *this);
  InitializeUser();
  Call(hooks_.initializeFriends, *this);
  Call(hooks_.initializeRematch, *this);
  InitializePublishing();
  Call(hooks_.started, *this);
}

Color Menus::ColorAt(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= colors_.size()) {
    GetLog().Error("No colour " + FormatInt(index) + " in the menus' palette of " +
                   FormatInt(static_cast<long long>(colors_.size())));
    return {1, 1, 1, 1};
  }
  return colors_[static_cast<std::size_t>(index)].color;
}

bool Menus::Begins(std::string_view prefix) const { return kv::Begins(prefix, selectedButton_); }

int Menus::Trim() const { return kv::Trim(selectedButton_); }

void Menus::InitializeUser() {
  playerName_ = saver_.Get("PlayerName");
  textEntry_->Initialize();
  Call(hooks_.initializeUser, *this);
}

void Menus::Login() { textEntry_->Login(); }

std::string Menus::Profanity(std::string_view name) { return textEntry_->Profanity(name); }

// Only a framework that survives scene loads (a publishing project) does
// this; the game's does not.
void Menus::InitializePublishing() {
  if (!config_.isPublishingProject) return;
  GetNode().Send("SetLanguage", settings_.language);
  Fade(0);
}

// The safe area is the whole screen on every device the game runs on now,
// so the top-level elements already fit it; the screen adaptation of later
// work fits them here when it is not.
void Menus::FitRootParentsToSafeArea() {}

// Materials whose texture changes with the language come with the 3D scene
// (the renderer); the game's scene has none yet.
void Menus::LocalizeMaterials() {}

void Menus::OldUiNotBuilt(std::string_view operation) {
  GetLog().Error(std::string(operation) + " for an old-UI (\"GUI\") tree is not built in this version");
}

void Menus::RegisterOldUi() {
  Node* gui = gui_.Get();
  if (!gui) return;
  if (!oldUi_) {
    oldUi_ = std::make_unique<OldUi>(*this, *gui);
    On("ResolutionChanged", [this](const Message&) {
      if (oldUi_) oldUi_->ResolutionChanged();
    });
  }
  oldUi_->Register();
}

void Menus::CheckButtonsOldUi() {
  if (oldUi_) oldUi_->CheckButtons(touches_);
}

void Menus::OnLateUpdate() {
  if (oldUi_) oldUi_->UpdateVisibility();
  ReportSaveProblem();
}

}  // namespace kv
