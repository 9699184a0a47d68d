// Folders worked on through open handles, never through a link. Each folder is
// opened as itself: a symbolic link or junction is refused, also one put in a
// folder's place after the folder was listed. What lies in a folder is opened
// relative to its handle. Where the system renames or deletes by name all the
// same (Wine keeps the path a handle was opened by), the folder is checked to
// still stand at that path, as the same folder, before anything in it is
// moved or deleted. Names and paths are UTF-16, as the system takes them;
// the messages of the exceptions thrown are UTF-8, as Poco's are.
#pragma once

#include "owned_handle.h"

#include <Poco/Exception.h>

#include <windows.h>

#include <string>
#include <vector>

// A symbolic link or junction met where a file or folder of the tree was
// expected, or a folder that no longer stands where it was opened; the
// message is its path.
POCO_DECLARE_EXCEPTION(, LinkRefusedException, Poco::FileException)

// Which file-system object a name stands for: the same id is the same object.
struct FileId {
  DWORD volume = 0;
  ULONGLONG index = 0;
  bool operator==(const FileId& other) const {
    return volume == other.volume && index == other.index;
  }
};

// An open folder.
struct HeldDirectory {
  SharedHandle handle;     // closed with the last copy
  std::wstring path;       // as the caller named it: for messages
  std::wstring finalPath;  // where the system put it when it was opened
  FileId id;
};

struct TreeEntry {
  std::wstring name;
  bool isDirectory = false;
  bool isLink = false;  // a reparse point: symbolic link or junction
};

// Opens the folder at `path`, the root of the work. The folders on
// the way to it are the caller's choice; the folder itself must not be a
// link. Throws a Poco::FileException when it cannot be opened.
HeldDirectory openDirectory(const std::wstring& path);

// Opens the folder `name` in `parent`, to list it and add to it. Throws LinkRefusedException for a
// link, a Poco::FileException when it cannot be opened (missing, a file).
HeldDirectory openSubdirectory(const HeldDirectory& parent, const std::wstring& name);

// The same, creating the folder when the name is free; `created` tells which.
HeldDirectory openOrCreateSubdirectory(const HeldDirectory& parent,
                                       const std::wstring& name,
                                       bool& created);

// Creates the folder `name` in `parent` and opens it; false, with nothing
// created, when the name is taken by a folder, file or link.
bool createSubdirectory(const HeldDirectory& parent,
                        const std::wstring& name,
                        HeldDirectory& created);

// `name` in the folder `parent` names, as the folder's path and messages
// spell it: "X:\App\" or "X:\App" with "delayup" gives "X:\App\delayup".
std::wstring pathIn(const std::wstring& parent, const std::wstring& name);

// The entries of `directory` in the file system's enumeration order, without
// "." and "..". Throws a Poco::FileException when it cannot be listed.
std::vector<TreeEntry> listEntries(const HeldDirectory& directory);

// True when `directory` holds an entry `name`, of whatever kind.
bool entryExists(const HeldDirectory& directory, const std::wstring& name);

// Moves the entry `name` of `from` to `toName` in `to`, replacing a regular
// file there. False when it is not moved: `from` has no such entry, the entry
// or the file in the way is held open or read-only, a folder is in the way.
// Throws LinkRefusedException when the entry or the file in the way is a
// link, or a folder moved away; nothing else.
bool moveEntry(const HeldDirectory& from,
               const std::wstring& name,
               const HeldDirectory& to,
               const std::wstring& toName);

// Removes the entry `name` of `parent` with everything below it, read-only
// files and folders included. A link in the tree is removed as itself where
// the system can open it as itself, and otherwise left: its target is never
// touched. Throws a Poco exception for the first removal that fails.
void removeTree(const HeldDirectory& parent, const std::wstring& name);

// The same, only while the entry is the object `id`; false when it is
// another one (or none).
bool removeTreeIfSame(const HeldDirectory& parent, const std::wstring& name, const FileId& id);
