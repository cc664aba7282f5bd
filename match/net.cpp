/*
 * Turns two contacts into effects. A ball entering a net volume starts a timed sequence that
 * pushes the cloth and then releases it, while a post hit acts at once and leaves a flag. The
 * volumes share one flag in Game, so entries after the first do nothing.
 */
#include "match/net.h"

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "match/game.h"
#include "platform/device.h"
#include "storage/saver.h"

namespace kv {

void ActivateNet::OnTriggerEnter(Node& other) {
  if (other.Name() != "Ball") return;
  auto* body = other.Get<RigidBody>();
  Start("HitNet", HitNet(body ? body->Velocity().Magnitude() : 0));
}

Sequence ActivateNet::HitNet(float speed) {
  if (game_.NetImpactHappened) co_return;
  game_.NetImpactHappened = true;
  // A speed of 30 gives a factor of 1, so the back volume pushes by {0, 10, 90}; 15 halves that.
  float s = speed / 30;
  Vec3 push;
  const std::string& name = GetNode().Name();
  if (name == "NetTriggerBack") {
    push = {0, 10 * s, 90 * s};
  } else if (name == "NetTriggerLeft") {
    push = {-90 * s, 10 * s, 0};
  } else if (name == "NetTriggerRight") {
    push = {90 * s, 10 * s, 0};
  } else {
    co_return;  // a volume of another name uses up the match's one push
  }
  Node* net = net_.Get();
  Cloth* cloth = net ? net->Get<Cloth>() : nullptr;
  if (!cloth) co_return;
  cloth->SetExternalAcceleration(push);
  co_await NextFrame();
  co_await Seconds(0.15);
  co_await NextFrame();
  // Fetched again because the node may have gone during the waits.
  if ((net = net_.Get()) && (cloth = net->Get<Cloth>())) cloth->SetExternalAcceleration({});
}

void BallCollision::OnCollisionEnter(const Collision& collision) {
  if (collision.OtherTag() != "Post") return;
  touchedPost_ = true;
  source_.PlayOneShot(GetEngine().GetAudioLibrary().Get("PostHit"), 1);
  if (saver_.GetBoolean("VibrationAllowed")) device_.Vibrate();
}

}  // namespace kv
