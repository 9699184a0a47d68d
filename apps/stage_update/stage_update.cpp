#include "stage_update.h"

#include "encoding.h"
#include "file_tree.h"
#include "install_paths.h"
#include "paths.h"
#include "stage_failure.h"
#include "staged_tree.h"
#include "staging_writer.h"
#include "update_guard.h"
#include "update_locks.h"
#include "update_names.h"

#include <Poco/Exception.h>

#include <windows.h>

#include <exception>

namespace {

struct StagingFolders {
  std::wstring programFolder;
  std::wstring staging;   // "delayup", what the launcher applies
  std::wstring building;  // the new staging until it is whole
  std::wstring replaced;  // the earlier staging during the swap
};

StagingFolders stagingFoldersIn(const std::wstring& programFolder) {
  return {programFolder, programFolder + kUpdateDirName, programFolder + kStagingSideFolder,
          programFolder + kReplacedSideFolder};
}

void notify(const StageObserver& observer, StagePoint point, unsigned long long files = 0) {
  if (observer)
    observer(point, files);
}

// Removes a folder of the program folder without following a link in it.
void removeIfPresent(const StagingFolders& folders, const std::wstring& path) {
  if (pathExists(path))
    removeTree(openDirectory(folders.programFolder), path.substr(folders.programFolder.size()));
}

bool isPlainFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
         !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// A rename within the program folder, on disk before it returns.
void renameFolder(const std::wstring& from, const std::wstring& to) {
  if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH))
    failStage(StageOutcome::cannotWrite,
              L"cannot rename " + from + L" to " + to + L": " + systemMessage(GetLastError()));
}

// What an interrupted run left. The building folder is whole only once the
// earlier staging was renamed away (the swap's first step), so it is
// finished then and discarded otherwise; a replaced staging has always been
// merged into the new one.
void finishInterruptedRun(const StagingFolders& folders) {
  const bool midSwap = pathExists(folders.replaced) && !pathExists(folders.staging);
  if (midSwap && pathExists(folders.building))
    renameFolder(folders.building, folders.staging);
  removeIfPresent(folders, folders.replaced);
  removeIfPresent(folders, folders.building);
}

// The building folder becomes "delayup". With an earlier staging there, two
// renames: a start between them finds no staging and applies nothing.
void swapIn(const StagingFolders& folders, const StageObserver& observer) {
  if (!pathExists(folders.staging)) {
    renameFolder(folders.building, folders.staging);
    return;
  }
  renameFolder(folders.staging, folders.replaced);
  notify(observer, StagePoint::earlierMovedAside);
  if (!MoveFileExW(folders.building.c_str(), folders.staging.c_str(), MOVEFILE_WRITE_THROUGH)) {
    const DWORD error = GetLastError();
    MoveFileExW(folders.replaced.c_str(), folders.staging.c_str(), MOVEFILE_WRITE_THROUGH);
    failStage(StageOutcome::cannotWrite, L"cannot rename " + folders.building + L" to " +
                                             folders.staging + L": " + systemMessage(error));
  }
  notify(observer, StagePoint::stagingInPlace);
  try {
    removeIfPresent(folders, folders.replaced);
  } catch (const Poco::Exception&) {
    // Merged into the new staging already; the next run removes it.
  }
}

// After a refusal or failure: the building folder goes, unless a failed swap
// left it as the only staging (the next run finishes it then).
void discardUnfinished(const StagingFolders& folders) {
  try {
    if (pathExists(folders.staging) || !pathExists(folders.replaced))
      removeIfPresent(folders, folders.building);
  } catch (...) {
    // The next run removes it; the refusal is what the caller needs.
  }
}

StageResult stageOrThrow(const StageRequest& request, const StageObserver& observer) {
  StageResult result;
  const Deadline deadline = GetTickCount64() + request.waitSeconds * 1000ULL;
  const std::wstring programFolder = programFolderOf(request.launcherPath);
  const StagingFolders folders = stagingFoldersIn(programFolder);
  result.stagingFolder = folders.staging;
  const std::wstring source = resolvedSourceFolder(request.sourceFolder, programFolder);
  StagedNode tree = readSourceTree(source);
  result.files = countFiles(tree);
  if (result.files == 0)
    failStage(StageOutcome::sourceMissingOrEmpty, L"no file below " + request.sourceFolder);

  const HeldUpdateGuard guard = takeStagingGuard(updateGuardNameOf(request.launcherPath), deadline);
  const UniqueHandle log = holdLauncherLog(programFolder, deadline);
  notify(observer, StagePoint::guardTaken);

  finishInterruptedRun(folders);
  if (isPlainFolder(folders.staging))
    addMissingFrom(tree, readEarlierStaging(folders.staging));
  WrittenTotals written;
  try {
    written = writeStagingFolder(tree, folders.building, observer);
    notify(observer, StagePoint::stagingComplete, written.files);
    swapIn(folders, observer);
  } catch (...) {
    discardUnfinished(folders);
    throw;
  }

  result.outcome = StageOutcome::staged;
  result.filesKept = written.files - result.files;
  result.files = written.files;
  result.bytes = written.bytes;
  return result;
}

}  // namespace

StageResult stageUpdate(const StageRequest& request, const StageObserver& observer) {
  StageResult result;
  try {
    return stageOrThrow(request, observer);
  } catch (const StageFailure& failure) {
    result.outcome = failure.outcome;
    result.message = failure.message;
  } catch (const Poco::Exception& e) {
    result.message = utf8ToUtf16(e.displayText());
  } catch (const std::exception& e) {
    result.message = utf8ToUtf16(e.what());
  } catch (...) {
    result.message = L"an unexpected failure";
  }
  return result;
}
