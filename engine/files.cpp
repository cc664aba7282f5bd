/*
 * Reads whole files into memory and replaces files by way of a temporary one. The bounded read can
 * refuse a regular file by its fstat size and checks the total again as chunks arrive. The durable
 * write fills, flushes and closes the temporary file before renaming it over the target, then
 * flushes the directory. Up to the rename, a hook's refusal and a system error both become the
 * returned message through errno.
 */
#include "engine/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

namespace kv {

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  // An empty file sets failbit on out, not on in, so the result is an empty string rather than
  // nullopt.
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return out.str();
}

FileText ReadFileUpTo(const std::filesystem::path& path, std::size_t maxBytes) {
  FileText out;
  auto fail = [&](int error) {
    out.error = "read " + path.string() + ": " + std::strerror(error);
    return out;
  };
  auto tooLarge = [&] {
    out.tooLarge = true;
    out.error = "read " + path.string() + ": larger than " + std::to_string(maxBytes) + " bytes";
    return out;
  };
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // A missing parent directory gives ENOENT too, so it also counts as missing.
    if (errno == ENOENT) {
      out.missing = true;
      out.error = "read " + path.string() + ": " + std::strerror(ENOENT);
      return out;
    }
    return fail(errno);
  }
  struct stat info{};
  if (::fstat(fd, &info) != 0) {
    // close may change errno, so the cause is saved first.
    int error = errno;
    ::close(fd);
    return fail(error);
  }
  // Opening a directory read-only succeeds, so it is caught here with a code supplied by hand.
  if (S_ISDIR(info.st_mode)) {
    ::close(fd);
    return fail(EISDIR);
  }
  // A regular file says its size: too large is refused before any read.
  if (S_ISREG(info.st_mode) && static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    ::close(fd);
    return tooLarge();
  }
  std::string text;
  if (S_ISREG(info.st_mode)) text.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[8192];
  while (true) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      int error = errno;
      ::close(fd);
      return fail(error);
    }
    if (n == 0) break;
    // The file may have grown since fstat, or have no size (a pipe).
    if (text.size() + static_cast<std::size_t>(n) > maxBytes) {
      ::close(fd);
      return tooLarge();
    }
    // With maxBytes 10000, reads of 8192 and 1808 bytes just fit; 1809 in the second would have
    // been refused.
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  // An empty file gets an empty text; a failure leaves it unset.
  out.text = std::move(text);
  return out;
}

std::string_view WriteStepName(WriteStep step) {
  switch (step) {
    case WriteStep::Create: return "create";
    case WriteStep::Write: return "write";
    case WriteStep::Flush: return "flush";
    case WriteStep::Close: return "close";
    case WriteStep::Rename: return "rename";
    case WriteStep::FlushDirectory: return "flush directory";
  }
  return "step";
}

namespace {

std::string Failure(WriteStep step, const std::filesystem::path& path) {
  return std::string(WriteStepName(step)) + " " + path.string() + ": " + std::strerror(errno);
}

// Runs the hook before a step; a refusal looks like an I/O error.
bool Allowed(const WriteStepHook& hook, WriteStep step, const std::filesystem::path& file) {
  if (!hook || hook(step, file)) return true;
  errno = EIO;
  return false;
}

// write may take only part: if 4 of 10 bytes go, p moves on 4 and 6 are left. An empty piece
// succeeds without a call.
bool WriteAll(int fd, std::string_view piece) {
  const char* p = piece.data();
  std::size_t left = piece.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string WriteFileDurably(const std::filesystem::path& path, std::string_view contents,
                             const WriteStepHook& hook) {
  return WriteFileDurably(path, std::span<const std::string_view>(&contents, 1), hook);
}

std::string WriteFileDurably(const std::filesystem::path& path, std::span<const std::string_view> pieces,
                             const WriteStepHook& hook) {
  std::filesystem::path temp = path;
  // Appending keeps the directory: save.json becomes save.json.new beside it, so the rename need
  // not cross file systems.
  temp += ".new";
  if (!Allowed(hook, WriteStep::Create, temp)) return Failure(WriteStep::Create, temp);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return Failure(WriteStep::Create, temp);

  // Until the rename the old file is untouched: any failure only has to
  // take the new one away again.
  auto abandon = [&](WriteStep step, bool open) {
    // Built first, since close and unlink may overwrite errno.
    std::string error = Failure(step, temp);
    if (open) ::close(fd);
    ::unlink(temp.c_str());
    return error;
  };
  for (std::string_view piece : pieces) {
    if (!Allowed(hook, WriteStep::Write, temp) || !WriteAll(fd, piece)) return abandon(WriteStep::Write, true);
  }
  // Flushed before the rename, or after a power loss the name could lead to contents that never
  // reached the disk.
  if (!Allowed(hook, WriteStep::Flush, temp) || ::fsync(fd) != 0) return abandon(WriteStep::Flush, true);
  if (!Allowed(hook, WriteStep::Close, temp)) return abandon(WriteStep::Close, true);
  // A failed close is not repeated: the descriptor number may already belong to another file.
  if (::close(fd) != 0) return abandon(WriteStep::Close, false);
  if (!Allowed(hook, WriteStep::Rename, path) || ::rename(temp.c_str(), path.c_str()) != 0) {
    return abandon(WriteStep::Rename, false);
  }

  std::filesystem::path dir = path.parent_path();
  // A bare name such as save.json has an empty parent: the working directory.
  if (dir.empty()) dir = ".";
  // The rename is in place; a failed directory flush only weakens the
  // guarantee against power loss, so it is not reported as a failure.
  if (!Allowed(hook, WriteStep::FlushDirectory, dir)) return {};
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return {};
}

}  // namespace kv
