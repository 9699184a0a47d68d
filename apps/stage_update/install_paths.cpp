#include "install_paths.h"

#include "final_path.h"
#include "stage_failure.h"

#include <windows.h>

#include <memory>

namespace {

using OwnedHandle = std::unique_ptr<void, decltype(&CloseHandle)>;

// Opens a file or a folder for its attributes only, sharing everything, so a
// running launcher or a folder in use is no obstacle.
OwnedHandle openForAttributes(const std::wstring& path) {
  HANDLE handle = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  return OwnedHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle, &CloseHandle);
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

bool startsWith(const std::wstring& text, const std::wstring& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

std::wstring programFolderOf(const std::wstring& launcherPath) {
  const OwnedHandle launcher = openForAttributes(launcherPath);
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
  const OwnedHandle source =
      sourceFolder.empty() ? OwnedHandle(nullptr, &CloseHandle) : openForAttributes(sourceFolder);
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

std::wstring foldedName(const std::wstring& text) {
  std::wstring folded = text;
  if (!folded.empty())
    CharUpperBuffW(&folded[0], static_cast<DWORD>(folded.size()));
  return folded;
}

std::string ansiCommandLineText(const std::wstring& path) {
  if (path.empty())
    return std::string();
  const int size = WideCharToMultiByte(CP_ACP, 0, path.c_str(), static_cast<int>(path.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string ansi(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, path.c_str(), static_cast<int>(path.size()), &ansi[0], size,
                      nullptr, nullptr);
  return ansi;
}

bool pathExists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}
