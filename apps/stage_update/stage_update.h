// The updater's half of the delayed update: stages a folder of new files as
// "delayup" in the launcher's program folder, so that the launcher's next
// start moves them into place. For updaters written in C++; stage-update.exe
// is this call with a command line around it.
#pragma once

#include <functional>
#include <string>

// Each outcome is also stage-update.exe's exit code.
enum class StageOutcome : int {
  staged = 0,
  unexpectedError = 1,       // a failure none of the others names
  badCommandLine = 2,        // stage-update.exe only
  launcherNotFound = 3,      // --launcher names no launcher: no file, a link on the way, no program
  sourceMissingOrEmpty = 4,  // --from is missing, not a folder, or holds no file
  sourceOverlapsProgram = 5,  // --from is inside the program folder, or holds it
  sourceHoldsLink = 6,        // a link below --from (symbolic, junction, hard), or --from replaced
  unplaceableName = 7,        // a name the launcher's walk cannot put in its place
  sourceUnreadable = 8,       // a file below --from cannot be read
  diskFull = 9,               // the program folder's volume is full
  cannotWrite = 10,           // the program folder refuses a write otherwise
  updaterBusy = 11,           // another updater held the guard for the whole wait
  launcherBusy = 12,          // a launcher was applying a staging for the whole wait
  sourceUnprotected = 13,     // others than the administrators may change --from or a file in it
};

struct StageRequest {
  // The launcher's path as the application's shortcut starts it: the update
  // guard's name is derived from this text.
  std::wstring launcherPath;
  // The folder of new files, laid out as they are to stand in the program
  // folder.
  std::wstring sourceFolder;
  // How long to wait for another updater, or for a launcher that is applying
  // a staging, before giving up.
  unsigned waitSeconds = 30;
};

struct StageResult {
  StageOutcome outcome = StageOutcome::unexpectedError;
  // What went wrong, for people; empty on success.
  std::wstring message;
  // What "delayup" holds now.
  unsigned long long files = 0;
  unsigned long long bytes = 0;
  // How many of those files come from an earlier staging not yet applied.
  unsigned long long filesKept = 0;
  // The program folder's "delayup" (known once the launcher was found).
  std::wstring stagingFolder;
};

// Moments of a staging an observer is told about, in this order. Tests stop
// a staging there; an updater may report progress.
enum class StagePoint {
  sourceResolved,     // the launcher and the source folder are known; the locks come next
  guardTaken,         // the guard and the launcher's log are held; nothing written yet
  fileCopied,         // one more file is written to the side folder
  stagingComplete,    // the side folder holds the whole new staging, on disk
  earlierMovedAside,  // an earlier staging was renamed away; "delayup" is missing now
  stagingInPlace,     // the side folder is "delayup"; the earlier staging still to go
};
using StageObserver = std::function<void(StagePoint point, unsigned long long filesCopied)>;

// Stages `request.sourceFolder` as the launcher's pending update. Merges it
// with an earlier staging that no start has applied yet; a file in both comes
// from this one. Holds the update guard throughout and never changes a
// staging while a launcher applies it. The program folder holds, whenever the
// call is interrupted, either the earlier staging or the whole new one; a
// later call finishes or discards what an interrupted one left. Nothing
// outside "delayup" and its side folders is written. Never throws.
StageResult stageUpdate(const StageRequest& request, const StageObserver& observer = {});
