// The delayed update: files an updater staged in "delayup" are moved into the
// program directory at start, each replaced file going to a backup directory
// first, so a failed walk can put the previous files back. No link is ever
// followed: the launcher runs elevated.
#pragma once

#include "file_tree.h"

#include <optional>
#include <string>

struct DelayedUpdateDirs {
  // Where the update works: the program directory, absolute.
  std::string programDir;
  // The staging directory in it, whether or not one was there.
  std::string updateDir;
  // This start's own backup directory: "bk_<seconds>", or "bk_<seconds>_<n>"
  // (n = 2, 3, ...) when a directory or file of that name was there already,
  // for instance one kept by an earlier start in the same second. Empty when
  // this start made none.
  std::string backupDir;
  // A restore move failed, so the backup directory holds the only copy of a
  // previous file: nobody may remove it.
  bool keepBackupDir = false;
  // What the update could not remove before the start module ran, by the
  // identity it had when this start opened it: the final clean-up removes a
  // directory of that name only while it is still the same one.
  std::optional<FileId> updateDirLeft;
  std::optional<FileId> backupDirLeft;
};

// How long the update waits after the walk before it removes the staging and
// backup directories.
constexpr unsigned long kUpdateSettleMilliseconds = 300;

// Applies a pending update below `programDir` (UTF-8, trailing backslash; empty
// applies nothing), then waits `settleMilliseconds` and removes
// the staging directory and this start's backup directory. Never throws, never
// shows a message.
DelayedUpdateDirs applyDelayedUpdate(const std::string& programDir,
                                     unsigned long settleMilliseconds = kUpdateSettleMilliseconds);

// The final clean-up once the start module has returned: removes what this
// start's update left, that is the staging directory it applied (not one an
// updater staged since, which the next start applies) and its own backup
// directory unless a failed restore keeps it. The staging directory stays
// while an updater holds the update guard of `programPath` (the launcher's
// argv[0]). Silent, never throws.
void removeDelayedUpdateLeftovers(const DelayedUpdateDirs& dirs, const std::string& programPath);
