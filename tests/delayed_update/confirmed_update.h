// The delayed update as a start whose start module started: the backup
// directory kept for a roll back goes at once.
#pragma once

#include "delayed_update.h"

#include <string>

inline DelayedUpdateDirs applyAndConfirm(
    const std::string& programDir,
    unsigned long heldEntryPatienceMs = kHeldEntryPatienceMs) {
  DelayedUpdateDirs dirs = applyDelayedUpdate(programDir, 0, heldEntryPatienceMs);
  confirmDelayedUpdate(dirs);
  return dirs;
}
