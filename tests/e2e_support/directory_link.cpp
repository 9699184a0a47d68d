/*
 * Creates directory and file links for tests, trying a native Windows way and a Wine way in turn.
 * makeJunction builds a mount point reparse buffer by hand and applies it to a freshly made empty
 * directory. makeUnixSymlink asks Wine for Unix paths, runs ln -s, then polls until the link
 * appears. The public functions choose the order of these attempts and confirm each result through
 * the link's attributes.
 */
#include "directory_link.h"

#include "text.h"

#include <windows.h>
#include <winioctl.h>

#include <cstring>
#include <vector>

namespace {

// The layout FSCTL_SET_REPARSE_POINT expects for a mount point (junction).
struct MountPointHeader {
  DWORD reparseTag;
  WORD reparseDataLength;
  WORD reserved;
  WORD substituteNameOffset;
  WORD substituteNameLength;
  WORD printNameOffset;
  WORD printNameLength;
};

bool makeJunction(const std::wstring& link, const std::wstring& target) {
  // The junction needs a new empty directory to attach to; if the name already exists this fails
  // and nothing is touched.
  if (!CreateDirectoryW(link.c_str(), nullptr))
    return false;
  HANDLE handle = CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    RemoveDirectoryW(link.c_str());
    return false;
  }
  const std::wstring substitute = L"\\??\\" + target;
  const size_t names = (substitute.size() + 1 + target.size() + 1) * sizeof(wchar_t);
  std::vector<char> buffer(sizeof(MountPointHeader) + names);
  auto* header = reinterpret_cast<MountPointHeader*>(buffer.data());
  header->reparseTag = IO_REPARSE_TAG_MOUNT_POINT;
  // The 8 counts the four WORD offset and length fields after reserved; the length fields exclude
  // the NULs.
  header->reparseDataLength = static_cast<WORD>(8 + names);
  header->substituteNameLength = static_cast<WORD>(substitute.size() * sizeof(wchar_t));
  header->printNameOffset = static_cast<WORD>((substitute.size() + 1) * sizeof(wchar_t));
  header->printNameLength = static_cast<WORD>(target.size() * sizeof(wchar_t));
  char* pathBuffer = buffer.data() + sizeof(MountPointHeader);
  std::memcpy(pathBuffer, substitute.c_str(), (substitute.size() + 1) * sizeof(wchar_t));
  std::memcpy(pathBuffer + header->printNameOffset, target.c_str(),
              (target.size() + 1) * sizeof(wchar_t));
  DWORD returned = 0;
  const BOOL ok =
      DeviceIoControl(handle, FSCTL_SET_REPARSE_POINT, buffer.data(),
                      static_cast<DWORD>(buffer.size()), nullptr, 0, &returned, nullptr);
  CloseHandle(handle);
  // Removing the bare directory frees the name, so makeDirectoryLink can try the Unix way at the
  // same path.
  if (!ok)
    RemoveDirectoryW(link.c_str());
  return ok != FALSE;
}

// Wine runs Unix programs through CreateProcess; its own export maps paths.
bool makeUnixSymlink(const std::wstring& link, const std::wstring& target) {
  using UnixName = char*(CDECL*)(const wchar_t*);
  auto toUnix = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  // When kernel32 lacks this export, as outside Wine, the function gives up and the caller's other
  // way decides.
  if (!toUnix)
    return false;
  char* unixLink = toUnix(link.c_str());
  char* unixTarget = toUnix(target.c_str());
  if (!unixLink || !unixTarget)
    return false;
  std::wstring command = L"Z:\\bin\\ln -s \"" + e2e::utf8ToWide(unixTarget) + L"\" \"" +
                         e2e::utf8ToWide(unixLink) + L"\"";
  HeapFree(GetProcessHeap(), 0, unixLink);
  HeapFree(GetProcessHeap(), 0, unixTarget);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(L"Z:\\bin\\ln", &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process))
    return false;
  // A Unix child reports no exit code to Wine, nor real handles: what Wine
  // leaves in the thread handle may name another object of this process, so
  // nothing is closed without a process handle. Wait for the link instead.
  if (process.hProcess) {
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  // Polls up to 500 times at 10 ms, about five seconds, since the child's end cannot be waited on.
  for (int i = 0; i < 500; ++i) {
    if (GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES)
      return true;
    Sleep(10);
  }
  return false;
}

}  // namespace

bool makeDirectoryLink(const std::wstring& link, const std::wstring& target) {
  // The Unix link is tried only after the junction fails, and either counts only if the link then
  // shows the reparse point attribute.
  if (!makeJunction(link, target) && !makeUnixSymlink(link, target))
    return false;
  const DWORD attributes = GetFileAttributesW(link.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool makeFileLink(const std::wstring& link, const std::wstring& target) {
  // Here the order is reversed, Unix link first; success is judged only by the link's attributes
  // resolving.
  if (!makeUnixSymlink(link, target) && !CreateSymbolicLinkW(link.c_str(), target.c_str(), 0))
    return false;
  return GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool swapForDirectoryLink(const std::wstring& path, const std::wstring& target) {
  // If the move fails no link is made; if the link fails, the folder is left at <path>.moved.
  return MoveFileW(path.c_str(), (path + L".moved").c_str()) && makeDirectoryLink(path, target);
}
