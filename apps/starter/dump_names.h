// What a crash dump is called. The writer names a dump after the local time
// of the crash, YYYYMMDD-hhmmss.dmp; a later dump of the same second gets
// "-1" to "-99" before the extension. Only names of that form are dumps: every
// other file in the dump folder is somebody else's.
#pragma once

#include <string>
#include <vector>

// The dump folder's name in the program folder.
constexpr wchar_t kDumpFolderName[] = L"dmp";

// The highest same-second number a dump name carries.
constexpr int kMaxSameSecondDumps = 99;

// A dump's name, read: its time and its same-second number (0 for none).
struct DumpName {
  std::wstring stamp;  // "YYYYMMDD-hhmmss"
  int sameSecond = 0;
};

// True when `name` is a dump's name; `dump` then holds what it says.
bool parseDumpName(const std::wstring& name, DumpName& dump);

// The names among `names` that are dumps older than the newest `keep`
// dumps, ordered by the time in the name, then by the same-second number.
std::vector<std::wstring> dumpsBeyondNewest(const std::vector<std::wstring>& names, size_t keep);
