// Views of a library that the loader gave up on but left mapped.
#pragma once

#include <string>

// Unmaps every image view of the file at `path` (a Win32 path) that belongs
// to no loaded module. Wine leaves a library whose imports could not be bound
// mapped, though no longer loaded (Windows unmaps it); its file can then be
// neither replaced nor removed while this process lives. Such a view never
// ran any of its code: the load failed before its DllMain. Returns how many
// views were unmapped.
int unmapAbandonedImages(const std::wstring& path);
