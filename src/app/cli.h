#pragma once

namespace lb::app {
// The lanebattle command line: play, demo, sim, check-content.
int run_cli(int argc, char** argv);
}
