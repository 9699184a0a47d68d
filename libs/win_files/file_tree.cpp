#include "file_tree.h"

#include "encoding.h"
#include "file_names.h"
#include "final_path.h"
#include "link_opening.h"

#include <winternl.h>

#include <cstring>

POCO_IMPLEMENT_EXCEPTION(LinkRefusedException, Poco::FileException, "Link refused")
POCO_IMPLEMENT_EXCEPTION(EntryHeldException, Poco::FileAccessDeniedException, "Entry held")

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
using NtQueryInformationFileCall = LONG(NTAPI*)(HANDLE, IO_STATUS_BLOCK*, void*, ULONG, ULONG);
using RtlNtStatusToDosErrorCall = ULONG(NTAPI*)(LONG);

constexpr ULONG kFileInternalInformation = 6;
constexpr ULONG kFileRenameInformation = 10;
// What the walk reports when an entry it refused is in the way.
constexpr LONG kStatusAccessDenied = static_cast<LONG>(0xC0000022);
// What it reports when the system could not say what an entry is.
constexpr LONG kStatusUnsuccessful = static_cast<LONG>(0xC0000001);

struct NtCalls {
  NtCreateFileCall createFile;
  NtSetInformationFileCall setInformationFile;
  NtQueryInformationFileCall queryInformationFile;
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
                                ntdllCall<NtQueryInformationFileCall>("NtQueryInformationFile"),
                                ntdllCall<RtlNtStatusToDosErrorCall>("RtlNtStatusToDosError")};
  if (!calls.createFile || !calls.setInformationFile || !calls.queryInformationFile ||
      !calls.statusToError)
    throw Poco::SystemException("ntdll lacks the file calls");
  return calls;
}

// How long a removal without a budget of its caller's waits for a folder
// whose deleted files linger: 10 ms, doubling, eight tries.
constexpr unsigned long kOwnFolderWaitMs = 1270;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// A folder held so: nobody may open it to rename or delete it meanwhile, and
// the open fails while somebody has it open so.
constexpr DWORD kShareHeld = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr ACCESS_MASK kListAccess =
    FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
constexpr ACCESS_MASK kReadFolderAccess = kListAccess | READ_CONTROL;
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

// Whether a refusal comes from another program holding the entry for a
// moment: a sharing violation, or access denied where the entry is not
// read-only.
bool heldByAnother(DWORD error, bool readOnly) {
  return error == ERROR_SHARING_VIOLATION || (error == ERROR_ACCESS_DENIED && !readOnly);
}

// A removal refused: EntryHeldException when another program holds the
// entry.
[[noreturn]] void throwRemovalError(const std::wstring& path, DWORD error, bool readOnly) {
  if (heldByAnother(error, readOnly))
    throw EntryHeldException("cannot remove",
                             utf16ToUtf8(path) + " (error " + std::to_string(error) + ")");
  throwError("cannot remove", path, error);
}

struct Opened {
  HANDLE handle = nullptr;  // null when the open failed
  LONG status = 0;          // the NTSTATUS
  DWORD error = 0;          // the same as a Win32 error
  bool created = false;
};

// Opens `name` in `parent`, relative to the parent's handle. A link is opened
// as itself where the system can.
Opened openRelative(const HeldDirectory& parent,
                    const std::wstring& name,
                    ACCESS_MASK access,
                    ULONG disposition,
                    ULONG options,
                    DWORD share = kShareAll) {
  UNICODE_STRING unicodeName;
  unicodeName.Buffer = const_cast<wchar_t*>(name.c_str());
  unicodeName.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
  unicodeName.MaximumLength = unicodeName.Length;
  OBJECT_ATTRIBUTES attributes;
  InitializeObjectAttributes(&attributes, &unicodeName, OBJ_CASE_INSENSITIVE, parent.handle.get(),
                             nullptr);
  // A named pipe in the entry's place learns who opens it, and no more.
  SECURITY_QUALITY_OF_SERVICE quality = {sizeof quality, SecurityIdentification,
                                         SECURITY_STATIC_TRACKING, FALSE};
  attributes.SecurityQualityOfService = &quality;
  IO_STATUS_BLOCK status = {};
  HANDLE handle = nullptr;
  const LONG result = nt().createFile(
      &handle, access | SYNCHRONIZE, &attributes, &status, nullptr, FILE_ATTRIBUTE_NORMAL, share,
      disposition, options | FILE_OPEN_REPARSE_POINT | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
  Opened opened;
  opened.status = result;
  if (result < 0) {
    opened.error = nt().statusToError(result);
    return opened;
  }
  opened.handle = handle;
  opened.created = status.Information == FILE_CREATED;
  return opened;
}

// The volume serial number: Wine asks its mount manager for it, which costs
// as much as a rename, so it is asked once per root and inherited below.
FileId rootIdOf(HANDLE handle, const std::wstring& path) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(handle, &info))
    throwLastError("cannot query", path);
  FileId id;
  id.volume = info.dwVolumeSerialNumber;
  id.index = (ULONGLONG(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return id;
}

// The id of an entry of `parent`: a folder's entries lie on its volume (a
// volume mounted in it is a reparse point, refused before it is used).
FileId childIdOf(HANDLE handle, const HeldDirectory& parent, const std::wstring& path) {
  LARGE_INTEGER index = {};
  IO_STATUS_BLOCK status = {};
  const LONG result =
      nt().queryInformationFile(handle, &status, &index, sizeof index, kFileInternalInformation);
  if (result < 0)
    throwError("cannot query", path, nt().statusToError(result));
  FileId id;
  id.volume = parent.id.volume;
  id.index = static_cast<ULONGLONG>(index.QuadPart);
  return id;
}

DWORD attributesOf(HANDLE handle, const std::wstring& path) {
  FILE_ATTRIBUTE_TAG_INFO info;
  if (!GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &info, sizeof info))
    throwLastError("cannot query", path);
  return info.FileAttributes;
}

enum class Standing { itself, link, elsewhere };

// Whether the final path of the handle opened by `name` in `parent` is the
// entry's own: a link followed has its target's.
bool finalPathIsOwn(HANDLE handle, const HeldDirectory& parent, const std::wstring& name) {
  return sameFileName(finalPathOf(handle), pathIn(parent.finalPath, name));
}

// What a handle opened by `name` in `parent` holds: the entry itself, a link
// opened as itself (Windows shows its reparse attribute), or what a link
// leads to (Wine follows links even when told not to, also a link to a file,
// which it shows with its target's attributes and id: only the final path,
// the target's, tells).
Standing standingOf(HANDLE handle,
                    DWORD attributes,
                    const HeldDirectory& parent,
                    const std::wstring& name) {
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
    return Standing::link;
  return finalPathIsOwn(handle, parent, name) ? Standing::itself : Standing::elsewhere;
}

// The entry opened by `name` in the held `parent` is that entry and no link.
// Returns its attributes.
DWORD requireItself(HANDLE handle, const HeldDirectory& parent, const std::wstring& name) {
  const std::wstring path = pathIn(parent.path, name);
  const DWORD attributes = attributesOf(handle, path);
  if (standingOf(handle, attributes, parent, name) != Standing::itself)
    throw LinkRefusedException(utf16ToUtf8(path));
  return attributes;
}

// The same proof for an entry that is only to be moved. Where links are
// followed when opened (Wine), the final path alone tells, and the attributes,
// which would show the target's, are not asked for: the first call that needs
// them makes Wine fetch the handle's file descriptor from its server, the
// dearest part of a move. Elsewhere both checks run, as everywhere else.
void requireItselfToMove(HANDLE handle, const HeldDirectory& parent, const std::wstring& name) {
  if (linkOpening() == LinkOpening::asItself) {
    requireItself(handle, parent, name);
    return;
  }
  if (!finalPathIsOwn(handle, parent, name))
    throw LinkRefusedException(utf16ToUtf8(pathIn(parent.path, name)));
}

// Whether a file system gave the entry an ID of its own: some leave it zero
// or all ones.
bool isUsableId(ULONGLONG index) {
  return index != 0 && index != ~0ULL;
}

// Whether the handle opened by a name holds the folder `knownIndex` names, as
// itself: the folder a listing showed as a folder and no link, or the one
// proven before under that ID. Both Windows and Wine list a link to a folder
// as a link, and on Windows a link opened as itself has an ID of its own, so
// no final path is needed. A file gets no such proof: Wine lists a link to a
// file as the file it leads to, with that file's ID.
bool isKnownFolder(const FileId& id, DWORD attributes, ULONGLONG knownIndex) {
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
         isUsableId(knownIndex) && id.index == knownIndex;
}

// Holds the folder `name` that `opened` opened in `parent`; `listedIndex` is
// its ID as a listing of `parent` showed it, zero when none did.
HeldDirectory holdOpened(const HeldDirectory& parent,
                         const std::wstring& name,
                         const Opened& opened,
                         ULONGLONG listedIndex = 0) {
  const std::wstring path = pathIn(parent.path, name);
  if (!opened.handle)
    throwError("cannot open directory", path, opened.error);
  HeldDirectory directory;
  directory.handle = shareHandle(opened.handle);
  directory.path = path;
  directory.id = childIdOf(opened.handle, parent, path);
  // A folder just created is new in a held folder: nothing to prove.
  if (!opened.created) {
    const DWORD attributes = attributesOf(opened.handle, path);
    if (!isKnownFolder(directory.id, attributes, listedIndex) &&
        standingOf(opened.handle, attributes, parent, name) != Standing::itself)
      throw LinkRefusedException(utf16ToUtf8(path));
  }
  directory.finalPath = pathIn(parent.finalPath, name);
  return directory;
}

Opened openChildDirectory(const HeldDirectory& parent,
                          const std::wstring& name,
                          ULONG disposition,
                          ACCESS_MASK access = kWalkAccess) {
  return openRelative(parent, name, access, disposition, FILE_DIRECTORY_FILE, kShareHeld);
}

HeldDirectory openRootDirectory(const std::wstring& path, ACCESS_MASK access) {
  HANDLE handle = CreateFileW(longPath(path).c_str(), access, kShareHeld, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    throwLastError("cannot open directory", path);
  HeldDirectory directory;
  directory.handle = shareHandle(handle);
  directory.path = path;
  directory.finalPath = finalPathOf(handle);
  if (directory.finalPath.empty())
    throwLastError("cannot tell where the directory is", path);
  directory.id = rootIdOf(handle, path);
  return directory;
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
  // A link keeps its read-only attribute, which then refuses the deletion.
  throwRemovalError(path, error, (attributes & FILE_ATTRIBUTE_READONLY) && !clearReadOnly);
}

// Deleted files may linger until their last handle closes, keeping their
// folder from being empty for a while. The pauses come out of `budget` when
// one is given.
void deleteDirectoryOpened(HANDLE entry,
                           DWORD attributes,
                           const std::wstring& path,
                           WaitBudget* budget) {
  WaitBudget ownBudget{kOwnFolderWaitMs};
  WaitBudget& waits = budget ? *budget : ownBudget;
  for (unsigned long delay = 10;; delay *= 2) {
    try {
      deleteOpened(entry, attributes, false, path);
      return;
    } catch (const Poco::DirectoryNotEmptyException&) {
      if (!waitFromBudget(waits, delay))
        throw;
    }
  }
}

bool isKnownFile(const TreeEntry& entry, const KnownFiles& known) {
  return !entry.isDirectory && !entry.isLink && entry.index != 0 && known.count(entry.index) != 0;
}

// Whether the entry `name` of `parent` is read-only, or a folder; false when
// that cannot be told. Attributes can be read while others hold it.
bool isReadOnlyOrFolder(const HeldDirectory& parent, const std::wstring& name) {
  const Opened opened = openRelative(parent, name, FILE_READ_ATTRIBUTES, FILE_OPEN, 0);
  if (!opened.handle)
    return false;
  const UniqueHandle handle(opened.handle);
  FILE_ATTRIBUTE_TAG_INFO info;
  return GetFileInformationByHandleEx(opened.handle, FileAttributeTagInfo, &info, sizeof info) &&
         (info.FileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY));
}

// Deletes a file of the held `directory` that this program put there, as the
// file system deletes it: false when it will not (read-only, held), and then
// it is still there.
bool deleteKnownFile(const HeldDirectory& directory, const std::wstring& name) {
  const Opened opened = openRelative(directory, name, DELETE, FILE_OPEN,
                                     FILE_NON_DIRECTORY_FILE | FILE_DELETE_ON_CLOSE);
  if (!opened.handle)
    return false;
  CloseHandle(opened.handle);
  return true;
}

// Removes the entry `name` of `parent` with everything below it; with
// `expected`, only while it is that object. A folder is held while it is
// emptied, so that what it holds is deleted where it was listed. A file of
// `known` goes without a second proof; so does a folder that is the one
// `expected` or `listedIndex` (its ID in the listing of `parent`) names.
bool removeEntry(const HeldDirectory& parent,
                 const std::wstring& name,
                 const FileId* expected,
                 const KnownFiles& known,
                 WaitBudget* budget,
                 ULONGLONG listedIndex = 0) {
  const std::wstring path = pathIn(parent.path, name);
  const Opened opened = openRelative(parent, name, kRemoveAccess, FILE_OPEN, 0, kShareHeld);
  if (!opened.handle)
    throwRemovalError(path, opened.error, false);
  const SharedHandle handle = shareHandle(opened.handle);
  FileId id;
  if (expected || listedIndex) {
    id = childIdOf(opened.handle, parent, path);
    if (expected && (id.index == 0 || !(id == *expected)))
      return false;
  }
  const DWORD attributes = attributesOf(opened.handle, path);
  const Standing standing = isKnownFolder(id, attributes, expected ? expected->index : listedIndex)
                                ? Standing::itself
                                : standingOf(opened.handle, attributes, parent, name);
  // Wine would delete what the link leads to.
  if (standing == Standing::elsewhere)
    throw LinkRefusedException(utf16ToUtf8(path));
  if (standing == Standing::link || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    deleteOpened(opened.handle, attributes, standing == Standing::link, path);
    return true;
  }
  HeldDirectory directory;
  directory.handle = handle;
  directory.path = path;
  directory.finalPath = pathIn(parent.finalPath, name);
  directory.id = parent.id;  // only the volume is used below
  for (const TreeEntry& child : listEntries(directory)) {
    if (!(isKnownFile(child, known) && deleteKnownFile(directory, child.name)))
      removeEntry(directory, child.name, nullptr, known, budget,
                  child.isDirectory && !child.isLink ? child.index : 0);
  }
  deleteDirectoryOpened(opened.handle, attributes, path, budget);
  return true;
}

// Opens the entry `name` of `from` for a move and proves it; its id only when
// `id` asks for it.
LONG openToMove(const HeldDirectory& from,
                const std::wstring& name,
                MovableEntry& entry,
                EntryId id) {
  const Opened source = openRelative(from, name, DELETE | FILE_READ_ATTRIBUTES, FILE_OPEN, 0);
  if (!source.handle)
    return source.status;
  entry.handle = shareHandle(source.handle);
  if (id == EntryId::notWanted) {
    requireItselfToMove(source.handle, from, name);
    return source.status;
  }
  requireItself(source.handle, from, name);
  entry.id = childIdOf(source.handle, from, pathIn(from.path, name));
  return source.status;
}

// Renames `entry` to `toName` in `to`, replacing a regular file there. Only a
// writable file is replaced (Windows refuses a read-only one, Wine would not),
// never a folder or a link. The replacing rename fails while anybody holds
// the file, and then nothing has changed.
LONG renameReplacing(const MovableEntry& entry,
                     const HeldDirectory& to,
                     const std::wstring& toName) {
  const LONG firstTry = renameInto(entry.handle.get(), to, toName, false);
  if (firstTry != kNameTakenStatus)
    return firstTry;
  const Opened existing = openRelative(to, toName, FILE_READ_ATTRIBUTES, FILE_OPEN, 0);
  if (existing.handle) {
    const SharedHandle existingHandle = shareHandle(existing.handle);
    const DWORD attributes = requireItself(existing.handle, to, toName);
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
      return kStatusAccessDenied;
  }
  return renameInto(entry.handle.get(), to, toName, true);
}

// Runs a step of a move: a link refused leaves it as the exception; any other
// failure is a status.
template <typename Step>
LONG moveStep(Step step) {
  try {
    return step();
  } catch (const LinkRefusedException&) {
    throw;
  } catch (...) {
    return kStatusUnsuccessful;
  }
}

}  // namespace

std::wstring pathIn(const std::wstring& parent, const std::wstring& name) {
  return !parent.empty() && parent.back() == L'\\' ? parent + name : parent + L"\\" + name;
}

HeldDirectory openDirectory(const std::wstring& path) {
  return openRootDirectory(path, kWalkAccess);
}

HeldDirectory openDirectoryToRead(const std::wstring& path) {
  return openRootDirectory(path, kReadFolderAccess);
}

bool standsWhereOpened(const HeldDirectory& directory) {
  HANDLE handle = CreateFileW(longPath(directory.finalPath).c_str(), FILE_READ_ATTRIBUTES,
                              kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    return false;
  const UniqueHandle owned = ownHandle(handle);
  try {
    return !(attributesOf(handle, directory.path) & FILE_ATTRIBUTE_REPARSE_POINT) &&
           rootIdOf(handle, directory.path) == directory.id;
  } catch (const Poco::Exception&) {
    return false;
  }
}

HeldDirectory openSubdirectory(const HeldDirectory& parent, const std::wstring& name) {
  return holdOpened(parent, name, openChildDirectory(parent, name, FILE_OPEN));
}

HeldDirectory openSubdirectory(const HeldDirectory& parent, const TreeEntry& listed) {
  if (listed.isLink)
    throw LinkRefusedException(utf16ToUtf8(pathIn(parent.path, listed.name)));
  return holdOpened(parent, listed.name, openChildDirectory(parent, listed.name, FILE_OPEN),
                    listed.isDirectory ? listed.index : 0);
}

HeldDirectory openSubdirectoryToRead(const HeldDirectory& parent, const std::wstring& name) {
  return holdOpened(parent, name, openChildDirectory(parent, name, FILE_OPEN, kReadFolderAccess));
}

UniqueHandle openFileToRead(const HeldDirectory& parent, const std::wstring& name) {
  const std::wstring path = pathIn(parent.path, name);
  const Opened opened =
      openRelative(parent, name, GENERIC_READ, FILE_OPEN,
                   FILE_NON_DIRECTORY_FILE | FILE_SEQUENTIAL_ONLY, FILE_SHARE_READ);
  if (!opened.handle)
    throwError("cannot open", path, opened.error);
  UniqueHandle file = ownHandle(opened.handle);
  requireItself(opened.handle, parent, name);
  return file;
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
        entry.index = static_cast<ULONGLONG>(found->FileId.QuadPart);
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

LONG openMovableEntry(const HeldDirectory& from,
                      const std::wstring& name,
                      MovableEntry& entry,
                      EntryId id) {
  return moveStep([&] { return openToMove(from, name, entry, id); });
}

LONG renameEntry(const MovableEntry& entry, const HeldDirectory& to, const std::wstring& toName) {
  return renameInto(entry.handle.get(), to, toName, false);
}

LONG moveEntryReplacing(const HeldDirectory& from,
                        const std::wstring& name,
                        const HeldDirectory& to,
                        const std::wstring& toName) {
  return moveStep([&] {
    MovableEntry entry;
    const LONG opened = openToMove(from, name, entry, EntryId::notWanted);
    return opened < 0 ? opened : renameReplacing(entry, to, toName);
  });
}

bool moveEntry(const HeldDirectory& from,
               const std::wstring& name,
               const HeldDirectory& to,
               const std::wstring& toName) {
  return moveEntryReplacing(from, name, to, toName) >= 0;
}

bool moveHeldByAnother(LONG status,
                       const HeldDirectory& from,
                       const std::wstring& name,
                       const HeldDirectory& to,
                       const std::wstring& toName) {
  if (status >= 0)
    return false;
  const DWORD error = nt().statusToError(status);
  if (error == ERROR_SHARING_VIOLATION)
    return true;
  // A read-only entry, or a read-only file or folder in the way, refuses for
  // good.
  return error == ERROR_ACCESS_DENIED && !isReadOnlyOrFolder(from, name) &&
         !isReadOnlyOrFolder(to, toName);
}

void removeTree(const HeldDirectory& parent, const std::wstring& name, WaitBudget* budget) {
  removeEntry(parent, name, nullptr, KnownFiles(), budget);
}

bool removeTreeIfSame(const HeldDirectory& parent,
                      const std::wstring& name,
                      const FileId& id,
                      const KnownFiles& known,
                      WaitBudget* budget) {
  return removeEntry(parent, name, &id, known, budget);
}

bool removeFile(const HeldDirectory& parent, const std::wstring& name) {
  const std::wstring path = pathIn(parent.path, name);
  const Opened opened = openRelative(parent, name, kRemoveAccess, FILE_OPEN, 0);
  if (!opened.handle) {
    if (opened.error == ERROR_FILE_NOT_FOUND || opened.error == ERROR_PATH_NOT_FOUND)
      return false;
    throwError("cannot remove", path, opened.error);
  }
  const UniqueHandle handle(opened.handle);
  const DWORD attributes = attributesOf(opened.handle, path);
  // A link is not followed: Wine would delete what it leads to.
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) ||
      standingOf(opened.handle, attributes, parent, name) != Standing::itself)
    return false;
  deleteOpened(opened.handle, attributes, false, path);
  return true;
}
