// The boosts' part of the match scene.
//
// The HUD comes from assets/ui/boosts.json, built under the match's HUD so
// the menus register it with the rest:
//
//   BoostsHud
//     BoostsMenu                the buttons, shown when play starts
//       Boosts0..2              one button per kind, each with its label
//         BoostsXs0..2          and the cross shown once the opponent used it
//     ScoreBoostTop             the score board's spots a used badge flies
//     ScoreBoostBottom          to (the player's left, the opponent's right);
//                               their horizontal scale is the badge's there
//     BoostsUsed0..2            the used badges, over their buttons
//
// Buttons, badges and spots are pinned in one frame (BoostsMenu covers
// BoostsHud exactly), so a badge moves by their anchored positions. The
// badges and the cross are painted here with the painter, once per
// process. The particle systems BoostParticles0You, BoostParticles1You (on
// "Ball") and BoostParticles0Opp, BoostParticles1Opp (on "BallOpp") burst
// where the boosted ball stands.
#pragma once

namespace kv {

class Engine;

// After the HUD ("MatchHud", else "UI") and the balls exist, before the
// first frame.
void AddBoostScene(Engine& engine);

}  // namespace kv
