/*
 * Builds the StagedNode trees a staging is written from. readSourceTree walks the held source
 * folder depth first, refusing links, unprotected folders, overlong paths and names the walk
 * cannot place, then checks the reserved names at the top. readEarlierStaging walks a staging
 * already in the program folder, giving each folder the name the walk maps it to and merging
 * folders that land in the same place. addMissingFrom then fills the new tree's gaps from the
 * earlier one. File nodes hold a shared pointer to the folder they were listed in, so every listed
 * folder stays open for as long as the tree lives.
 */
#include "staged_tree.h"

#include "encoding.h"
#include "file_names.h"
#include "file_tree.h"
#include "folder_mapping.h"
#include "source_rights.h"
#include "stage_failure.h"
#include "update_names.h"

#include <Poco/Exception.h>

#include <array>

namespace {

// Names in the program folder that belong to the launcher or to staging
// itself: staged there, they would be moved onto the staging being walked.
const std::array<const wchar_t*, 3> kReservedTopNames = {kUpdateDirName, kStagingSideFolder,
                                                         kReplacedSideFolder};

// Refuses, with the full path in the message, any name walkKeepsName rejects.
void refuseUnplaceable(const std::wstring& name, const std::wstring& path) {
  if (!walkKeepsName(name))
    failStage(StageOutcome::unplaceableName, L"the launcher cannot place " + path);
}

// The launcher's walk and the copy name files by their paths in Win32 calls
// that stop at MAX_PATH.
void refuseLongPath(const std::wstring& path) {
  // A 259-character path passes; a 260-character one is refused.
  if (path.size() >= MAX_PATH)
    failStage(StageOutcome::sourceUnreadable,
              path + L" is too long: a staged file's path stays below MAX_PATH (260 characters)");
}

// `path`: the folder's path with a trailing backslash, for messages.
void readSourceFolder(const std::shared_ptr<const HeldDirectory>& folder,
                      const std::wstring& path,
                      StagedNode& node) {
  // Rights are checked on each folder before its listing is used, so an unprotected folder fails
  // before any of its entries is read.
  requireProtectedSource(folder->handle.get(), path);
  for (const TreeEntry& entry : listEntries(*folder)) {
    StagedNode child;
    child.name = entry.name;
    child.isFolder = entry.isDirectory;
    child.fromSource = true;
    const std::wstring childPath = path + child.name;
    // Tested before the recursion, so a junction is never opened as a subfolder.
    if (entry.isLink)
      failStage(StageOutcome::sourceHoldsLink, L"a link or junction: " + childPath);
    refuseUnplaceable(child.name, childPath);
    refuseLongPath(childPath);
    if (child.isFolder) {
      // Opened relative to its held parent, not by path.
      readSourceFolder(
          std::make_shared<const HeldDirectory>(openSubdirectoryToRead(*folder, entry.name)),
          childPath + L"\\", child);
    } else {
      // Only the folder handle and the entry name are kept; the file's own bytes are opened
      // relative to that folder when it is copied.
      child.sourceFolder = folder;
      child.sourceName = entry.name;
      child.sourcePath = childPath;
    }
    // std::map::emplace leaves an existing key alone, so of two entries that fold to the same key,
    // the first one listed stays.
    node.children.emplace(foldedName(child.name), std::move(child));
  }
}

// Tested only on the finished root, since these names matter only at the top of the program
// folder.
void refuseReservedNames(const StagedNode& root, const std::wstring& sourceFolder) {
  for (const wchar_t* reserved : kReservedTopNames) {
    if (root.children.count(foldedName(reserved)))
      failStage(StageOutcome::unplaceableName,
                L"the launcher cannot place " + sourceFolder + reserved);
  }
  // The launcher writes its log there while it walks the staging.
  const auto log = root.children.find(foldedName(kLauncherLogFolder));
  // Only a log file at that exact place is refused; a log folder holding other files may still be
  // staged.
  if (log != root.children.end() && log->second.isFolder &&
      log->second.children.count(foldedName(kLauncherLogFile)))
    failStage(StageOutcome::unplaceableName,
              L"the launcher cannot place " + sourceFolder + launcherLogPath());
}

// `incoming`'s children go into `target`; where both have something at a
// place, the incoming one wins when `incomingWins`, and two folders merge.
void mergeChildren(StagedNode& target, StagedNode&& incoming, bool incomingWins) {
  // Folder meets folder: merged recursively. Any other clash (file and file, file and folder): the
  // whole node is replaced when incomingWins, else the target's node stays. With target a\x.txt
  // and an incoming file a, a replaces the folder a only if incomingWins.
  for (auto& child : incoming.children) {
    const auto present = target.children.find(child.first);
    if (present == target.children.end())
      target.children.emplace(child.first, std::move(child.second));
    else if (present->second.isFolder && child.second.isFolder)
      mergeChildren(present->second, std::move(child.second), incomingWins);
    else if (incomingWins)
      present->second = std::move(child.second);
  }
}

void readStagingFolder(const std::shared_ptr<const HeldDirectory>& folder,
                       const std::wstring& path,
                       StagedNode& node) {
  // Links are skipped without failing.
  for (const TreeEntry& entry : listEntries(*folder)) {
    if (entry.isLink)
      continue;
    StagedNode child;
    child.isFolder = entry.isDirectory;
    const std::wstring childPath = path + entry.name;
    if (!child.isFolder) {
      child.name = entry.name;
      child.sourceFolder = folder;
      child.sourceName = entry.name;
      child.sourcePath = childPath;
      // Unlike emplace, operator[] overwrites, so of two files with the same folded key, the one
      // listed later wins.
      node.children[foldedName(child.name)] = std::move(child);
      continue;
    }
    // The staged folder name is mapped back to its landing name, and that name is kept in the
    // node.
    child.name = landingFolderName(entry.name);
    readStagingFolder(
        std::make_shared<const HeldDirectory>(openSubdirectoryToRead(*folder, entry.name)),
        childPath + L"\\", child);
    // An empty landing name means the folder's contents land in the parent itself, so they are
    // merged straight into `node`, later entries winning.
    if (child.name.empty()) {
      mergeChildren(node, std::move(child), true);
      continue;
    }
    // Wrapped as the only child of an empty node, so mergeChildren merges it into an existing
    // folder at that key or replaces a file there.
    StagedNode wrapper;
    const std::wstring key = foldedName(child.name);
    wrapper.children.emplace(key, std::move(child));
    mergeChildren(node, std::move(wrapper), true);
  }
}

}  // namespace

StagedNode readSourceTree(const HeldDirectory& sourceFolder, const std::wstring& sourcePath) {
  StagedNode root;
  root.isFolder = true;
  // Whoever may rename the folder around the source could have put another
  // one, or a link, in its place since it was resolved.
  if (!standsWhereOpened(sourceFolder))
    failStage(StageOutcome::sourceHoldsLink,
              sourcePath + L" was replaced or moved since stage-update was started");
  // Exceptions from opening or listing are turned into outcomes: a refused link becomes
  // sourceHoldsLink, any other file error becomes sourceUnreadable.
  try {
    readSourceFolder(std::make_shared<const HeldDirectory>(sourceFolder), sourcePath, root);
  } catch (const LinkRefusedException& e) {
    failStage(StageOutcome::sourceHoldsLink,
              L"a link, or a folder moved since it was listed: " + utf8ToUtf16(e.message()));
  } catch (const Poco::FileException& e) {
    failStage(StageOutcome::sourceUnreadable, utf8ToUtf16(e.displayText()));
  }
  // Checked only after the whole tree is read, since the log test needs the log folder's children.
  refuseReservedNames(root, sourcePath);
  return root;
}

StagedNode readEarlierStaging(const std::wstring& stagingFolder) {
  StagedNode root;
  root.isFolder = true;
  // Nodes read here keep fromSource false, so their files are later opened without the source
  // rights check.
  readStagingFolder(std::make_shared<const HeldDirectory>(openDirectoryToRead(stagingFolder)),
                    stagingFolder + L"\\", root);
  return root;
}

void addMissingFrom(StagedNode& newer, StagedNode&& older) {
  // With incomingWins false, the older tree only fills places the newer one leaves empty.
  mergeChildren(newer, std::move(older), false);
}

unsigned long long countFiles(const StagedNode& tree) {
  unsigned long long files = 0;
  // Folders add only the files they hold: a.txt beside folder b with c.txt gives 2, and an empty
  // folder adds 0.
  for (const auto& child : tree.children)
    files += child.second.isFolder ? countFiles(child.second) : 1;
  return files;
}

std::vector<std::wstring> fileNamesOf(const StagedNode& folder) {
  std::vector<std::wstring> names;
  for (const auto& child : folder.children) {
    // Only direct files, in folded-key order; subfolders are left out.
    if (!child.second.isFolder)
      names.push_back(child.second.name);
  }
  return names;
}
