// kickvale-sounds: writes every sound the game synthesises as a WAV file, so
// a person can listen to them (and look at them with sox) without the game.
//
//   kickvale-sounds --out DIR    one NAME.wav per clip; a line per clip
//                                (name, length, peak) on standard output

#include <CLI/CLI.hpp>
#include <fmt/core.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "content/game_sounds.h"
#include "engine/audio.h"
#include "engine/files.h"

int main(int argc, char** argv) {
  CLI::App cli{"Writes the game's synthesised sounds as WAV files"};
  std::string out;
  cli.add_option("--out", out, "The folder to write NAME.wav files into (created if missing)")->required();
  CLI11_PARSE(cli, argc, argv);

  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (ec) {
    std::cerr << "kickvale-sounds: couldn't create " << out << ": " << ec.message() << '\n';
    return 1;
  }

  kv::AudioLibrary library;
  kv::DefineGameSounds(library);
  auto start = std::chrono::steady_clock::now();
  library.MakeAll();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  int failures = 0;
  for (const std::string& name : library.Names()) {
    kv::AudioClipRef clip = library.Get(name);
    std::filesystem::path file = std::filesystem::path(out) / (name + ".wav");
    std::string error = kv::WriteFileDurably(file, kv::EncodeWav(*clip));
    if (!error.empty()) {
      std::cerr << "kickvale-sounds: " << error << '\n';
      ++failures;
      continue;
    }
    float peak = 0;
    for (float s : clip->samples) peak = std::max(peak, std::fabs(s));
    // fmt formats numbers locale-free.
    std::cout << fmt::format("{}{}: {:.3f} s, peak {:.3f}\n", name, clip->seamlessLoop ? " (loop)" : "",
                             clip->Length(), peak);
  }
  std::cerr << fmt::format("kickvale-sounds: synthesised {} clips in {:.1f} ms\n", library.Names().size(),
                           seconds * 1000);
  return failures == 0 ? 0 : 1;
}
