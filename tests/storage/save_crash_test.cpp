// A save that fails, or a process that dies, at any step of writing the
// file never costs the player more than that save: opening again gives the
// state before it or after it. Against the real file system, for the main
// file and for the backup.
//
// Each step N of a save (create, every write, flush, close, rename, flush
// of the directory) is made to fail in turn; then a child process is
// killed (SIGKILL, no clean-up of any kind) right at step N.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <vector>

#include "store_fixture.h"

namespace kv {
namespace {

void Before(Saver& s) {
  s.Set("Currency", 100);
  s.Set("PlayerName", "before");
  s.Set("Gone", true);
}

void Older(Saver& s) { s.Set("Currency", 50); }

void After(Saver& s) {
  s.Set("Currency", 250);
  s.Set("PlayerName", "after, and longer");
  s.Set("Gone", "");
  s.Set("Level", 7);
}

SaveTable TableOf(void (*fill)(Saver&)) {
  Engine engine;
  Saver s(engine);
  fill(s);
  return s.Data();
}

class SaveCrashTest : public StoreTest, public ::testing::WithParamInterface<bool> {
 protected:
  bool Backup() const { return GetParam(); }

  // The file to be saved holds "before". For a main-file save the backup
  // holds an older state, so a fall back to it would show; for a backup
  // save the main file is damaged, so that opening reads the backup.
  void Prepare() {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto app = NewLaunch();
    if (!Backup()) {
      Older(app->saver);
      ASSERT_TRUE(app->saver.Save(true));
    }
    Before(app->saver);
    ASSERT_TRUE(app->saver.Save(Backup()));
    if (Backup()) Write(Saver::kFileName, "damaged\n");
  }

  // What a new launch of the app reads.
  SaveTable Reopened() {
    auto app = NewLaunch();
    app->saver.Open();
    EXPECT_TRUE(app->saver.IsOpen());
    EXPECT_EQ(app->saver.Source(), Backup() ? SaveSource::Backup : SaveSource::Main);
    return app->saver.Data();
  }

  // The steps of one save, in order.
  std::vector<WriteStep> Steps() {
    Prepare();
    std::vector<WriteStep> steps;
    auto app = NewLaunch();
    app->saver.Open();
    After(app->saver);
    app->saver.SetWriteStepHook([&](WriteStep step, const std::filesystem::path&) {
      steps.push_back(step);
      return true;
    });
    EXPECT_TRUE(app->saver.Save(Backup()));
    return steps;
  }

  const SaveTable before_ = TableOf(Before);
  const SaveTable after_ = TableOf(After);
};

TEST_P(SaveCrashTest, AFailureAtAnyStepLeavesTheStateBeforeOrAfter) {
  const std::vector<WriteStep> steps = Steps();
  ASSERT_EQ(steps.size(), 9u);  // create, 4 writes, flush, close, rename, flush directory
  bool renamed = false;
  for (std::size_t n = 0; n < steps.size(); ++n) {
    SCOPED_TRACE("failing step " + std::to_string(n + 1) + ": " + std::string(WriteStepName(steps[n])));
    Prepare();
    bool saved;
    {
      auto app = NewLaunch();
      app->saver.Open();
      After(app->saver);
      std::size_t seen = 0;
      app->saver.SetWriteStepHook([&](WriteStep, const std::filesystem::path&) { return seen++ != n; });
      saved = app->saver.Save(Backup());
      EXPECT_EQ(app->saver.NeedsSave(), !saved);
    }
    renamed = renamed || steps[n] == WriteStep::Rename;
    // Only a failed flush of the directory comes after the new file is in
    // place; every earlier failure is reported and keeps the old file.
    EXPECT_EQ(saved, renamed && steps[n] != WriteStep::Rename);
    EXPECT_EQ(Reopened(), saved ? after_ : before_);
    std::string leftover = std::string(Backup() ? Saver::kBackupFileName : Saver::kFileName) + ".new";
    EXPECT_FALSE(std::filesystem::exists(dir / leftover));
  }
}

TEST_P(SaveCrashTest, AProcessKilledAtAnyStepLeavesTheStateBeforeOrAfter) {
  const std::vector<WriteStep> steps = Steps();
  // Killed right before each step, and once after the last one.
  bool renamed = false;
  for (std::size_t n = 0; n <= steps.size(); ++n) {
    SCOPED_TRACE("killed at step " + std::to_string(n + 1) + ": " +
                 std::string(n < steps.size() ? WriteStepName(steps[n]) : "after the last"));
    Prepare();
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Launch app(dir);
      app.saver.Open();
      After(app.saver);
      std::size_t seen = 0;
      app.saver.SetWriteStepHook([&](WriteStep, const std::filesystem::path&) {
        if (seen++ == n) ::raise(SIGKILL);
        return true;
      });
      ::_exit(app.saver.Save(Backup()) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (n < steps.size()) {
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    } else {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Killed before the rename: the old file; from then on: the new one.
    if (n > 0) renamed = renamed || steps[n - 1] == WriteStep::Rename;
    EXPECT_EQ(Reopened(), renamed ? after_ : before_);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, SaveCrashTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Backup" : "Main"; });

}  // namespace
}  // namespace kv
