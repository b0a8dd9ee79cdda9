#pragma once
#include <functional>

namespace lb::app {
struct SimOptions;
// The program's exit codes (listed in --help and README.md).
enum ExitCode : int { kExitOk = 0, kExitFailed = 1, kExitContent = 2, kExitNoWindow = 3, kExitUsage = 4 };
// The lanebattle command line: play, demo, sim, check-content, scenes, sounds.
int run_cli(int argc, char** argv);
// The desktop front end registers its windowed game here when it is linked in.
std::function<int(const SimOptions&)>& play_fn();
}  // namespace lb::app
