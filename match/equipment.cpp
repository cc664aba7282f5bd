// Equipping a ball: the stats a kick uses come from the equipped ball. The
// equipment screen shows the ball on show with its stats and equips it.
#include <cmath>
#include <string>

#include "content/football_art.h"
#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/render/material.h"
#include "sim/ball_physics.h"
#include "match/frame_screens.h"

#include "career/equipment.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "match/frame_names.h"
#include "match/game.h"
#include "match/hud_names.h"
#include "menus/menus.h"
#include "storage/saver.h"

namespace kv {

namespace {

constexpr std::string_view kEquipmentBallMesh = "EquipmentBallMesh";
// The picture of its ball on each item button.
constexpr std::string_view kEquipmentButtonBallPrefix = "EquipmentButtonBalls";
// In the camera's space: in the gap between the item buttons and the stats
// card, larger than the main menu's ball.
constexpr Vec3 kEquipmentBallAt{0.12f, -0.05f, 2.4f};

// Shows the ball on show exactly while the equipment screen shows; the
// match controller turns it (Game::OnUpdate).
class EquipmentBallShown : public Behaviour {
 public:
  EquipmentBallShown(Menus& menus, NodeRef ball) : menus_(menus), ball_(ball) {}

  void OnLateUpdate() override {
    Node* ball = ball_.Get();
    Node* ui = menus_.NewUi();
    if (!ball || !ui) return;
    if (!screen_.Get()) screen_ = Menus::FindActiveOrInactive(ui, frame::kEquipmentMenu);
    Node* screen = screen_.Get();
    bool shown = screen && screen->ActiveInHierarchy();
    if (ball->ActiveSelf() != shown) ball->SetActive(shown);
  }

 private:
  Menus& menus_;
  NodeRef ball_;
  NodeRef screen_;
};

}  // namespace

void AddEquipmentBall(Engine& engine, Game& game) {
  Scene& scene = engine.GetScene();
  Node& camera = game.Links().menus.GetNode();
  Node& ball = scene.CreateNode(std::string(frame::kEquipmentBall), &camera);
  ball.SetLocalPosition(kEquipmentBallAt);
  // Tipped towards the player, so its laces show as it turns.
  ball.SetLocalEulerAngles({-20, 0, 0});
  ball.SetActive(false);
  using P = BallPhysics;
  FootballArt football = MakeFootballArt(2 * P::kRadius, 2 * P::kRadius / 1.64f);
  Node& mesh = scene.CreateNode(std::string(kEquipmentBallMesh), &ball);
  mesh.Add<MeshRenderer>(football.ball, MakeMaterial(Shader::Lit, {1, 1, 1, 1}, nullptr));
  Node& laces = scene.CreateNode("EquipmentBallLaces", &ball);
  laces.Add<MeshRenderer>(football.laces, football.lacesMaterial);
  scene.CreateNode("EquipmentBallShown").Add<EquipmentBallShown>(game.Links().menus, &ball);
}

void Game::SetEquipment(int kind, int item, int tier) {
  Saver& saver = links_.saver;
  SaveEquipment(saver, kind, item, tier);
  if (kind == kBallKind) {
    ChooseBall(true, item, tier);
    KickerStats stats = BallStats(Equipment, item, tier);
    PowerYou = stats.power;
    YourAccuracy = stats.accuracy;
    YourResistance = stats.resistance;
  }
  saver.Save();
}

void Game::ResetCurrent() {
  std::size_t kinds = Equipment.size();
  ItemVisible.assign(kinds, 0);
  TierVisible.assign(kinds, 0);
  for (std::size_t k = 0; k < kinds; ++k) {
    int kind = static_cast<int>(k);
    ItemVisible[k] = SavedItem(links_.saver, kind);
    TierVisible[k] = SavedTier(links_.saver, kind);
    SetEquipment(kind, ItemVisible[k], TierVisible[k]);
  }
}

int Game::ShownStat(float value) {
  // The default rounding mode rounds halves to the even neighbour.
  return static_cast<int>(std::nearbyint(static_cast<double>(value) * 1000.0));
}

void Game::ShowEquipment(int kind) {
  Menus& menus = links_.menus;
  menus.Hid(frame::kMainMenu);
  menus.Sho(frame::kEquipmentMenu);
  if (kind < 0 || static_cast<std::size_t>(kind) >= Equipment.size()) return;
  const auto k = static_cast<std::size_t>(kind);
  EquipmentKind = kind;
  if (ItemVisible.size() != Equipment.size()) ResetCurrent();
  const EquipmentData& data = Equipment[k];
  const int item = ItemVisible[k];
  if (kind == kBallKind) {
    ChooseBall(true, item, TierVisible[k]);
    // The ball on show wears the same look.
    Node* ball = EquipmentBall.Get();
    Node* mesh = ball ? ball->FindChild(kEquipmentBallMesh) : nullptr;
    auto* renderer = mesh ? mesh->Get<MeshRenderer>() : nullptr;
    if (renderer && renderer->material) renderer->material->mainTexture = Look.ballTexture;
  }

  // The screen shows the ball as it comes, whatever its stored tier.
  for (std::size_t s = 0; s < data.StatNames.size(); ++s) {
    const int stat = static_cast<int>(s);
    const float value = EquipmentStatsCalculate(Equipment, kind, item, 0, stat);
    if (Node* n = Element(hud::Indexed(frame::kEquipmentStatValuePrefix, stat))) {
      if (auto* t = n->Get<ui::Text>()) t->SetContent(FormatInt(ShownStat(value)));
    }
    if (Node* n = Element(hud::Indexed(frame::kEquipmentFillPrefix, stat))) {
      Vec3 scale = n->LocalScale();
      scale.x = value;
      n->SetLocalScale(scale);
    }
  }

  menus.Hid(frame::kEquipmentUnlockButton);
  SetEquipment(kind, item, TierVisible[k]);

  if (Node* n = Element(hud::Indexed(frame::kEquipmentHeaderTextPrefix, 4))) {
    if (auto* t = n->Get<ui::Text>()) t->SetContent("DIAMOND");
  }
  Node* sprite = Element(frame::kEquipmentButtonDiamondSprite);
  Node* diamond = Element(hud::Indexed(frame::kEquipmentButtonPrefix, kDiamondItem));
  auto* from = sprite ? sprite->Get<ui::Image>() : nullptr;
  auto* to = diamond ? diamond->Get<ui::Image>() : nullptr;
  if (from && to) {
    to->SetTexture(from->Texture());
    to->SetColor(from->GetColor());
  }

  const std::vector<PaletteColor>& palette = menus.Colors();
  for (int h = 0; h < frame::kEquipmentHeaders; ++h) {
    SetOpacity(hud::Indexed(frame::kEquipmentHeaderPrefix, h), 1);
    Node* n = Element(hud::Indexed(frame::kEquipmentHeaderTextPrefix, h));
    auto* t = n ? n->Get<ui::Text>() : nullptr;
    if (t && !palette.empty()) t->SetColor(palette[0].color);
  }
  const int equipped = links_.saver.GetInt("CurrentEquipment0");
  const int items = static_cast<int>(data.Items.size());
  for (int i = 0; i < items; ++i) {
    SetOpacity(hud::Indexed(frame::kEquipmentButtonPrefix, i), 1);
    SetShown(hud::Indexed(frame::kEquipmentCheckPrefix, i), i == equipped);
    SetShown(hud::Indexed(frame::kEquipmentUnlockBadgePrefix, i), false);
    if (ui::Image* ball = ImageOf(hud::Indexed(kEquipmentButtonBallPrefix, i))) {
      ball->SetTexture(data.Items[static_cast<std::size_t>(i)].Picture);
    }
  }
}

}  // namespace kv
