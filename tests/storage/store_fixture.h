// A scratch data directory per test, and launches of the store on it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/files.h"
#include "storage/saver.h"

namespace kv {

// One launch of the app as far as the store is concerned: a fresh engine on
// the data directory and a store that has not opened anything yet.
struct Launch {
  explicit Launch(const std::filesystem::path& dir, bool development = false)
      : engine(Options(dir, development)), saver(engine) {}
  static EngineOptions Options(const std::filesystem::path& dir, bool development) {
    EngineOptions options;
    options.dataDirectory = dir;
    options.development = development;
    return options;
  }
  Engine engine;
  Saver saver;
};

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name) {
      if (c == '/') c = '-';
    }
    dir = std::filesystem::temp_directory_path() / ("kickvale-store-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::unique_ptr<Launch> NewLaunch(bool development = false) { return std::make_unique<Launch>(dir, development); }
  std::string Text(std::string_view file) const { return ReadFile(dir / file).value_or("<missing>"); }
  void Write(std::string_view file, std::string_view text) const { ASSERT_EQ(WriteFileDurably(dir / file, text), ""); }

  std::filesystem::path dir;
};

}  // namespace kv
