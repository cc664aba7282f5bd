// Whole-file reads and durable writes.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kv {

std::optional<std::string> ReadFile(const std::filesystem::path& path);

// What reading a whole file gave: its text, or why there is none.
struct FileText {
  std::optional<std::string> text;
  // There is no such file: the one failure that is not an error.
  bool missing = false;
  // The file is larger than the limit; none of it is kept.
  bool tooLarge = false;
  // What went wrong, as "read <path>: <reason>"; empty with a text.
  std::string error;
};

// Reads a whole file of at most `maxBytes`. A larger one is refused without
// reading more than `maxBytes` + 1 of it, so a huge or endless file (a
// device, a pipe) costs no more memory than the limit. A directory is an
// error, not an empty file.
FileText ReadFileUpTo(const std::filesystem::path& path, std::size_t maxBytes);

// The steps of a durable write, in the order they run.
enum class WriteStep {
  Create,          // the new file beside the old one ("<name>.new")
  Write,           // one piece of the contents
  Flush,           // the new file to disk
  Close,
  Rename,          // the new file over the old one
  FlushDirectory,  // the rename to disk
};

std::string_view WriteStepName(WriteStep step);

// Called before every step of a durable write with the file the step acts
// on. Returning false makes that step fail as if the system had refused it.
// Crash tests use it to fail a write, or to stop the process, at any step.
using WriteStepHook = std::function<bool(WriteStep step, const std::filesystem::path& file)>;

// Replaces `path` with `contents` so that a crash or power loss at any
// moment leaves either the old file or the new one, never a mix: the new
// file is written beside the old one, flushed to disk, renamed over it, and
// the directory is flushed. Returns an empty string, or what went wrong; on
// a failure before the rename the old file is untouched and the new one is
// removed.
std::string WriteFileDurably(const std::filesystem::path& path, std::string_view contents,
                             const WriteStepHook& hook = {});
// The same with the contents in pieces, each written by a step of its own.
std::string WriteFileDurably(const std::filesystem::path& path, std::span<const std::string_view> pieces,
                             const WriteStepHook& hook = {});

}  // namespace kv
