#include "install_paths.h"

#include "file_names.h"
#include "final_path.h"
#include "owned_handle.h"
#include "paths.h"
#include "stage_failure.h"

#include <windows.h>

#include <memory>

namespace {

// Opens a file or a folder for its attributes only, sharing everything, so a
// running launcher or a folder in use is no obstacle.
UniqueHandle openForAttributes(const std::wstring& path) {
  return ownHandle(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

bool isFolder(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information;
  return GetFileInformationByHandle(handle, &information) &&
         (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::wstring withTrailingBackslash(std::wstring path) {
  if (path.empty() || path.back() != L'\\')
    path += L'\\';
  return path;
}

}  // namespace

std::wstring programFolderOf(const std::wstring& launcherPath) {
  const UniqueHandle launcher = openForAttributes(launcherPath);
  if (!launcher || isFolder(launcher.get()))
    failStage(StageOutcome::launcherNotFound, L"no launcher at " + launcherPath);
  const std::wstring finalPath = finalPathOf(launcher.get());
  const size_t lastBackslash = finalPath.find_last_of(L'\\');
  if (lastBackslash == std::wstring::npos)
    failStage(StageOutcome::launcherNotFound, L"cannot tell the folder of " + launcherPath);
  return finalPath.substr(0, lastBackslash + 1);
}

std::wstring resolvedSourceFolder(const std::wstring& sourceFolder,
                                  const std::wstring& programFolder) {
  const UniqueHandle source =
      sourceFolder.empty() ? UniqueHandle() : openForAttributes(sourceFolder);
  if (!source || !isFolder(source.get()))
    failStage(StageOutcome::sourceMissingOrEmpty, L"no folder at " + sourceFolder);
  const std::wstring finalPath = finalPathOf(source.get());
  if (finalPath.empty())
    failStage(StageOutcome::sourceMissingOrEmpty, L"cannot tell the path of " + sourceFolder);
  const std::wstring sourceKey = foldedName(withTrailingBackslash(finalPath));
  const std::wstring programKey = foldedName(withTrailingBackslash(programFolder));
  if (startsWith(sourceKey, programKey) || startsWith(programKey, sourceKey))
    failStage(StageOutcome::sourceOverlapsProgram,
              sourceFolder + L" and the program folder " + programFolder + L" overlap");
  return withTrailingBackslash(finalPath);
}
