// Writes a staged tree into a side folder, every file durable on disk before
// the call returns, so a rename of the folder can make it the staging.
#pragma once

#include "stage_update.h"
#include "staged_tree.h"

#include <string>

struct WrittenTotals {
  unsigned long long files = 0;
  unsigned long long bytes = 0;
};

// Creates `folder` (which must not exist) and writes `tree` into it, folder
// names as stagedFolderName gives them. Tells `observer` of each file.
// Failures: sourceUnreadable, diskFull, cannotWrite; what was written stays
// for the caller to remove.
WrittenTotals writeStagingFolder(const StagedNode& tree,
                                 const std::wstring& folder,
                                 const StageObserver& observer);
