#include "dump_pruning.h"

#include "dump_names.h"
#include "file_tree.h"

#include <windows.h>

#include <vector>

void pruneCrashDumps(const std::wstring& programFolder) {
  if (programFolder.empty())
    return;
  // Most starts find no dump folder: one query then, and no folder opened.
  // What is found is only looked at through the link-safe layer below.
  if (GetFileAttributesW((programFolder + kDumpFolderName).c_str()) == INVALID_FILE_ATTRIBUTES)
    return;
  try {
    const HeldDirectory program = openDirectory(programFolder);
    if (!entryExists(program, kDumpFolderName))
      return;
    const HeldDirectory folder = openSubdirectory(program, kDumpFolderName);
    std::vector<std::wstring> files;
    for (const TreeEntry& entry : listEntries(folder))
      if (!entry.isDirectory && !entry.isLink)
        files.push_back(entry.name);
    for (const std::wstring& older : dumpsBeyondNewest(files, kDumpsKept)) {
      try {
        removeFile(folder, older);
      } catch (...) {
        // Held open, say by a reporter sending it: the next start tries again.
      }
    }
  } catch (...) {
    // No folder of its own (a link), or none that can be listed: left alone.
  }
}
