// Folders worked on through open handles, never through a link. What lies in
// a folder is opened relative to its handle and proven once, when it is
// opened, to be the entry itself: a link opened as itself shows its reparse
// attribute (Windows), and a link followed shows a final path elsewhere (Wine
// follows links even when told not to). A folder that a listing showed, or
// that was proven before, is proven by its ID instead: both list a link to a
// folder as a link. Every folder is held open without
// sharing deletion, so no process can rename it away or delete it while it
// is held: a move or deletion by the path it was opened by (Wine's way) still
// reaches it. Names and paths are UTF-16, as the system takes them; the
// messages of the exceptions thrown are UTF-8, as Poco's are.
#pragma once

#include "owned_handle.h"
#include "wait_budget.h"

#include <Poco/Exception.h>

#include <windows.h>

#include <string>
#include <unordered_set>
#include <vector>

// A symbolic link or junction met where a file or folder of the tree was
// expected, or a folder that no longer stands where it was opened; the
// message is its path.
POCO_DECLARE_EXCEPTION(, LinkRefusedException, Poco::FileException)

// A removal the system refused because another program has the entry open:
// a sharing violation, or access denied on an entry that is not read-only.
// It may pass in a moment.
POCO_DECLARE_EXCEPTION(, EntryHeldException, Poco::FileAccessDeniedException)

// Which file-system object a name stands for: the same id is the same object.
struct FileId {
  DWORD volume = 0;
  ULONGLONG index = 0;
  bool operator==(const FileId& other) const {
    return volume == other.volume && index == other.index;
  }
};

// An open folder, held so that it can be neither renamed nor deleted.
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
  ULONGLONG index = 0;  // FileId::index, as listed
};

// Files this program moved into a tree itself, each proven when it was
// opened to be moved, by their ids (FileId::index; the tree lies on one
// volume). A removal of the tree deletes a file listed with such an id as it
// is, without proving it again: Windows deletes a link opened as itself, and
// Wine, which lists a link with the id of the file it leads to, would delete
// that file, which is this program's own.
using KnownFiles = std::unordered_set<ULONGLONG>;

// Opens the folder at `path`, the root of the work. The folders on the way
// to it are the caller's choice. Throws a Poco::FileException when it cannot
// be opened, also when another process holds it open to delete or rename it.
HeldDirectory openDirectory(const std::wstring& path);

// The same, to list the folder and read what is in it only: no right to add
// to it is asked for, so a read-only folder opens too.
HeldDirectory openDirectoryToRead(const std::wstring& path);

// Whether the path `directory` was opened by still leads to it, as itself.
bool standsWhereOpened(const HeldDirectory& directory);

// Opens the folder `name` in `parent`, to list it and add to it. Throws LinkRefusedException for a
// link, a Poco::FileException when it cannot be opened (missing, a file).
HeldDirectory openSubdirectory(const HeldDirectory& parent, const std::wstring& name);

// The same for a folder that a listing of `parent` showed: refused when it
// was listed as a link; proven by its ID when it is still the folder listed.
HeldDirectory openSubdirectory(const HeldDirectory& parent, const TreeEntry& listed);

// The same, to list it and read what is in it only.
HeldDirectory openSubdirectoryToRead(const HeldDirectory& parent, const std::wstring& name);

// Opens the file `name` in `parent` as itself, for reading, sharing it for
// reading only: nobody writes, renames or deletes it while it is open. Throws
// LinkRefusedException for a link, or for what a folder on the way swapped
// for a link leads to; a Poco::FileException when it cannot be opened (missing, a
// folder, held). A named pipe answering the open may only identify the
// caller, never act as it.
UniqueHandle openFileToRead(const HeldDirectory& parent, const std::wstring& name);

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

// An entry of a held folder opened to be moved, proven to be itself.
struct MovableEntry {
  SharedHandle handle;
  FileId id;  // zero unless asked for
};

// Whether the caller needs the id of an entry it opens to move.
enum class EntryId { notWanted, wanted };

// The NTSTATUS a rename reports when the name is taken.
constexpr LONG kNameTakenStatus = static_cast<LONG>(0xC0000035);

// Opens the entry `name` of `from` to move it, with its id when `id` asks
// for it. Returns its NTSTATUS, negative when it cannot be opened so
// (missing, held without sharing deletion). Throws LinkRefusedException when
// it is a link.
LONG openMovableEntry(const HeldDirectory& from,
                      const std::wstring& name,
                      MovableEntry& entry,
                      EntryId id = EntryId::wanted);

// Renames `entry` to `toName` in `to`, never replacing anything there.
// Returns the NTSTATUS: kNameTakenStatus when the name is taken, and then
// nothing has changed.
LONG renameEntry(const MovableEntry& entry, const HeldDirectory& to, const std::wstring& toName);

// Moves the entry `name` of `from` to `toName` in `to`, replacing a regular
// file there. Returns the NTSTATUS of the step that decided, negative when it
// is not moved: `from` has no such entry, the entry or the file in the way is
// held open or read-only, a folder is in the way. Throws
// LinkRefusedException when the entry or the file in the way is a link;
// nothing else.
LONG moveEntryReplacing(const HeldDirectory& from,
                        const std::wstring& name,
                        const HeldDirectory& to,
                        const std::wstring& toName);

// The same, true when moved.
bool moveEntry(const HeldDirectory& from,
               const std::wstring& name,
               const HeldDirectory& to,
               const std::wstring& toName);

// Whether a move of the entry `name` of `from` to `toName` in `to` that
// failed with `status` was refused by another program holding the entry or
// the file in its way, which may pass in a moment: a sharing violation, or
// access denied where neither is read-only nor a folder. Looks at the entries
// only then; false for a success.
bool moveHeldByAnother(LONG status,
                       const HeldDirectory& from,
                       const std::wstring& name,
                       const HeldDirectory& to,
                       const std::wstring& toName);

// Removes the entry `name` of `parent` with everything below it, read-only
// files and folders included. A link in the tree is removed as itself where
// the system can open it as itself, and otherwise left: its target is never
// touched. Throws a Poco exception for the first removal that fails; its
// message carries the system's error code. EntryHeldException when another
// program holds an entry. A folder whose deleted files linger (held open
// with deletion shared) is waited for, out of `budget` when one is given,
// else for about a second.
void removeTree(const HeldDirectory& parent,
                const std::wstring& name,
                WaitBudget* budget = nullptr);

// The same, only while the entry is the object `id`; false when it is
// another one (or none). An id the file system leaves zero matches nothing.
// The files of `known` go without a second proof.
bool removeTreeIfSame(const HeldDirectory& parent,
                      const std::wstring& name,
                      const FileId& id,
                      const KnownFiles& known = KnownFiles(),
                      WaitBudget* budget = nullptr);

// Removes the entry `name` of `parent` when it is a file, read-only or not;
// false, with nothing removed, when it is missing, a folder or a link. Throws
// a Poco exception when the file cannot be removed.
bool removeFile(const HeldDirectory& parent, const std::wstring& name);
