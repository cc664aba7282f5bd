/*
 * Runs the "UI" tree and the screen's fades for a match. Registration records each element's
 * starting visibility and makes every button send its name to this node, which Sho, Hid and
 * RestartMenus then build on. Each frame CheckButtons must run before the match reads Touches,
 * since it marks those the UI has taken. The fades run as sequences that advance once per frame.
 */
#include "match/menu_basic.h"

#include <array>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "storage/saver.h"

namespace kv {

namespace {

// The default palette, and the entries the match uses past it.
constexpr std::array<Color, 19> kPalette = {{
    {1, 1, 1, 0.91f},           // 0 Main
    {0.9f, 0.9f, 0.9f, 0.91f},  // 1 MainDarkish
    {0.78f, 0.78f, 0.78f, 0.91f},
    {0.65f, 0.65f, 0.65f, 0.91f},
    {0.44f, 0.44f, 0.44f, 0.91f},
    {1, 0.8f, 0.27f, 1},        // 5 Currency
    {1, 0.22f, 0.22f, 1},       // 6 Level
    {0.13f, 0.13f, 0.13f, 1},   // 7 Timer
    {0.21f, 1, 0.13f, 1},       // 8 Friend
    {0.34f, 0.97f, 0.36f, 1},   // 9 Upgrade
    {0.2f, 0.6f, 1, 1},         // 10
    {1, 0.5f, 0.1f, 1},         // 11
    {0.6f, 0.3f, 0.9f, 1},      // 12
    {0.1f, 0.8f, 0.8f, 1},      // 13
    {1, 1, 0.4f, 1},            // 14
    {0.8f, 0.8f, 1, 1},         // 15
    {0.3f, 0.3f, 0.3f, 1},      // 16
    {0.95f, 0.95f, 0.95f, 1},   // 17
    {1, 0.2f, 0.15f, 1},        // 18 the clock's last seconds
}};

// Visits a parent before its children and leaves out `node` itself. A destroyed child is skipped
// with everything below it.
void Walk(Node& node, const std::function<void(Node&)>& fn) {
  for (std::size_t i = 0; i < node.ChildCount(); ++i) {
    Node& child = node.Child(i);
    if (child.Destroyed()) continue;
    fn(child);
    Walk(child, fn);
  }
}

}  // namespace

void BasicMenus::OnAwake() { effects_ = &GetNode().Add<SoundSource>(); }

void BasicMenus::OnStart() {
  state_.PlayerName = saver_.Get("PlayerName");
  // Registering twice would give each button a second listener and send every press twice, so an
  // earlier direct call counts.
  if (!registered_) RegisterMenus();
}

void BasicMenus::RegisterMenus() {
  registered_ = true;
  original_.clear();
  Node* root = GetNode().GetScene().Find("UI");
  root_ = root;
  if (!root) return;
  Walk(*root, [this](Node& n) {
    original_.emplace_back(&n, n.ActiveSelf());
    if (auto* button = n.Get<ui::Button>()) {
      // The listener holds references and looks both nodes up at the click, so a press after
      // either is gone sends nothing.
      NodeRef self = &GetNode();
      NodeRef element = &n;
      button->Clicked().AddListener([self, element] {
        Node* menu = self.Get();
        Node* pressed = element.Get();
        if (menu && pressed) menu->Send("ButtonWasPressed", pressed->Name());
      });
    }
  });
}

Node* BasicMenus::FindElement(std::string_view name) {
  Node* root = root_.Get();
  return root ? root->Find(name) : nullptr;
}

void BasicMenus::Sho(std::string_view name) {
  if (Node* n = FindElement(name)) n->SetActive(true);
}

void BasicMenus::Hid(std::string_view name) {
  if (Node* n = FindElement(name)) n->SetActive(false);
}

// Elements destroyed since registration are skipped, and those added later are not touched.
void BasicMenus::RestartMenus() {
  for (auto& [ref, active] : original_) {
    if (Node* n = ref.Get()) n->SetActive(active);
  }
}

void BasicMenus::CheckButtons() {
  Engine& engine = GetEngine();
  touches_ = engine.GetInput().Touches();
  std::map<int, bool> overNow;
  for (Touch& t : touches_) {
    // The UI knows the mouse by a pointer id other than its finger id; touches use the same number
    // for both.
    int pointer = t.fingerId == ui::UiSystem::kMouseFingerId ? ui::UiSystem::kMousePointerId : t.fingerId;
    bool over = engine.GetUi().IsPointerOverUi(pointer);
    overNow[pointer] = over;
    // A finger over a button in one frame and lifted beside it in the next is still taken. A
    // pointer absent from a non-empty map reads as not over.
    bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    // A touch that ends is the menus' when it was over them the frame before
    // (it began or moved on a button); any other when it is over them now.
    bool taken = ended && !overLastFrame_.empty() ? overLastFrame_[pointer] : over;
    if (taken) t.fingerId = -1;
  }
  // The map is replaced whole, so pointers that have gone are forgotten. After a frame without
  // touches it is empty, and an ending touch is then judged by where it is now.
  overLastFrame_ = std::move(overNow);
}

void BasicMenus::Popup(std::string_view head, std::string_view text) {
  lastPopup_ = std::string(head) + ". " + std::string(text);
  // The insert succeeds only the first time, so later popups update lastPopup_ without logging.
  if (loggedPopups_.insert("Popup").second) GetLog().Info("Popup: not built yet (" + lastPopup_ + ")");
}

// The answer callback is dropped, so a caller waiting for yes or no hears nothing.
void BasicMenus::Popup2(std::string_view text, std::string_view yes, std::string_view no,
                        std::function<void(bool)>) {
  lastPopup_ = std::string(text) + " [" + std::string(yes) + "/" + std::string(no) + "]";
  if (loggedPopups_.insert("Popup2").second) GetLog().Info("Popup2: not built yet (" + lastPopup_ + ")");
}

// The running fade is stopped first so that two never drive fadeAlpha_ together. The new one
// starts from the current cover, so turning back halfway does not jump.
SequenceHandle BasicMenus::Fade(float alpha) {
  Stop("FadeInOut");
  return Start("FadeInOut", FadeInOut(alpha, 0.4f));
}

Sequence BasicMenus::FadeInOut(float target, float speed) {
  // The cover's target and rate are doubled: a fade to 0.5 ends fully
  // covered, from uncovered in 1.25 s.
  float t = 2 * target;
  speed *= 2;
  float a = fadeAlpha_;
  while (t < a) {
    a -= speed * DeltaTime();
    fadeAlpha_ = Clamp01(a);
    co_await NextFrame();
  }
  while (a < t) {
    a += speed * DeltaTime();
    fadeAlpha_ = Clamp01(a);
    co_await NextFrame();
  }
}

void BasicMenus::FadeAudio(SoundSource& source, float volume, float speed) {
  Start("FadeAudio", FadeAudioSequence(&source, volume, speed));
}

// `source` must outlive the sequence, which uses it after every frame's wait, and `speed` must be
// above 0 or the loops never reach the target.
Sequence BasicMenus::FadeAudioSequence(SoundSource* source, float volume, float speed) {
  if (volume != 0) source->Play();
  float v = source->Volume();
  while (v < volume) {
    v += DeltaTime() * speed;
    source->SetVolume(v);
    co_await NextFrame();
  }
  while (v > volume) {
    v -= DeltaTime() * speed;
    source->SetVolume(v);
    co_await NextFrame();
  }
  // The last step can pass the target, so the exact volume is set here.
  source->SetVolume(volume);
  if (volume == 0) source->Stop();
}

Color BasicMenus::PaletteColor(int index) const {
  // An index outside the palette gives the main colour.
  if (index < 0 || index >= static_cast<int>(kPalette.size())) return kPalette[0];
  return kPalette[static_cast<std::size_t>(index)];
}

}  // namespace kv
