/*
 * Forks the workers, each with a pipe back to the parent, and shares one job counter among them
 * through a memory mapping. The children loop over the counter and write framed results, while the
 * parent polls the pipes, cuts the streams back into jobs and files each text by index. Once every
 * pipe has ended or polling has failed, it waits for all the children and returns the texts only
 * if each exited with 0 and no result is missing.
 */
#include "bench/balance/workers.h"

#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <new>

#include "engine/text.h"

namespace kv::balance {

namespace {

// A pipe may accept only part of the text per call, so this continues from where the last write
// stopped.
bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// A worker: takes jobs from the shared counter until none are left and
// sends each as "index size\n" and then its text.
[[noreturn]] void Work(int fd, std::atomic<int>& next, int count, const std::function<std::string(int)>& job) {
  int status = 0;
  try {
    // Each fetch_add hands an index to one worker only; the counter runs past `count` as each
    // worker finds nothing left.
    for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
      std::string text = job(i);
      if (!WriteAll(fd, FormatInt(i) + " " + FormatInt(static_cast<long long>(text.size())) + "\n" + text)) {
        status = 1;
        break;
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "balance worker: %s\n", e.what());
    status = 1;
  }
  ::close(fd);
  // Not exit(): the worker is a copy of this process, and the parent's
  // cleanup is the parent's.
  ::_exit(status);
}

// Reads whole jobs off the front of one worker's stream.
bool TakeJobs(std::string& buffer, std::vector<std::optional<std::string>>& results, int& done) {
  // The size tells where a text ends, so it may hold newlines itself: for "3 5\nhello" eol is 3
  // and end is 9, and "hello" becomes result 3.
  for (;;) {
    std::size_t eol = buffer.find('\n');
    if (eol == std::string::npos) return true;
    std::size_t space = buffer.find(' ');
    if (space == std::string::npos || space > eol) return false;
    std::optional<int> index = ParseInt(std::string_view(buffer).substr(0, space));
    std::optional<long long> size = ParseLong(std::string_view(buffer).substr(space + 1, eol - space - 1));
    if (!index || !size || *index < 0 || *index >= static_cast<int>(results.size()) || *size < 0) return false;
    std::size_t end = eol + 1 + static_cast<std::size_t>(*size);
    // The rest is still in the pipe; the header stays in the buffer and is parsed again after the
    // next read.
    if (buffer.size() < end) return true;
    results[static_cast<std::size_t>(*index)] = buffer.substr(eol + 1, static_cast<std::size_t>(*size));
    buffer.erase(0, end);
    ++done;
  }
}

}  // namespace

std::optional<std::vector<std::string>> RunJobs(int count, int workers, const std::function<std::string(int)>& job,
                                                const std::function<void(int)>& progress) {
  void* shared = ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) return std::nullopt;
  static_assert(std::atomic<int>::is_always_lock_free, "the job counter is shared between processes");
  // An ordinary variable would be copied by fork, and every worker would then run all the jobs.
  auto* next = new (shared) std::atomic<int>(0);

  struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::string buffer;
  };
  std::vector<Worker> running;
  std::fflush(nullptr);  // nothing buffered is written twice
  for (int w = 0; w < workers; ++w) {
    int fds[2];
    // With fewer workers than asked for, those already running still take every job from the
    // counter.
    if (::pipe(fds) != 0) break;
    pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      // A read end left open here would keep an earlier worker's pipe alive after the parent
      // closes it, and that worker could block in write forever.
      for (const Worker& other : running) ::close(other.fd);
      Work(fds[1], *next, count, job);
    }
    ::close(fds[1]);
    if (pid < 0) {
      ::close(fds[0]);
      break;
    }
    running.push_back({pid, fds[0], {}});
  }

  std::vector<std::optional<std::string>> results(static_cast<std::size_t>(count));
  int done = 0;
  bool readable = !running.empty();
  std::vector<pollfd> polls;
  for (;;) {
    polls.clear();
    for (const Worker& w : running) {
      if (w.fd >= 0) polls.push_back({w.fd, POLLIN, 0});
    }
    if (polls.empty()) break;
    if (::poll(polls.data(), polls.size(), -1) < 0) {
      if (errno == EINTR) continue;
      readable = false;
      break;
    }
    for (Worker& w : running) {
      if (w.fd < 0) continue;
      // Finished workers have no entry in `polls`, so positions in the two lists can differ.
      auto it = std::find_if(polls.begin(), polls.end(), [&](const pollfd& p) { return p.fd == w.fd; });
      if (it == polls.end() || it->revents == 0) continue;
      char chunk[65536];
      ssize_t n = ::read(w.fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ::close(w.fd);
        w.fd = -1;
        continue;
      }
      w.buffer.append(chunk, static_cast<std::size_t>(n));
      int before = done;
      // Reading goes on after a malformed header, so that no worker stalls on a full pipe.
      if (!TakeJobs(w.buffer, results, done)) readable = false;
      if (done != before && progress) progress(done);
    }
  }

  bool clean = readable;
  for (Worker& w : running) {
    // Still open only after a failed poll; closing before the wait keeps a worker from blocking on
    // a pipe nobody reads.
    if (w.fd >= 0) ::close(w.fd);
    int status = 0;
    while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !w.buffer.empty()) clean = false;
  }
  ::munmap(shared, sizeof(std::atomic<int>));
  if (!clean) return std::nullopt;
  std::vector<std::string> out;
  out.reserve(results.size());
  for (auto& r : results) {
    if (!r) return std::nullopt;
    out.push_back(std::move(*r));
  }
  return out;
}

}  // namespace kv::balance
