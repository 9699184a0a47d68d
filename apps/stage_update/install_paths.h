// Where a staging goes and where it comes from, both resolved through links
// so the checks below compare the folders the files really live in.
#pragma once

#include "file_tree.h"

#include <string>

// The folder of the launcher named by `launcherPath`, with a trailing
// backslash. Refuses (launcherNotFound) a path that names no existing file,
// one whose final path is another (a link on the way: the staging would land
// where the link leads), and a file that is no Windows program.
std::wstring programFolderOf(const std::wstring& launcherPath);

struct ResolvedSource {
  HeldDirectory folder;  // open for reading from here on
  std::wstring path;     // its final path, with a trailing backslash
};

// The folder `sourceFolder`, links followed, opened. Refuses a missing
// folder (sourceMissingOrEmpty) and one inside `programFolder` or holding it
// (sourceOverlapsProgram).
ResolvedSource resolvedSourceFolder(const std::wstring& sourceFolder,
                                    const std::wstring& programFolder);
