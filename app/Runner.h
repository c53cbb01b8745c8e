#pragma once
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace qs::app {

// Runs the game as the options say; returns the process exit status
// (0 done, 1 start-up failure, 2 command-line or script error).
int Run(const Options& options, const char* argv0);
// Parses and runs (main's whole body).
int Main(int argc, char** argv);

}  // namespace qs::app
