#pragma once
// Permission bits do not bind the superuser, and CI runs as root: a test of what the game
// does with a file it may not read or write runs its case in a child process that has
// given up root (as the user and group "nobody", 65534) when there is root to give up.
// The files the case uses must be reachable by that user (see makeReachable).

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace testing_support {

inline constexpr unsigned kNobody = 65534;

// What `run` returned in the child, or a line saying why the child gave nothing.
inline std::string runUnprivileged(const std::function<std::string()>& run) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return "<no pipe>";
  const pid_t child = fork();
  if (child < 0) return "<no fork>";
  if (child == 0) {
    close(pipeEnds[0]);
    if (geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
      _exit(3);
    }
    const std::string result = run();
    const ssize_t written = write(pipeEnds[1], result.data(), result.size());
    _exit(written == ssize_t(result.size()) ? 0 : 4);
  }
  close(pipeEnds[1]);
  std::string out;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0) out.append(buffer, std::size_t(n));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return "<the unprivileged child failed with status " + std::to_string(status) + ">";
  }
  return out;
}

// Lets the unprivileged user reach (and, with `writable`, change) a folder made by root.
inline void makeReachable(const std::filesystem::path& dir, bool writable = false) {
  using std::filesystem::perms;
  std::filesystem::permissions(dir, perms::owner_all | perms::group_read | perms::group_exec |
                                        perms::others_read | perms::others_exec |
                                        (writable ? perms::others_write : perms::none));
}

}  // namespace testing_support
