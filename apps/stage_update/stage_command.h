// stage-update.exe's command line: its arguments read, the staging run, the
// outcome printed, the exit code returned.
#pragma once

#include "stage_update.h"

#include <string>
#include <vector>

// `arguments` without the program name. Prints one line to standard output on
// success, the reason to standard error otherwise; returns the exit code
// (StageOutcome's value).
int runStageCommand(const std::vector<std::wstring>& arguments, const StageObserver& observer = {});

// The process's own arguments, read from its UTF-16 command line.
std::vector<std::wstring> commandArguments();
