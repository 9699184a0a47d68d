// Where a staging goes and where it comes from, both resolved through links
// so the checks below compare the folders the files really live in.
#pragma once

#include <string>

// The folder of the launcher named by `launcherPath`, links followed, with a
// trailing backslash. Refuses (launcherNotFound) a path that names no
// existing file.
std::wstring programFolderOf(const std::wstring& launcherPath);

// The final path of the folder `sourceFolder`. Refuses a missing folder
// (sourceMissingOrEmpty) and one inside `programFolder` or holding it
// (sourceOverlapsProgram).
std::wstring resolvedSourceFolder(const std::wstring& sourceFolder,
                                  const std::wstring& programFolder);
