#pragma once
// Runs the carrom program (or another) as a separate process and collects what it says.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace testing_support {

struct ProgramRun {
  int exitCode = -1;   // -1 when it did not exit normally (a signal)
  std::string output;  // stdout and stderr together
};

// Arguments are passed through the shell; tests only use paths they made themselves.
inline ProgramRun runProgram(const std::string& program, const std::string& arguments) {
  const std::string command = program + " " + arguments + " 2>&1";
  ProgramRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> buffer{};
  size_t n = 0;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

#ifdef CARROM_BINARY
inline ProgramRun runCarrom(const std::string& arguments) {
  return runProgram(CARROM_BINARY, arguments);
}
#endif

}  // namespace testing_support
