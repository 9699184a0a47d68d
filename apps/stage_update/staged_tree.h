// A staging as the launcher will place it: every name the one it takes in the
// program folder. Read from the source folder or from an earlier staging,
// merged, then written out with folder names the launcher's walk maps back
// (folder_mapping.h).
#pragma once

#include <map>
#include <string>
#include <vector>

struct StagedNode {
  std::wstring name;  // as it is to stand in the program folder
  bool isFolder = false;
  std::wstring sourcePath;  // a file's bytes come from here
  // By folded name: names the file system takes for the same.
  std::map<std::wstring, StagedNode> children;
};

// The tree below `sourceFolder` (a final path with trailing backslash).
// Refuses links and junctions (sourceHoldsLink) and names the launcher's walk
// cannot place (unplaceableName).
StagedNode readSourceTree(const std::wstring& sourceFolder);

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
