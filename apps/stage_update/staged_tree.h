// A staging as the launcher will place it: every name the one it takes in the
// program folder. Read from the source folder or from an earlier staging,
// merged, then written out with folder names the launcher's walk maps back
// (folder_mapping.h).
#pragma once

#include "file_tree.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct StagedNode {
  std::wstring name;  // as it is to stand in the program folder
  bool isFolder = false;
  // A file's bytes: the entry `sourceName` of the folder held open
  // since it was listed, opened relative to it when the file is copied.
  std::shared_ptr<const HeldDirectory> sourceFolder;
  std::wstring sourceName;
  std::wstring sourcePath;  // for messages
  // From the source folder, whose rights are checked; else from an earlier
  // staging in the program folder.
  bool fromSource = false;
  // By folded name: names the file system takes for the same.
  std::map<std::wstring, StagedNode> children;
};

// The tree below `sourceFolder`, held open for reading since its path was
// resolved to `sourcePath` (a final path with trailing backslash). Refuses a
// source folder no longer standing where it was resolved, links and
// junctions (sourceHoldsLink), folders others than the administrators may
// change (sourceUnprotected), paths longer than MAX_PATH (sourceUnreadable)
// and names the launcher's walk cannot place (unplaceableName). Every folder
// stays open in the result.
StagedNode readSourceTree(const HeldDirectory& sourceFolder, const std::wstring& sourcePath);

// An earlier staging in `stagingFolder`, each folder under the name the
// launcher's walk gives it; folders mapped to the same place are merged in
// listing order, the later one winning, as the walk does. Links are left out:
// the walk refuses them.
StagedNode readEarlierStaging(const std::wstring& stagingFolder);

// Adds to `newer` what `older` has and `newer` lacks; where both have a
// file, or a file and a folder, at the same place, `newer` keeps its own.
void addMissingFrom(StagedNode& newer, StagedNode&& older);

unsigned long long countFiles(const StagedNode& tree);

// The names of the files directly in `folder`, which the names its folders
// are staged under must not take (stagedFolderName).
std::vector<std::wstring> fileNamesOf(const StagedNode& folder);
