/*
 * Turns the command line's two paths into checked folders, refusing through failStage with an
 * outcome that becomes the exit code. programFolderOf opens the launcher with full sharing,
 * compares its final path with the path as given to catch a link on the way, checks the image
 * headers and keeps the folder part. resolvedSourceFolder opens the source, holds it open through
 * openDirectoryToRead, and compares its final path with the program folder's (both with trailing
 * backslashes and folded names) so that neither may hold the other.
 */
#include "install_paths.h"

#include "encoding.h"
#include "file_names.h"
#include "final_path.h"
#include "owned_handle.h"
#include "paths.h"
#include "stage_failure.h"

#include <windows.h>

#include <cwchar>
#include <memory>

namespace {

// Opens a file or a folder for reading, sharing everything, so a running
// launcher or a folder in use is no obstacle.
UniqueHandle openToRead(const std::wstring& path) {
  return ownHandle(CreateFileW(path.c_str(), FILE_READ_DATA | FILE_READ_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

bool isFolder(HANDLE handle) {
  FILE_BASIC_INFO information;
  return GetFileInformationByHandleEx(handle, FileBasicInfo, &information, sizeof information) &&
         (information.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::wstring withTrailingBackslash(std::wstring path) {
  if (path.empty() || path.back() != L'\\')
    path += L'\\';
  return path;
}

// `path` made absolute as the system reads it, short names spelt out: what
// the final path of the file there is when no link is on the way.
std::wstring fullLongPath(const std::wstring& path) {
  // Asked with a zero size, the call returns the size needed including the terminator; the second
  // call returns the length without it, which the resize keeps. If either step fails, the best
  // path so far is returned.
  const DWORD fullSize = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (fullSize == 0)
    return path;
  std::wstring full(fullSize, L'\0');
  full.resize(GetFullPathNameW(path.c_str(), fullSize, &full[0], nullptr));
  const DWORD longSize = GetLongPathNameW(full.c_str(), nullptr, 0);
  if (longSize == 0)
    return full;
  std::wstring spelt(longSize, L'\0');
  spelt.resize(GetLongPathNameW(full.c_str(), &spelt[0], longSize));
  // An extended-length prefix is dropped so the result compares with a plain final path:
  // \\?\UNC\host\share\a becomes \\host\share\a and \\?\C:\a becomes C:\a; the character at index
  // 4 tells the two prefixes apart.
  for (const wchar_t* prefix : {L"\\\\?\\UNC\\", L"\\\\?\\"}) {
    if (startsWith(spelt, prefix))
      return (prefix[4] == L'U' ? L"\\\\" : L"") + spelt.substr(wcslen(prefix));
  }
  return spelt;
}

bool readAt(HANDLE file, LONGLONG offset, void* into, DWORD size) {
  LARGE_INTEGER position;
  position.QuadPart = offset;
  DWORD read = 0;
  return SetFilePointerEx(file, position, nullptr, FILE_BEGIN) &&
         ReadFile(file, into, size, &read, nullptr) && read == size;
}

// An executable image for Windows: MZ and PE headers, marked executable and
// not a DLL.
bool isWindowsProgram(HANDLE file) {
  IMAGE_DOS_HEADER dos;
  // A non-positive header offset is refused before it is used as a file position.
  if (!readAt(file, 0, &dos, sizeof dos) || dos.e_magic != IMAGE_DOS_SIGNATURE || dos.e_lfanew <= 0)
    return false;
  struct {
    DWORD signature;
    IMAGE_FILE_HEADER header;
  } pe;
  // The signature and the file header are read together in one seek and one read; a file too short
  // for them reads fewer bytes and is refused.
  return readAt(file, dos.e_lfanew, &pe, sizeof pe) && pe.signature == IMAGE_NT_SIGNATURE &&
         (pe.header.Characteristics & IMAGE_FILE_EXECUTABLE_IMAGE) &&
         !(pe.header.Characteristics & IMAGE_FILE_DLL);
}

}  // namespace

std::wstring programFolderOf(const std::wstring& launcherPath) {
  const UniqueHandle launcher = openToRead(launcherPath);
  if (!launcher || isFolder(launcher.get()))
    failStage(StageOutcome::launcherNotFound, L"no launcher at " + launcherPath);
  const std::wstring finalPath = finalPathOf(launcher.get());
  const size_t lastBackslash = finalPath.find_last_of(L'\\');
  if (lastBackslash == std::wstring::npos)
    failStage(StageOutcome::launcherNotFound, L"cannot tell the folder of " + launcherPath);
  // A link on the way would put the staging where it leads.
  if (!sameFileName(finalPath, fullLongPath(launcherPath)))
    failStage(StageOutcome::launcherNotFound, launcherPath + L" leads through a link to " +
                                                  finalPath +
                                                  L": name the launcher by the path it has");
  if (!isWindowsProgram(launcher.get()))
    failStage(StageOutcome::launcherNotFound, launcherPath + L" is not a Windows program");
  // The backslash is kept: C:\App\starter.exe gives C:\App\.
  return finalPath.substr(0, lastBackslash + 1);
}

ResolvedSource resolvedSourceFolder(const std::wstring& sourceFolder,
                                    const std::wstring& programFolder) {
  // An empty name gives an empty handle, so it fails as a missing folder.
  const UniqueHandle source = sourceFolder.empty() ? UniqueHandle() : openToRead(sourceFolder);
  if (!source || !isFolder(source.get()))
    failStage(StageOutcome::sourceMissingOrEmpty, L"no folder at " + sourceFolder);
  ResolvedSource resolved;
  try {
    resolved.folder = openDirectoryToRead(sourceFolder);
  } catch (const Poco::Exception& e) {
    failStage(StageOutcome::sourceUnreadable, utf8ToUtf16(e.displayText()));
  }
  resolved.path = withTrailingBackslash(resolved.folder.finalPath);
  const std::wstring sourceKey = foldedName(resolved.path);
  const std::wstring programKey = foldedName(withTrailingBackslash(programFolder));
  if (startsWith(sourceKey, programKey) || startsWith(programKey, sourceKey))
    failStage(StageOutcome::sourceOverlapsProgram,
              sourceFolder + L" and the program folder " + programFolder + L" overlap");
  return resolved;
}
