// What keeps launchers away from a staging while it changes: the update guard,
// which a starting launcher tests, and the launcher's own log file, which a
// launcher already past the guard holds while it applies a staging.
#pragma once

#include "owned_handle.h"
#include "update_guard.h"

#include <windows.h>

#include <string>

// A point in time given as GetTickCount64's reading.
using Deadline = unsigned long long;

// Owns the guard named `name` until the result goes. An abandoned guard
// (its updater died) is taken like a free one. Refuses (updaterBusy) when
// another updater still holds it at `deadline`.
HeldUpdateGuard takeStagingGuard(const std::string& name, Deadline deadline);

// Opens the program folder's log\start.log for writing, shared with nobody,
// waiting while a launcher holds it: that launcher is applying a staging.
// Held, it keeps any launcher that passed the guard before us from starting
// its walk. Empty when there is no log file yet. Refuses (launcherBusy) at
// `deadline`.
UniqueHandle holdLauncherLog(const std::wstring& programFolder, Deadline deadline);
