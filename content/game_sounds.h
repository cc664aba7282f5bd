// The game's own sounds, synthesised (content/game_sounds.cpp): no sound
// file ships with the game. The engine's audio only plays clips; whatever
// builds the game (GameApp, a test's game fixture, the sound tools) defines
// these in its engine's library.
#pragma once

namespace kv {

class AudioLibrary;

// Defines the game's sounds in `library`. Each is synthesised from its own
// fixed seed, never from the engine's random streams, so making sounds (and
// in what order) changes no match.
void DefineGameSounds(AudioLibrary& library);

}  // namespace kv
