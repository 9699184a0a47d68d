#include "stage_update.h"

#include "encoding.h"
#include "file_names.h"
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

// A side folder left behind goes. One that cannot (a file in it held open by
// another program) is moved aside under a name of its own, so it stands in
// no later staging's way; a later run removes it once it is let go.
void clearLeftover(const StagingFolders& folders, const std::wstring& path) {
  std::wstring why;
  try {
    removeIfPresent(folders, path);
    return;
  } catch (const Poco::Exception& e) {
    why = utf8ToUtf16(e.displayText());
  }
  for (int number = 1; number <= 100; ++number) {
    const std::wstring aside = path + L"." + std::to_wstring(number);
    if (!pathExists(aside) && MoveFileExW(path.c_str(), aside.c_str(), MOVEFILE_WRITE_THROUGH))
      return;
  }
  failStage(StageOutcome::cannotWrite, L"cannot remove " + path + L" (" + why +
                                           L"), nor move it aside: close the program that "
                                           L"holds a file in it");
}

// Leftovers moved aside by earlier runs ("delayup.replaced.1", ...), removed
// where they can be.
void removeMovedAside(const StagingFolders& folders) {
  const HeldDirectory programFolder = openDirectoryToRead(folders.programFolder);
  for (const TreeEntry& entry : listEntries(programFolder)) {
    const std::wstring& name = entry.name;
    const std::wstring folded = foldedName(name);
    for (const wchar_t* side : {kReplacedSideFolder, kStagingSideFolder}) {
      const std::wstring prefix = foldedName(std::wstring(side) + L".");
      if (!entry.isDirectory || entry.isLink || folded.compare(0, prefix.size(), prefix) != 0)
        continue;
      try {
        removeIfPresent(folders, folders.programFolder + name);
      } catch (const Poco::Exception&) {
        // Still held; a later run tries again.
      }
    }
  }
}

// What an interrupted run left. The building folder is whole only once the
// earlier staging was renamed away (the swap's first step), so it is
// finished then and discarded otherwise; a replaced staging has always been
// merged into the new one.
void finishInterruptedRun(const StagingFolders& folders) {
  const bool midSwap = pathExists(folders.replaced) && !pathExists(folders.staging);
  if (midSwap && pathExists(folders.building))
    renameFolder(folders.building, folders.staging);
  clearLeftover(folders, folders.replaced);
  clearLeftover(folders, folders.building);
  removeMovedAside(folders);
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
    clearLeftover(folders, folders.replaced);
  } catch (const StageFailure&) {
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
  const ResolvedSource source = resolvedSourceFolder(request.sourceFolder, programFolder);
  notify(observer, StagePoint::sourceResolved);

  // The source is read only now, with the locks held: what is checked is
  // what is copied, however long the wait was.
  const HeldUpdateGuard guard = takeStagingGuard(updateGuardNameOf(request.launcherPath), deadline);
  const UniqueHandle log = holdLauncherLog(programFolder, deadline);
  notify(observer, StagePoint::guardTaken);
  StagedNode tree = readSourceTree(source.folder, source.path);
  result.files = countFiles(tree);
  if (result.files == 0)
    failStage(StageOutcome::sourceMissingOrEmpty, L"no file below " + request.sourceFolder);

  finishInterruptedRun(folders);
  if (isPlainFolder(folders.staging))
    addMissingFrom(tree, readEarlierStaging(folders.staging));
  WrittenTotals written;
  try {
    written = writeStagingFolder(tree, folders.building, observer);
    notify(observer, StagePoint::stagingComplete, written.files);
    // The folders read stay open until now; the earlier staging's must be
    // closed before it can be removed.
    tree = StagedNode();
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
