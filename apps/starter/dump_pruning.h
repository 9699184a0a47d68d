// The dump folder kept small: each launcher start keeps the newest dumps and
// deletes the older ones. Never done by the crash filter, which must not
// touch more than its own dump.
#pragma once

#include <string>

// How many dumps a start leaves in the dump folder.
constexpr size_t kDumpsKept = 10;

// Deletes the dumps of `programFolder`'s dump folder (trailing backslash)
// beyond the newest `kDumpsKept`, through open handles: the launcher runs
// elevated, and neither the folder nor a dump may be a link. Every other
// entry stays. Silent; a dump that cannot be deleted stays too.
void pruneCrashDumps(const std::wstring& programFolder);
