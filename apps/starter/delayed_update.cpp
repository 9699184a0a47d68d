#include "delayed_update.h"

#include "encoding.h"
#include "folder_mapping.h"
#include "held_retry.h"
#include "logging.h"
#include "paths.h"
#include "update_guard.h"
#include "update_names.h"

#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Format.h>
#include <Poco/Path.h>
#include <Poco/Timestamp.h>

#include <windows.h>

#include <exception>
#include <functional>
#include <unordered_map>
#include <vector>

namespace {

// More would mean something keeps making backup directories; the update is
// then not applied rather than searched for a free name without end.
constexpr int kBackupNameAttempts = 100;

// A file moved into the backup directory: where it lies, and where a restore
// puts it back.
struct BackedUp {
  HeldDirectory backupDir;
  HeldDirectory targetDir;
  std::wstring name;
  std::wstring targetFile;  // its path, for the log
  FileId id;
};

// Backup file path -> the file backed up there.
using RestoreList = std::unordered_map<std::wstring, BackedUp>;

// One level of the walk: a staged directory, the directory of the program
// that it maps onto, and that one's twin in the backup tree.
struct WalkLevel {
  HeldDirectory source;
  HeldDirectory target;
  HeldDirectory backup;
};

// The directory a staged directory maps onto in `parent` (of the target or
// the backup tree), opened, or created and logged with "1" when missing.
// `name` is where the staged directory lands (landingFolderName): empty
// lands in `parent` itself.
HeldDirectory openMappedDirectory(const HeldDirectory& parent,
                                  const std::wstring& name,
                                  const char* logFormat) {
  if (name.empty()) {
    HeldDirectory same = parent;
    same.path = pathIn(parent.path, L"");
    return same;
  }
  // "..." would map onto the parent: outside the program directory.
  if (name == L"..")
    throw Poco::PathSyntaxException("staged directory maps outside",
                                    utf16ToUtf8(pathIn(parent.path, name)));
  bool created = false;
  HeldDirectory directory = openOrCreateSubdirectory(parent, name, created);
  if (created)
    LOG_DEBUG(Poco::format(std::string(logFormat), std::string("1"), utf16ToUtf8(directory.path)));
  return directory;
}

// Creates this start's backup directory under a name that nothing holds yet:
// `preferred` ("bk_<seconds>"), else "<preferred>_2", "_3", ... A directory of
// the same name may have been kept by an earlier start in the same second and
// hold the only copy of a user's file, so it is never moved into. Creation
// fails when the name exists, also when it appears between the test and the
// creation.
HeldDirectory createOwnBackupDirectory(const HeldDirectory& program,
                                       const std::wstring& preferred) {
  for (int attempt = 1; attempt <= kBackupNameAttempts; ++attempt) {
    const std::wstring candidate =
        attempt == 1 ? preferred : preferred + L"_" + std::to_wstring(attempt);
    HeldDirectory created;
    if (createSubdirectory(program, candidate, created)) {
      LOG_DEBUG(Poco::format("create bak dir %s %s", std::string("1"), utf16ToUtf8(created.path)));
      return created;
    }
  }
  throw Poco::FileExistsException("no free backup directory name",
                                  utf16ToUtf8(pathIn(program.path, preferred)));
}

bool placeEntries(const std::vector<TreeEntry>& entries,
                  const WalkLevel& level,
                  RestoreList& restoreList,
                  WaitBudget& budget);

// Runs `move`, a step of moving the entry `name` of `from` to the same name
// in `to` that returns an NTSTATUS, again while another program holds the
// entry or the file in its way; the first retry is logged. Nothing is added
// where the first try succeeds or fails for good.
template <typename Move>
LONG moveRetryingHeld(const HeldDirectory& from,
                      const std::wstring& name,
                      const HeldDirectory& to,
                      WaitBudget& budget,
                      Move move) {
  LONG status = 0;
  retryWhileHeld(
      budget,
      [&] {
        status = move();
        if (status >= 0)
          return Attempt::done;
        return moveHeldByAnother(status, from, name, to, name) ? Attempt::held : Attempt::failed;
      },
      [&] { LOG_DEBUG(Poco::format("retry held file %s", utf16ToUtf8(name))); });
  return status;
}

// Moves what holds the name `name` in the target directory into the backup
// directory, where nothing may hold it yet, and records it for a restore.
bool backUp(const WalkLevel& level,
            const std::wstring& name,
            RestoreList& restoreList,
            WaitBudget& budget) {
  bool moved = false;
  FileId id;
  {
    MovableEntry existing;
    moved = moveRetryingHeld(level.target, name, level.backup, budget,
                             [&] { return openMovableEntry(level.target, name, existing); }) >= 0 &&
            renameEntry(existing, level.backup, name) >= 0;
    id = existing.id;
  }
  // Closed before the line is logged: whoever reads the log may open it.
  if (!moved) {
    LOG_CRITICAL(Poco::format("bak file failed %s", utf16ToUtf8(name)));
    return false;
  }
  restoreList.emplace(
      pathIn(level.backup.path, name),
      BackedUp{level.backup, level.target, name, pathIn(level.target.path, name), id});
  LOG_DEBUG(Poco::format("bak file %s", utf16ToUtf8(name)));
  return true;
}

// Moves the staged file `name` into place, its predecessor into the backup
// directory first. The rename answers whether there is one: it never
// replaces, and fails when the name is taken.
bool placeFile(const WalkLevel& level,
               const std::wstring& name,
               RestoreList& restoreList,
               WaitBudget& budget) {
  LONG placed = 0;
  // Staged directories such as lib.a and lib.b land in the same place. Once
  // a path is backed up, that backup is what a restore must bring back; a
  // later file for the path only replaces the earlier staged copy.
  if (restoreList.count(pathIn(level.backup.path, name)) != 0) {
    placed = moveRetryingHeld(level.source, name, level.target, budget, [&] {
      return moveEntryReplacing(level.source, name, level.target, name);
    });
  } else {
    MovableEntry staged;
    placed = moveRetryingHeld(level.source, name, level.target, budget, [&] {
      return openMovableEntry(level.source, name, staged, EntryId::notWanted);
    });
    if (placed >= 0)
      placed = renameEntry(staged, level.target, name);
    // A predecessor goes to the backup first, also when the staged file
    // then cannot follow it: a failure restores it all the same.
    if (placed < 0 && (placed == kNameTakenStatus || entryExists(level.target, name))) {
      if (!backUp(level, name, restoreList, budget))
        return false;
      if (staged.handle)
        placed = renameEntry(staged, level.target, name);
    }
  }
  if (placed < 0) {
    LOG_CRITICAL(Poco::format("update file failed %s", utf16ToUtf8(name)));
    return false;
  }
  LOG_DEBUG(Poco::format("update file %s", utf16ToUtf8(name)));
  return true;
}

// Walks the staged directory `source`: lists it whole first (moving entries
// out must not disturb the listing), then `openPlaces` opens where its
// entries go, and they are placed.
bool walkStagedDirectory(const HeldDirectory& source,
                         const std::function<void(WalkLevel&)>& openPlaces,
                         RestoreList& restoreList,
                         WaitBudget& budget) {
  WalkLevel level;
  level.source = source;
  const std::vector<TreeEntry> entries = listEntries(level.source);
  openPlaces(level);
  return placeEntries(entries, level, restoreList, budget);
}

// Walks the staged directory `staged` of `parent.source`, whose target and
// backup twins lie where its name lands in the parent's.
bool updateFiles(const WalkLevel& parent,
                 const TreeEntry& staged,
                 RestoreList& restoreList,
                 WaitBudget& budget) {
  const std::wstring name = landingFolderName(staged.name);
  return walkStagedDirectory(
      openSubdirectory(parent.source, staged),
      [&](WalkLevel& level) {
        level.target = openMappedDirectory(parent.target, name, "create dest dir %s %s");
        level.backup = openMappedDirectory(parent.backup, name, "create bak dir %s %s");
      },
      restoreList, budget);
}

// Places the entries of one level of the staged tree, in listing order. False
// at the first failure; a link throws LinkRefusedException.
bool placeEntries(const std::vector<TreeEntry>& entries,
                  const WalkLevel& level,
                  RestoreList& restoreList,
                  WaitBudget& budget) {
  for (const TreeEntry& entry : entries) {
    // An elevated launcher must not reach outside the staging tree through a
    // link, nor plant one in the program directory.
    if (entry.isLink)
      throw LinkRefusedException(utf16ToUtf8(pathIn(level.source.path, entry.name)));
    if (entry.isDirectory) {
      if (!updateFiles(level, entry, restoreList, budget))
        return false;
      continue;
    }
    if (!placeFile(level, entry.name, restoreList, budget))
      return false;
  }
  return true;
}

// What the walk opened and made at its first level, for the removals.
struct WalkRoots {
  std::optional<FileId> updateDir;
  std::optional<FileId> backupDir;
  std::wstring backupName;
};

// The walk's first level: the staging directory onto the program directory.
// Unlike the levels below, whose backup twins lie inside it, its backup
// directory is created for this start alone and recorded in `dirs` before
// anything is moved into it.
bool updateProgramDirectory(const HeldDirectory& program,
                            const std::wstring& backupName,
                            DelayedUpdateDirs& dirs,
                            WalkRoots& roots,
                            RestoreList& restoreList,
                            WaitBudget& budget) {
  const HeldDirectory staging = openSubdirectory(program, kUpdateDirName);
  roots.updateDir = staging.id;
  return walkStagedDirectory(
      staging,
      [&](WalkLevel& level) {
        level.target = program;
        level.backup = createOwnBackupDirectory(program, backupName);
        dirs.backupDir = utf16ToUtf8(level.backup.path);
        roots.backupDir = level.backup.id;
        roots.backupName = level.backup.path.substr(level.backup.path.rfind(L'\\') + 1);
      },
      restoreList, budget);
}

// Puts every backed-up file back. False when any move failed: that backup
// file is then the only copy of the previous version.
bool restoreBackups(const RestoreList& restoreList, WaitBudget& budget) {
  bool allRestored = true;
  for (const auto& [backupFile, backedUp] : restoreList) {
    bool restored = false;
    try {
      restored =
          moveRetryingHeld(backedUp.backupDir, backedUp.name, backedUp.targetDir, budget, [&] {
            return moveEntryReplacing(backedUp.backupDir, backedUp.name, backedUp.targetDir,
                                      backedUp.name);
          }) >= 0;
    } catch (...) {
      // A directory that turned into a link: the file stays in the backup.
    }
    if (!restored)
      allRestored = false;
    LOG_DEBUG(Poco::format("restore file %s to %s", utf16ToUtf8(backupFile),
                           utf16ToUtf8(backedUp.targetFile)));
  }
  return allRestored;
}

// Removes the entry `name` of `program` with everything in it; with `id`,
// only while it is still that directory. Tried again while another program
// holds an entry of it; `onFirstHold` is called at the first such refusal.
// Throws what the last try threw.
template <typename OnHold>
void removeRetryingHeld(const HeldDirectory& program,
                        const std::wstring& name,
                        const std::optional<FileId>& id,
                        const KnownFiles& known,
                        WaitBudget& budget,
                        OnHold onFirstHold) {
  std::exception_ptr lastHold;
  const bool removed = retryWhileHeld(
      budget,
      [&] {
        try {
          if (id)
            removeTreeIfSame(program, name, *id, known, &budget);
          else
            removeTree(program, name, &budget);
          return Attempt::done;
        } catch (const EntryHeldException&) {
          lastHold = std::current_exception();
          return Attempt::held;
        }
      },
      onFirstHold);
  if (!removed)
    std::rethrow_exception(lastHold);
}

// Removes the entry `name` of the program directory with everything in it;
// when the walk opened it (`id`), only while it is still that directory.
// Returns the identity of what is left for the final clean-up.
std::optional<FileId> removeWithWarning(const HeldDirectory& program,
                                        const std::wstring& name,
                                        const std::optional<FileId>& id,
                                        const std::string& path,
                                        const char* warningFormat,
                                        WaitBudget& budget,
                                        const KnownFiles& known = KnownFiles()) {
  try {
    if (!program.handle)
      throw Poco::FileException("program directory not open", path);
    if (!entryExists(program, name))
      return std::nullopt;
    removeRetryingHeld(program, name, id, known, budget,
                       [&] { LOG_DEBUG(Poco::format("retry held dir %s", path)); });
    return std::nullopt;
  } catch (...) {
    LOG_WARNING(Poco::format(std::string(warningFormat), path));
    return id;
  }
}

void logBackupKept(const DelayedUpdateDirs& dirs) {
  LOG_WARNING(Poco::format("restore failed, keep bak dir %s", dirs.backupDir));
}

// The files moved into the backup directory, by their ids.
KnownFiles backedUpIds(const RestoreList& restoreList) {
  KnownFiles ids;
  for (const auto& entry : restoreList)
    ids.insert(entry.second.id.index);
  return ids;
}

// Removes this start's backup directory `name`, the walk's own (`id`), with
// the files moved into it (`backedUp`); what is left goes to the final
// clean-up.
void removeBackupDirectory(const HeldDirectory& program,
                           const std::wstring& name,
                           const FileId& id,
                           const KnownFiles& backedUp,
                           DelayedUpdateDirs& dirs) {
  dirs.backupDirLeft = removeWithWarning(program, name, id, dirs.backupDir,
                                         "remove bak dir failed %s", dirs.heldEntryWait, backedUp);
}

}  // namespace

struct ReplacedFiles {
  HeldDirectory program;
  std::wstring backupName;
  FileId backupDir;
  RestoreList restoreList;
};

DelayedUpdateDirs applyDelayedUpdate(const std::string& programDir,
                                     unsigned long settleMilliseconds,
                                     unsigned long heldEntryPatienceMs) {
  DelayedUpdateDirs dirs;
  dirs.heldEntryWait.milliseconds = heldEntryPatienceMs;
  std::wstring backupName;
  // The launcher runs elevated: without a folder of its own it updates
  // nothing, least of all the current directory.
  if (programDir.empty())
    return dirs;
  try {
    dirs.programDir = programDir;
    dirs.updateDir = joinPath(dirs.programDir, utf16ToUtf8(kUpdateDirName));
    backupName = L"bk_" + std::to_wstring(Poco::Timestamp().epochTime());
    if (!Poco::File(dirs.updateDir).exists())
      return dirs;
  } catch (const Poco::Exception& e) {
    LOG_CRITICAL(Poco::format("check update dir failed: %s", e.displayText()));
    return dirs;
  } catch (...) {
    LOG_CRITICAL(Poco::format("check update dir failed: %s", dirs.updateDir));
    return dirs;
  }

  LOG_DEBUG("begin update files");
  LOG_DEBUG(Poco::format("delayup %s", dirs.updateDir));

  HeldDirectory program;
  WalkRoots roots;
  KnownFiles backedUpFiles;
  {
    // Holds the walk's directories open until the restore is done or, when
    // the walk completed, until the start module has started.
    auto replaced = std::make_shared<ReplacedFiles>();
    RestoreList& restoreList = replaced->restoreList;
    bool placed = false;
    try {
      program = openDirectory(utf8ToUtf16(dirs.programDir));
      placed =
          updateProgramDirectory(program, backupName, dirs, roots, restoreList, dirs.heldEntryWait);
    } catch (const LinkRefusedException& e) {
      LOG_CRITICAL(Poco::format("update link refused %s", e.message()));
    } catch (const Poco::Exception& e) {
      LOG_CRITICAL(Poco::format("update files failed: %s", e.displayText()));
    } catch (const std::exception& e) {
      LOG_CRITICAL(Poco::format("update files failed: %s", std::string(e.what())));
    } catch (...) {
      LOG_CRITICAL(Poco::format("update files failed: %s", dirs.updateDir));
    }
    if (!placed) {
      dirs.keepBackupDir = !restoreBackups(restoreList, dirs.heldEntryWait);
    } else if (!restoreList.empty() && roots.backupDir) {
      // The previous version stays in the backup directory until the start
      // module has been seen to start.
      replaced->program = program;
      replaced->backupName = roots.backupName;
      replaced->backupDir = *roots.backupDir;
      dirs.replaced = std::move(replaced);
    }
    backedUpFiles = backedUpIds(restoreList);
  }

  Sleep(settleMilliseconds);
  dirs.updateDirLeft = removeWithWarning(program, kUpdateDirName, roots.updateDir, dirs.updateDir,
                                         "remove update dir failed %s", dirs.heldEntryWait);
  if (dirs.keepBackupDir)
    logBackupKept(dirs);
  else if (roots.backupDir && !dirs.replaced)
    removeBackupDirectory(program, roots.backupName, *roots.backupDir, backedUpFiles, dirs);
  return dirs;
}

void confirmDelayedUpdate(DelayedUpdateDirs& dirs) {
  const std::shared_ptr<ReplacedFiles> replaced = std::move(dirs.replaced);
  if (!replaced)
    return;
  const KnownFiles backedUp = backedUpIds(replaced->restoreList);
  // Its folders are let go first: one still held open would not go at once.
  replaced->restoreList.clear();
  removeBackupDirectory(replaced->program, replaced->backupName, replaced->backupDir, backedUp,
                        dirs);
}

bool rollBackDelayedUpdate(DelayedUpdateDirs& dirs, const std::string& reason) {
  const std::shared_ptr<ReplacedFiles> replaced = std::move(dirs.replaced);
  if (!replaced)
    return false;
  const bool restored = restoreBackups(replaced->restoreList, dirs.heldEntryWait);
  const KnownFiles backedUp = backedUpIds(replaced->restoreList);
  replaced->restoreList.clear();
  if (!restored) {
    dirs.keepBackupDir = true;
    logBackupKept(dirs);
    return false;
  }
  removeBackupDirectory(replaced->program, replaced->backupName, replaced->backupDir, backedUp,
                        dirs);
  LOG_WARNING(Poco::format("update rolled back: %s", reason));
  return true;
}

void removeDelayedUpdateLeftovers(const DelayedUpdateDirs& dirs, const std::string& programPath) {
  const bool backupLeft = dirs.backupDirLeft && !dirs.keepBackupDir;
  if (!dirs.updateDirLeft && !backupLeft)
    return;
  // The log is shut down by now: retries go unlogged.
  WaitBudget budget = dirs.heldEntryWait;
  const auto silently = [] {};
  try {
    const HeldDirectory program = openDirectory(utf8ToUtf16(dirs.programDir));
    if (dirs.updateDirLeft) {
      // An updater may be adding to it: it stays for the next start. The
      // guard, taken without waiting, keeps one from starting meanwhile.
      HeldUpdateGuard guard;
      if (takeUpdateGuard(updateGuardName(programPath), 0, guard) == GuardWait::taken) {
        try {
          removeRetryingHeld(program, kUpdateDirName, dirs.updateDirLeft, KnownFiles(), budget,
                             silently);
        } catch (...) {
        }
      }
    }
    if (backupLeft)
      removeRetryingHeld(program, utf8ToUtf16(Poco::Path(dirs.backupDir).getFileName()),
                         dirs.backupDirLeft, KnownFiles(), budget, silently);
  } catch (...) {
  }
}
