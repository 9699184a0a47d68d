// The delayed update: files an updater staged in "delayup" are moved into the
// program directory at start, each replaced file going to a backup directory
// first, so a failed walk can put the previous files back.
#pragma once

#include <string>
#include <unordered_map>

// Backup file path -> the target path whose file was moved there.
using RestoreList = std::unordered_map<std::string, std::string>;

struct DelayedUpdateDirs {
  std::string updateDir;
  // This start's backup directory: "bk_<seconds>", or "bk_<seconds>_<n>" (n =
  // 2, 3, ...) when a directory or file of that name was there already, for
  // instance one kept by an earlier start in the same second. Without a
  // pending update it is the name the walk would have tried first.
  std::string backupDir;
  // Only a backup directory this start created may be removed: one of the
  // same name from before may hold the only copy of a user's file.
  bool createdBackupDir = false;
  // A restore move failed, so the backup directory holds the only copy of a
  // previous file: nobody may remove it.
  bool keepBackupDir = false;
};

// How long the update waits after the walk before it removes the staging and
// backup directories.
constexpr unsigned long kUpdateSettleMilliseconds = 300;

// Applies a pending update below `programDir` (UTF-8, trailing backslash; empty
// means the current directory), then waits `settleMilliseconds` and removes
// the staging directory and this start's backup directory. Never throws, never
// shows a message.
DelayedUpdateDirs applyDelayedUpdate(const std::string& programDir,
                                     unsigned long settleMilliseconds = kUpdateSettleMilliseconds);

// The final clean-up once the start module has returned: removes whatever is
// left of the staging directory (also one an updater filled meanwhile) and of
// this start's own backup directory, unless a failed restore keeps it.
// Silent, never throws.
void removeDelayedUpdateLeftovers(const DelayedUpdateDirs& dirs);

// Moves every entry below `source` to its mapped place below `target`, backing
// up what it replaces below `backup`. False at the first failure.
bool updateFiles(const std::string& source,
                 const std::string& target,
                 const std::string& backup,
                 RestoreList& restoreList);

// Moves one file-system entry, replacing a regular file at `to`. Never throws.
bool moveReplacing(const std::string& from, const std::string& to);
