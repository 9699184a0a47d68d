// How a staged folder's name maps onto the program folder, both ways: the
// launcher's walk puts a folder staged as "lib.x64" into "lib", so an updater
// stages a folder "locales.v2" as "locales.v2.d".
#pragma once

#include <string>
#include <vector>

// Where the walk puts the contents of a folder staged as `stagedName`: the
// name without its last dot-suffix ("lib.x64" lands in "lib", "res" in
// "res"). Empty: in the folder its parent lands in (".cache", "..x").
std::wstring landingFolderName(const std::wstring& stagedName);

// The name under which a folder is staged to land in `folderName`, beside the
// staged files `siblingFiles` of the same folder (the walk takes a file of
// that name for a file): "res" stays, "locales.v2" becomes "locales.v2.d"
// (".d2", ... when a sibling file has that name, in any letter case).
std::wstring stagedFolderName(const std::wstring& folderName,
                              const std::vector<std::wstring>& siblingFiles);

// Whether the walk puts a staged entry `name` where its name says: one that
// Win32 trims (a trailing dot or space) or takes for a device cannot be opened
// at all, and one that is no whole file name of a Windows path (a separator,
// a drive, "..") would land elsewhere.
bool walkKeepsName(const std::wstring& name);
