// What the menu screens' files share (match/main_menus.h is their public
// face): elements by name, reported in development when missing, and the
// screens each file adds.
#pragma once

#include <string_view>

namespace kv {

class Engine;
class Game;
class Node;
namespace ui {
class Image;
class Text;
}  // namespace ui

namespace menu_ui {

// The element of that plain name under "UI", or null (reported once in
// development: Menus::ReportMissingElement).
Node* Find(Game& game, std::string_view name);
ui::Text* TextOf(Game& game, std::string_view name);
ui::Image* ImageOf(Game& game, std::string_view name);

}  // namespace menu_ui

// The profile's screen (group Profile), profile_screen.cpp.
void AddProfileScreen(Engine& engine, Game& game);
// The settings' screen (group Settings), settings_screen.cpp.
void AddSettingsScreen(Engine& engine, Game& game);

}  // namespace kv
