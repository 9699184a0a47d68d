#include "staged_tree.h"

#include "delayed_update.h"
#include "encoding.h"
#include "file_tree.h"
#include "install_paths.h"
#include "stage_failure.h"

#include <Poco/Exception.h>
#include <Poco/Path.h>

#include <array>

namespace {

// Names in the program folder that belong to the launcher or to staging
// itself: staged there, they would be moved onto the staging being walked.
const std::array<const wchar_t*, 3> kReservedTopNames = {kUpdateDirNameWide, kStagingSideFolder,
                                                         kReplacedSideFolder};

bool isDeviceName(const std::wstring& name) {
  const std::wstring stem = foldedName(name.substr(0, name.find(L'.')));
  static const std::array<const wchar_t*, 4> kDevices = {L"CON", L"PRN", L"AUX", L"NUL"};
  for (const wchar_t* device : kDevices) {
    if (stem == device)
      return true;
  }
  return stem.size() == 4 && (stem.compare(0, 3, L"COM") == 0 || stem.compare(0, 3, L"LPT") == 0) &&
         stem[3] >= L'1' && stem[3] <= L'9';
}

// The walk joins each name to a Poco path and back: a name that does not come
// back whole as one file name lands elsewhere, and one that Win32 trims or
// takes for a device cannot be opened at all.
bool walkKeepsName(const std::wstring& name) {
  if (name.empty() || name.back() == L'.' || name.back() == L' ' || isDeviceName(name))
    return false;
  try {
    const std::string utf8 = utf16ToUtf8(name);
    const Poco::Path path(utf8, Poco::Path::PATH_WINDOWS);
    return path.depth() == 0 && !path.isAbsolute() && path.getFileName() == utf8;
  } catch (const Poco::Exception&) {
    return false;
  }
}

void refuseUnplaceable(const std::wstring& name, const std::wstring& path) {
  if (!walkKeepsName(name))
    failStage(StageOutcome::unplaceableName, L"the launcher cannot place " + path);
}

// `path`: the folder's path with a trailing backslash, for messages and for
// the files' later copy.
void readSourceFolder(const HeldDirectory& folder, const std::wstring& path, StagedNode& node) {
  for (const TreeEntry& entry : listEntries(folder)) {
    StagedNode child;
    child.name = utf8ToUtf16(entry.name);
    child.isFolder = entry.isDirectory;
    const std::wstring childPath = path + child.name;
    if (entry.isLink)
      failStage(StageOutcome::sourceHoldsLink, L"a link or junction: " + childPath);
    refuseUnplaceable(child.name, childPath);
    if (child.isFolder)
      readSourceFolder(openSubdirectory(folder, entry.name), childPath + L"\\", child);
    else
      child.sourcePath = childPath;
    node.children.emplace(foldedName(child.name), std::move(child));
  }
}

void refuseReservedNames(const StagedNode& root, const std::wstring& sourceFolder) {
  for (const wchar_t* reserved : kReservedTopNames) {
    if (root.children.count(foldedName(reserved)))
      failStage(StageOutcome::unplaceableName,
                L"the launcher cannot place " + sourceFolder + reserved);
  }
  // The launcher writes its log there while it walks the staging.
  const auto log = root.children.find(L"LOG");
  if (log != root.children.end() && log->second.isFolder &&
      log->second.children.count(L"START.LOG"))
    failStage(StageOutcome::unplaceableName,
              L"the launcher cannot place " + sourceFolder + L"log\\start.log");
}

// `incoming`'s children go into `target`; where both have something at a
// place, the incoming one wins when `incomingWins`, and two folders merge.
void mergeChildren(StagedNode& target, StagedNode&& incoming, bool incomingWins) {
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

void readStagingFolder(const HeldDirectory& folder, const std::wstring& path, StagedNode& node) {
  for (const TreeEntry& entry : listEntries(folder)) {
    if (entry.isLink)
      continue;
    StagedNode child;
    child.isFolder = entry.isDirectory;
    const std::wstring childPath = path + utf8ToUtf16(entry.name);
    if (!child.isFolder) {
      child.name = utf8ToUtf16(entry.name);
      child.sourcePath = childPath;
      node.children[foldedName(child.name)] = std::move(child);
      continue;
    }
    // The walk's own mapping: the name without its last dot-suffix.
    child.name = utf8ToUtf16(Poco::Path(entry.name).getBaseName());
    readStagingFolder(openSubdirectory(folder, entry.name), childPath + L"\\", child);
    if (child.name.empty()) {
      mergeChildren(node, std::move(child), true);
      continue;
    }
    StagedNode wrapper;
    const std::wstring key = foldedName(child.name);
    wrapper.children.emplace(key, std::move(child));
    mergeChildren(node, std::move(wrapper), true);
  }
}

}  // namespace

StagedNode readSourceTree(const std::wstring& sourceFolder) {
  StagedNode root;
  root.isFolder = true;
  try {
    readSourceFolder(openDirectory(utf16ToUtf8(sourceFolder)), sourceFolder, root);
  } catch (const Poco::FileException& e) {
    failStage(StageOutcome::sourceUnreadable, utf8ToUtf16(e.displayText()));
  }
  refuseReservedNames(root, sourceFolder);
  return root;
}

StagedNode readEarlierStaging(const std::wstring& stagingFolder) {
  StagedNode root;
  root.isFolder = true;
  readStagingFolder(openDirectory(utf16ToUtf8(stagingFolder)), stagingFolder + L"\\", root);
  return root;
}

void addMissingFrom(StagedNode& newer, StagedNode&& older) {
  mergeChildren(newer, std::move(older), false);
}

unsigned long long countFiles(const StagedNode& tree) {
  unsigned long long files = 0;
  for (const auto& child : tree.children)
    files += child.second.isFolder ? countFiles(child.second) : 1;
  return files;
}

std::wstring stagedFolderName(const StagedNode& parent, const StagedNode& folder) {
  if (folder.name.find(L'.') == std::wstring::npos)
    return folder.name;
  for (int attempt = 1;; ++attempt) {
    const std::wstring candidate =
        folder.name + L".d" + (attempt == 1 ? std::wstring() : std::to_wstring(attempt));
    const auto clash = parent.children.find(foldedName(candidate));
    if (clash == parent.children.end() || clash->second.isFolder)
      return candidate;
  }
}
