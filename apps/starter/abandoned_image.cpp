/*
 * Walks the address space one region at a time with VirtualQuery and picks image views that begin
 * at their allocation base and that no loaded module owns. Each such view whose mapped file has
 * the same volume serial and file index as `path` is unmapped. Matching by file identity rather
 * than by path makes two spellings of the same file match.
 */
#include "abandoned_image.h"

#include "program_folder.h"

#include <windows.h>

namespace {

struct FileIdentity {
  DWORD volume = 0;
  DWORD indexHigh = 0;
  DWORD indexLow = 0;
  bool operator==(const FileIdentity& other) const {
    return volume == other.volume && indexHigh == other.indexHigh && indexLow == other.indexLow;
  }
};

// Attribute-only access with full sharing, so a file that is mapped or in use can still be opened
// to read its identity.
bool identityOf(const std::wstring& path, FileIdentity& identity) {
  HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  BY_HANDLE_FILE_INFORMATION info;
  const bool known = GetFileInformationByHandle(file, &info) != FALSE;
  CloseHandle(file);
  identity = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
  return known;
}

bool ownedByLoadedModule(void* base) {
  HMODULE module = nullptr;
  // UNCHANGED_REFCOUNT keeps this lookup from adding a reference to a module it finds.
  return GetModuleHandleExW(
             GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
             static_cast<LPCWSTR>(base), &module) != FALSE;
}

}  // namespace

int unmapAbandonedImages(const std::wstring& path) {
  FileIdentity library;
  if (!identityOf(path, library))
    return 0;
  int unmapped = 0;
  MEMORY_BASIC_INFORMATION region;
  // The scan stops where VirtualQuery fails, past the last region of the address space.
  for (const char* address = nullptr;
       VirtualQuery(address, &region, sizeof region) == sizeof region;
       address = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
    // An image view begins at its allocation base; its other regions follow.
    if (region.Type != MEM_IMAGE || region.BaseAddress != region.AllocationBase ||
        ownedByLoadedModule(region.BaseAddress))
      continue;
    FileIdentity mapped;
    if (identityOf(mappedImagePath(region.BaseAddress), mapped) && mapped == library &&
        UnmapViewOfFile(region.BaseAddress))
      ++unmapped;
  }
  return unmapped;
}
