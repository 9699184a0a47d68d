// The log folder of a program directory, as the tests of the start-up log
// look at it.
#pragma once

#include "program_dir.h"

#include <set>
#include <string>

// The names of the entries in log\, without "." and "..".
std::set<std::wstring> logFolderNames(const e2e::ProgramDir& dir);
