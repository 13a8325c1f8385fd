#pragma once
// Runs a shell command line (stderr folded into stdout) and hands back its exit code and output;
// code -1 when it could not be started or did not exit normally.
#include <string>

namespace test_support {

struct CommandOutcome {
  int code = -1;
  std::string out;
};

CommandOutcome runCommand(const std::string& commandLine);

}  // namespace test_support
