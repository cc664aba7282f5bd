// The operations the menu screens call whose screens or mechanisms other
// pieces of the game build: the name entry, the prize screen, equipment,
// the featured player, matchmaking and the leaderboards. Until each is
// there, it logs that it is not built yet and the player
// stays where they are.
#pragma once

namespace kv {

class Game;

namespace menu_seams {

// The name entry (the framework's Login).
void Login(Game& game);
// The prize screen (StoreMenu, filled).
void ShowStore(Game& game);
// The equipment screen for Game::EquipmentKind.
void ShowEquipment(Game& game);
// The featured player.
void ShowFeature(Game& game);
// Matchmaking for an online match of `mode`.
void FindMatch(Game& game, int mode);
// The platform's leaderboard screen.
void ShowLeaderboards(Game& game);

}  // namespace menu_seams
}  // namespace kv
