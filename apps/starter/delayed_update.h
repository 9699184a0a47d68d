// The delayed update: files an updater staged in "delayup" are moved into the
// program directory at start, each replaced file going to a backup directory
// first, so a failed walk can put the previous files back. No link is ever
// followed: the launcher runs elevated.
#pragma once

#include "file_tree.h"
#include "wait_budget.h"

#include <memory>
#include <optional>
#include <string>

// The files a completed walk replaced, lying in the backup directory, with the
// folders they lie in held open: what a roll back puts back.
struct ReplacedFiles;

// How long one start waits, in all, for entries of the update that another
// program holds for a moment (a virus scanner): the walk, the restore and the
// removals take their pauses from it.
constexpr unsigned long kHeldEntryPatienceMs = 2000;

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
  // Set when this start's walk completed and replaced files: the backup
  // directory stays until the start module has been seen to start
  // (confirmDelayedUpdate) or the previous version is back
  // (rollBackDelayedUpdate). Copies share it.
  std::shared_ptr<ReplacedFiles> replaced;
  // What is left of this start's patience with held entries.
  WaitBudget heldEntryWait{kHeldEntryPatienceMs};
};

// How long the update waits after the walk before it removes the staging and
// backup directories.
constexpr unsigned long kUpdateSettleMilliseconds = 300;

// Applies a pending update below `programDir` (UTF-8, trailing backslash; empty
// applies nothing), then waits `settleMilliseconds` and removes the staging
// directory. This start's backup directory is removed too, unless the walk
// completed and replaced files: then it stays, with `replaced` set, for
// confirmDelayedUpdate or rollBackDelayedUpdate. Entries that another program
// holds are waited for up to `heldEntryPatienceMs` in all, this start's roll
// back included. Never throws, never shows a message.
DelayedUpdateDirs applyDelayedUpdate(const std::string& programDir,
                                     unsigned long settleMilliseconds = kUpdateSettleMilliseconds,
                                     unsigned long heldEntryPatienceMs = kHeldEntryPatienceMs);

// The start module started: removes the backup directory that `replaced`
// kept, as the update removes it otherwise (a failure is logged and left to
// the final clean-up). Does nothing without `replaced`.
void confirmDelayedUpdate(DelayedUpdateDirs& dirs);

// The start module could not start (`reason`: the line that said why): puts
// every replaced file back by the restore path. Files the update added stay.
// True when all are back; the backup directory is then removed and the roll
// back logged. False when one could not be put back: the backup directory,
// which holds its only copy, is kept and that is logged. Without `replaced`,
// false and nothing done.
bool rollBackDelayedUpdate(DelayedUpdateDirs& dirs, const std::string& reason);

// The final clean-up once the start module has returned: removes what this
// start's update left, that is the staging directory it applied (not one an
// updater staged since, which the next start applies) and its own backup
// directory unless a failed restore keeps it. The staging directory stays
// while an updater holds the update guard of `programPath` (the launcher's
// argv[0]). Silent, never throws.
void removeDelayedUpdateLeftovers(const DelayedUpdateDirs& dirs, const std::string& programPath);
