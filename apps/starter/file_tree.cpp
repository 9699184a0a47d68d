/*
 * Lists and deletes directory trees through the wide Win32 calls, taking UTF-8 paths and turning
 * each into its wide form first. removeTree reads the root's attributes, then removeBelow walks
 * the tree depth-first through listEntries and deletes each entry with removeEntry, its directory
 * last. Every failure becomes a Poco file exception chosen by the system error code, which
 * removeBelow catches to retry a directory that is not yet empty.
 */
#include "file_tree.h"

#include "encoding.h"

#include <Poco/Exception.h>

#include <windows.h>

namespace {

// The form Poco hands to the wide Win32 calls: long absolute paths get the
// "\\?\" prefix so they are not cut at MAX_PATH.
std::wstring toWidePath(const std::string& path) {
  std::wstring wide = utf8ToUtf16(path);
  // The prefix is added only beyond MAX_PATH - 12 (248) characters, so a 300-character "C:\..."
  // path becomes "\\?\C:\...", while a relative path of any length keeps its form.
  if (wide.size() > MAX_PATH - 12) {
    if (wide.size() > 2 && wide[1] == L':')
      wide.insert(0, L"\\\\?\\");
    else if (wide.size() > 2 && wide[0] == L'\\' && wide[1] == L'\\')
      wide.insert(2, L"?\\UNC\\");
  }
  return wide;
}

[[noreturn]] void throwLastError(const std::string& what, const std::string& path) {
  const DWORD error = GetLastError();
  const std::string detail = path + " (error " + std::to_string(error) + ")";
  // Error codes map to exception types here; removeBelow depends on ERROR_DIR_NOT_EMPTY becoming
  // DirectoryNotEmptyException.
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
    throw Poco::FileNotFoundException(what, detail);
  if (error == ERROR_DIR_NOT_EMPTY)
    throw Poco::DirectoryNotEmptyException(what, detail);
  if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION)
    throw Poco::FileAccessDeniedException(what, detail);
  throw Poco::FileException(what, detail);
}

bool deleteEntry(const TreeEntry& entry, const std::wstring& wide) {
  return (entry.isDirectory ? RemoveDirectoryW(wide.c_str()) : DeleteFileW(wide.c_str())) != 0;
}

// The read-only attribute refuses deletion, and the tree is to go entirely: it
// is cleared first, and put back when the deletion fails all the same. A link
// keeps its attributes: changing them could reach through to its target.
void removeEntry(const TreeEntry& entry) {
  const std::wstring wide = toWidePath(entry.path);
  // A link is deleted as itself, never through its target, and a writable entry needs no attribute
  // change.
  if (!entry.isReadOnly || entry.isLink) {
    if (!deleteEntry(entry, wide))
      throwLastError("cannot remove", entry.path);
    return;
  }
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES ||
      !SetFileAttributesW(wide.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY))
    throwLastError("cannot remove", entry.path);
  if (!deleteEntry(entry, wide)) {
    // The error is saved before SetFileAttributesW can overwrite it, so the exception reports why
    // the deletion failed rather than how the restore went.
    const DWORD error = GetLastError();
    SetFileAttributesW(wide.c_str(), attributes);
    SetLastError(error);
    throwLastError("cannot remove", entry.path);
  }
}

void removeBelow(const TreeEntry& directory) {
  // Only real directories are descended into; a link to a directory is deleted as a single entry,
  // so nothing outside the tree is reached.
  for (const TreeEntry& child : listEntries(directory.path)) {
    if (child.isDirectory && !child.isLink)
      removeBelow(child);
    else
      removeEntry(child);
  }
  // Deleted files may linger until their last handle closes; retry a while.
  DWORD delay = 10;
  // Pauses of 10, 20, 40, 80, 160, 320 and 640 ms, 1270 ms in all, come between eight tries; the
  // eighth failure is rethrown, and any other exception is rethrown at once.
  for (int attempt = 1;; ++attempt, delay *= 2) {
    try {
      removeEntry(directory);
      return;
    } catch (const Poco::DirectoryNotEmptyException&) {
      if (attempt == 8)
        throw;
      Sleep(delay);
    }
  }
}

}  // namespace

std::vector<TreeEntry> listEntries(const std::string& directory) {
  std::string prefix = directory;
  // An empty directory gives the prefix "", so the search pattern "*" lists the current directory.
  if (!prefix.empty() && prefix.back() != '\\' && prefix.back() != '/')
    prefix += '\\';
  WIN32_FIND_DATAW found = {};
  HANDLE search = FindFirstFileW(toWidePath(prefix + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE)
    throwLastError("cannot list", directory);
  std::vector<TreeEntry> entries;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..")
      continue;
    TreeEntry entry;
    entry.path = prefix + utf16ToUtf8(name);
    entry.isDirectory = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    entry.isLink = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    entry.isReadOnly = (found.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    entries.push_back(std::move(entry));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return entries;
}

bool isLinkOrJunction(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(toWidePath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

void removeTree(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(toWidePath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES)
    throwLastError("cannot remove", path);
  TreeEntry root;
  root.path = path;
  // Trailing separators go, but never below three characters, so "D:\a\b\\" becomes "D:\a\b" while
  // "C:\" stays whole.
  while (!root.path.empty() && (root.path.back() == '\\' || root.path.back() == '/') &&
         root.path.size() > 3)
    root.path.pop_back();
  root.isDirectory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  root.isLink = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  root.isReadOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  if (root.isDirectory && !root.isLink)
    removeBelow(root);
  else
    removeEntry(root);
}
