// The folder of the image this process really runs. The launcher runs
// elevated, so everything it writes and loads belongs there: neither the
// program name on the command line, nor the current directory, nor a link
// re-pointed after the start may choose another folder.
#pragma once

#include <windows.h>

#include <string>

// The folder, with a trailing backslash, of the file that `candidate` (a
// Win32 path) names once every link and junction on the way is followed,
// provided that file is `image`: its PE headers equal the loaded module's,
// the image base aside (relocation rewrites it). An identical copy passes,
// being the same program. Empty when the file cannot be opened, its final
// path cannot be told, or it is another program.
std::wstring provenImageFolder(const std::wstring& candidate, HMODULE image);

// The Win32 form of a mapped file's NT name: "\??\C:\App\x.exe" becomes
// "\\?\C:\App\x.exe", "\Device\HarddiskVolume1\App\x.exe" becomes
// "\\?\GLOBALROOT\Device\HarddiskVolume1\App\x.exe"; any other text is
// returned as it is.
std::wstring win32PathOfNtName(const std::wstring& ntName);

// The Win32 path (win32PathOfNtName) of the file that the image view at
// `base` was mapped from; empty when it cannot be told.
std::wstring mappedImagePath(const void* base);

// The folder of the running program's image, with a trailing backslash: the
// folder of the image's mapped file, proven by provenImageFolder. Under Wine
// the mapped name keeps the links it was started through; a link re-pointed
// meanwhile then leads to another file, which the proof refuses unless it is
// an identical copy of this program. Empty when it does not prove out.
std::wstring runningProgramFolder();
