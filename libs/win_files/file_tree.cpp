#include "file_tree.h"

#include "encoding.h"
#include "file_names.h"
#include "final_path.h"

#include <winternl.h>

#include <cstring>

POCO_IMPLEMENT_EXCEPTION(LinkRefusedException, Poco::FileException, "Link refused")

namespace {

// ntdll's calls for opening relative to a folder handle and renaming into one,
// looked up by name: the SDKs declare them differently, or not at all.
using NtCreateFileCall = LONG(NTAPI*)(HANDLE*,
                                      ACCESS_MASK,
                                      OBJECT_ATTRIBUTES*,
                                      IO_STATUS_BLOCK*,
                                      LARGE_INTEGER*,
                                      ULONG,
                                      ULONG,
                                      ULONG,
                                      ULONG,
                                      void*,
                                      ULONG);
using NtSetInformationFileCall = LONG(NTAPI*)(HANDLE, IO_STATUS_BLOCK*, void*, ULONG, ULONG);
using RtlNtStatusToDosErrorCall = ULONG(NTAPI*)(LONG);

constexpr ULONG kFileRenameInformation = 10;
// What a rename without replacing answers when the name is taken.
constexpr LONG kStatusObjectNameCollision = static_cast<LONG>(0xC0000035);

struct NtCalls {
  NtCreateFileCall createFile;
  NtSetInformationFileCall setInformationFile;
  RtlNtStatusToDosErrorCall statusToError;
};

template <typename Call>
Call ntdllCall(const char* name) {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(ntdll, name)));
}

const NtCalls& nt() {
  static const NtCalls calls = {ntdllCall<NtCreateFileCall>("NtCreateFile"),
                                ntdllCall<NtSetInformationFileCall>("NtSetInformationFile"),
                                ntdllCall<RtlNtStatusToDosErrorCall>("RtlNtStatusToDosError")};
  if (!calls.createFile || !calls.setInformationFile || !calls.statusToError)
    throw Poco::SystemException("ntdll lacks the file calls");
  return calls;
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr ACCESS_MASK kListAccess =
    FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
// No DELETE: that would fail on a folder that is some process's current
// directory, which the walk only adds to.
constexpr ACCESS_MASK kWalkAccess = kListAccess | FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY;
constexpr ACCESS_MASK kRemoveAccess = kListAccess | DELETE | FILE_WRITE_ATTRIBUTES;
// What FileBasicInfo may set.
constexpr DWORD kSettableAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                      FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                      FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_OFFLINE |
                                      FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The form the wide Win32 calls take: long absolute paths get the "\\?\"
// prefix so they are not cut at MAX_PATH.
std::wstring longPath(std::wstring path) {
  if (path.size() > MAX_PATH - 12) {
    if (path.size() > 2 && path[1] == L':')
      path.insert(0, L"\\\\?\\");
    else if (path.size() > 2 && path[0] == L'\\' && path[1] == L'\\')
      path.insert(2, L"?\\UNC\\");
  }
  return path;
}

// Poco's exceptions carry UTF-8.
[[noreturn]] void throwError(const std::string& what, const std::wstring& path, DWORD error) {
  const std::string detail = utf16ToUtf8(path) + " (error " + std::to_string(error) + ")";
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
    throw Poco::FileNotFoundException(what, detail);
  if (error == ERROR_DIR_NOT_EMPTY)
    throw Poco::DirectoryNotEmptyException(what, detail);
  if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION)
    throw Poco::FileAccessDeniedException(what, detail);
  throw Poco::FileException(what, detail);
}

[[noreturn]] void throwLastError(const std::string& what, const std::wstring& path) {
  throwError(what, path, GetLastError());
}

struct Opened {
  HANDLE handle = nullptr;  // null when the open failed
  DWORD error = 0;
  bool created = false;
};

// Opens `name` in `parent`, relative to the parent's handle. A link is opened
// as itself where the system can.
Opened openRelative(const HeldDirectory& parent,
                    const std::wstring& name,
                    ACCESS_MASK access,
                    ULONG disposition,
                    ULONG options) {
  UNICODE_STRING unicodeName;
  unicodeName.Buffer = const_cast<wchar_t*>(name.c_str());
  unicodeName.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
  unicodeName.MaximumLength = unicodeName.Length;
  OBJECT_ATTRIBUTES attributes;
  InitializeObjectAttributes(&attributes, &unicodeName, OBJ_CASE_INSENSITIVE, parent.handle.get(),
                             nullptr);
  IO_STATUS_BLOCK status = {};
  HANDLE handle = nullptr;
  const LONG result =
      nt().createFile(&handle, access | SYNCHRONIZE, &attributes, &status, nullptr,
                      FILE_ATTRIBUTE_NORMAL, kShareAll, disposition,
                      options | FILE_OPEN_REPARSE_POINT | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
  Opened opened;
  if (result < 0) {
    opened.error = nt().statusToError(result);
    return opened;
  }
  opened.handle = handle;
  opened.created = status.Information == FILE_CREATED;
  return opened;
}

struct EntryInfo {
  DWORD attributes = 0;
  FileId id;
};

bool queryInfo(HANDLE handle, EntryInfo& entry) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(handle, &info))
    return false;
  entry.attributes = info.dwFileAttributes;
  entry.id.volume = info.dwVolumeSerialNumber;
  entry.id.index = (ULONGLONG(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return true;
}

EntryInfo infoOf(HANDLE handle, const std::wstring& path) {
  EntryInfo entry;
  if (!queryInfo(handle, entry))
    throwLastError("cannot query", path);
  return entry;
}

enum class Standing { itself, link, elsewhere };

// What a handle opened by `name` in `parent` holds: the entry itself, a link
// opened as itself, or what a link leads to (Wine follows links even when
// told not to; the path it then reports is the target's).
Standing standingOf(HANDLE handle,
                    const EntryInfo& info,
                    const HeldDirectory& parent,
                    const std::wstring& name) {
  if (info.attributes & FILE_ATTRIBUTE_REPARSE_POINT)
    return Standing::link;
  return sameFileName(finalPathOf(handle), pathIn(parent.finalPath, name)) ? Standing::itself
                                                                           : Standing::elsewhere;
}

// Whether the path `directory` was opened by still leads to it, so that a
// rename or deletion the system does by name reaches what the handle holds.
bool stillInPlace(const HeldDirectory& directory) {
  HANDLE handle = CreateFileW(longPath(directory.finalPath).c_str(), FILE_READ_ATTRIBUTES,
                              kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    return false;
  const UniqueHandle owned(handle);
  EntryInfo info;
  return queryInfo(handle, info) && !(info.attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
         info.id == directory.id;
}

void requireInPlace(const HeldDirectory& directory) {
  if (!stillInPlace(directory))
    throw LinkRefusedException(utf16ToUtf8(directory.path));
}

// The parent still stands where it was opened, and the entry opened by `name`
// in it is that entry and no link. Returns its attributes.
DWORD requireItself(HANDLE handle, const HeldDirectory& parent, const std::wstring& name) {
  requireInPlace(parent);
  const std::wstring path = pathIn(parent.path, name);
  const EntryInfo info = infoOf(handle, path);
  if (standingOf(handle, info, parent, name) != Standing::itself)
    throw LinkRefusedException(utf16ToUtf8(path));
  return info.attributes;
}

// Holds the folder `name` that `opened` opened in `parent`.
HeldDirectory holdOpened(const HeldDirectory& parent,
                         const std::wstring& name,
                         const Opened& opened) {
  const std::wstring path = pathIn(parent.path, name);
  if (!opened.handle)
    throwError("cannot open directory", path, opened.error);
  HeldDirectory directory;
  directory.handle = shareHandle(opened.handle);
  directory.path = path;
  requireItself(opened.handle, parent, name);
  directory.finalPath = finalPathOf(opened.handle);
  directory.id = infoOf(opened.handle, path).id;
  return directory;
}

Opened openChildDirectory(const HeldDirectory& parent,
                          const std::wstring& name,
                          ULONG disposition) {
  return openRelative(parent, name, kWalkAccess, disposition, FILE_DIRECTORY_FILE);
}

// The NTSTATUS of the rename: negative when it failed.
LONG renameInto(HANDLE entry, const HeldDirectory& to, const std::wstring& name, bool replace) {
  // FILE_RENAME_INFORMATION, spelt out: the SDKs do not agree on its name.
  struct RenameInformation {
    BOOLEAN replaceIfExists;
    HANDLE rootDirectory;
    ULONG fileNameLength;
    WCHAR fileName[1];
  };
  std::vector<unsigned char> buffer(sizeof(RenameInformation) + name.size() * sizeof(wchar_t));
  auto* info = reinterpret_cast<RenameInformation*>(buffer.data());
  info->replaceIfExists = replace ? TRUE : FALSE;
  info->rootDirectory = to.handle.get();
  info->fileNameLength = static_cast<ULONG>(name.size() * sizeof(wchar_t));
  std::memcpy(info->fileName, name.data(), info->fileNameLength);
  IO_STATUS_BLOCK status = {};
  return nt().setInformationFile(entry, &status, info, static_cast<ULONG>(buffer.size()),
                                 kFileRenameInformation);
}

// The entry goes when its last handle closes.
bool markForDeletion(HANDLE entry) {
  FILE_DISPOSITION_INFO disposition = {TRUE};
  return SetFileInformationByHandle(entry, FileDispositionInfo, &disposition, sizeof disposition) !=
         FALSE;
}

bool setAttributes(HANDLE entry, DWORD attributes) {
  FILE_BASIC_INFO basic = {};  // times of zero stay as they are
  attributes &= kSettableAttributes;
  basic.FileAttributes = attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
  return SetFileInformationByHandle(entry, FileBasicInfo, &basic, sizeof basic) != FALSE;
}

// The read-only attribute refuses deletion, and the tree is to go entirely: it
// is cleared first, and put back when the deletion fails all the same. A link
// keeps its attributes.
void deleteOpened(HANDLE entry, DWORD attributes, bool isLink, const std::wstring& path) {
  const bool clearReadOnly = (attributes & FILE_ATTRIBUTE_READONLY) && !isLink;
  if (clearReadOnly && !setAttributes(entry, attributes & ~FILE_ATTRIBUTE_READONLY))
    throwLastError("cannot remove", path);
  if (markForDeletion(entry))
    return;
  const DWORD error = GetLastError();
  if (clearReadOnly)
    setAttributes(entry, attributes);
  throwError("cannot remove", path, error);
}

// Deleted files may linger until their last handle closes, keeping their
// folder from being empty for a while.
void deleteDirectoryOpened(HANDLE entry, DWORD attributes, const std::wstring& path) {
  DWORD delay = 10;
  for (int attempt = 1;; ++attempt, delay *= 2) {
    try {
      deleteOpened(entry, attributes, false, path);
      return;
    } catch (const Poco::DirectoryNotEmptyException&) {
      if (attempt == 8)
        throw;
      Sleep(delay);
    }
  }
}

// Removes the entry `name` of `parent` with everything below it; with
// `expected`, only while it is that object.
bool removeEntry(const HeldDirectory& parent, const std::wstring& name, const FileId* expected) {
  const std::wstring path = pathIn(parent.path, name);
  const Opened opened = openRelative(parent, name, kRemoveAccess, FILE_OPEN, 0);
  if (!opened.handle)
    throwError("cannot remove", path, opened.error);
  const SharedHandle handle = shareHandle(opened.handle);
  const EntryInfo info = infoOf(opened.handle, path);
  if (expected && !(info.id == *expected))
    return false;
  const Standing standing = standingOf(opened.handle, info, parent, name);
  // Wine would delete what the link leads to.
  if (standing == Standing::elsewhere)
    throw LinkRefusedException(utf16ToUtf8(path));
  requireInPlace(parent);
  if (standing == Standing::link || !(info.attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    deleteOpened(opened.handle, info.attributes, standing == Standing::link, path);
    return true;
  }
  HeldDirectory directory;
  directory.handle = handle;
  directory.path = path;
  directory.finalPath = finalPathOf(opened.handle);
  directory.id = info.id;
  for (const TreeEntry& child : listEntries(directory))
    removeEntry(directory, child.name, nullptr);
  requireInPlace(directory);
  deleteDirectoryOpened(opened.handle, info.attributes, path);
  return true;
}

}  // namespace

std::wstring pathIn(const std::wstring& parent, const std::wstring& name) {
  return !parent.empty() && parent.back() == L'\\' ? parent + name : parent + L"\\" + name;
}

HeldDirectory openDirectory(const std::wstring& path) {
  HANDLE handle = CreateFileW(longPath(path).c_str(), kWalkAccess, kShareAll, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    throwLastError("cannot open directory", path);
  HeldDirectory directory;
  directory.handle = shareHandle(handle);
  directory.path = path;
  directory.finalPath = finalPathOf(handle);
  if (directory.finalPath.empty())
    throwLastError("cannot tell where the directory is", path);
  directory.id = infoOf(handle, path).id;
  return directory;
}

HeldDirectory openSubdirectory(const HeldDirectory& parent, const std::wstring& name) {
  return holdOpened(parent, name, openChildDirectory(parent, name, FILE_OPEN));
}

HeldDirectory openOrCreateSubdirectory(const HeldDirectory& parent,
                                       const std::wstring& name,
                                       bool& created) {
  const Opened opened = openChildDirectory(parent, name, FILE_OPEN_IF);
  created = opened.created;
  return holdOpened(parent, name, opened);
}

bool createSubdirectory(const HeldDirectory& parent,
                        const std::wstring& name,
                        HeldDirectory& created) {
  // A folder, file or link of that name fails the creation before anything
  // is followed.
  const Opened opened = openChildDirectory(parent, name, FILE_CREATE);
  if (!opened.handle && (opened.error == ERROR_ALREADY_EXISTS || opened.error == ERROR_FILE_EXISTS))
    return false;
  created = holdOpened(parent, name, opened);
  return true;
}

std::vector<TreeEntry> listEntries(const HeldDirectory& directory) {
  std::vector<TreeEntry> entries;
  // 8-byte aligned, as the records are.
  std::vector<ULONGLONG> buffer(8 * 1024);
  FILE_INFO_BY_HANDLE_CLASS request = FileIdBothDirectoryRestartInfo;
  for (;;) {
    if (!GetFileInformationByHandleEx(directory.handle.get(), request, buffer.data(),
                                      static_cast<DWORD>(buffer.size() * sizeof(ULONGLONG)))) {
      if (GetLastError() == ERROR_NO_MORE_FILES)
        return entries;
      throwLastError("cannot list", directory.path);
    }
    request = FileIdBothDirectoryInfo;
    const unsigned char* record = reinterpret_cast<const unsigned char*>(buffer.data());
    for (;;) {
      const auto* found = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(record);
      const std::wstring name(found->FileName, found->FileNameLength / sizeof(wchar_t));
      if (name != L"." && name != L"..") {
        TreeEntry entry;
        entry.name = name;
        entry.isDirectory = (found->FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        entry.isLink = (found->FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        entries.push_back(std::move(entry));
      }
      if (found->NextEntryOffset == 0)
        break;
      record += found->NextEntryOffset;
    }
  }
}

bool entryExists(const HeldDirectory& directory, const std::wstring& name) {
  const Opened opened = openRelative(directory, name, FILE_READ_ATTRIBUTES, FILE_OPEN, 0);
  if (opened.handle) {
    CloseHandle(opened.handle);
    return true;
  }
  return opened.error != ERROR_FILE_NOT_FOUND && opened.error != ERROR_PATH_NOT_FOUND;
}

bool moveEntry(const HeldDirectory& from,
               const std::wstring& name,
               const HeldDirectory& to,
               const std::wstring& toName) {
  try {
    const Opened source = openRelative(from, name, DELETE | FILE_READ_ATTRIBUTES, FILE_OPEN, 0);
    if (!source.handle)
      return false;
    const UniqueHandle sourceHandle(source.handle);
    requireItself(source.handle, from, name);
    requireInPlace(to);
    // The usual case in one step: nothing at `toName` yet. Any other failure
    // than a name taken leaves the file there alone.
    const LONG firstTry = renameInto(source.handle, to, toName, false);
    if (firstTry >= 0)
      return true;
    if (firstTry != kStatusObjectNameCollision)
      return false;
    // Only a writable file is replaced (Windows refuses a read-only one, Wine
    // would not), never a folder or a link. The replacing rename fails while
    // anybody holds the file, and then nothing has changed.
    {
      const Opened existing = openRelative(to, toName, FILE_READ_ATTRIBUTES, FILE_OPEN, 0);
      if (existing.handle) {
        const UniqueHandle existingHandle(existing.handle);
        const DWORD attributes = requireItself(existing.handle, to, toName);
        if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
          return false;
      }
    }
    return renameInto(source.handle, to, toName, true) >= 0;
  } catch (const LinkRefusedException&) {
    throw;
  } catch (...) {
    return false;
  }
}

void removeTree(const HeldDirectory& parent, const std::wstring& name) {
  removeEntry(parent, name, nullptr);
}

bool removeTreeIfSame(const HeldDirectory& parent, const std::wstring& name, const FileId& id) {
  return removeEntry(parent, name, &id);
}
