#include "program_folder.h"

#include "final_path.h"
#include "owned_handle.h"
#include "paths.h"

#include <psapi.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Far more than any linker writes; a larger value is no image of ours.
constexpr DWORD kMaxHeaderBytes = 64 * 1024;
// The longest path the wide Win32 calls take.
constexpr size_t kMaxPathChars = 32768;

// Calls `fill(buffer, size)`, which returns the characters written, with a
// growing buffer until the text fits with room to spare (a full buffer may
// be a cut one).
template <typename Fill>
std::wstring grownText(Fill fill) {
  for (size_t size = MAX_PATH; size / 2 <= kMaxPathChars; size *= 2) {
    std::wstring text(size, L'\0');
    const DWORD length = fill(&text[0], static_cast<DWORD>(size));
    if (length == 0)
      return std::wstring();
    if (length < size - 1) {
      text.resize(length);
      return text;
    }
  }
  return std::wstring();
}

std::wstring mappedFileNameOf(const void* image) {
  return grownText([image](wchar_t* buffer, DWORD size) {
    return GetMappedFileNameW(GetCurrentProcess(), const_cast<void*>(image), buffer, size);
  });
}

// Where a loaded image's header bytes end (SizeOfHeaders: the loader maps
// them unchanged but for the image base it relocated to) and where its image
// base lies among them. False when `image` does not look like one.
bool headerLayoutOf(HMODULE image, DWORD& headerBytes, size_t& imageBaseOffset) {
  const auto* base = reinterpret_cast<const unsigned char*>(image);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  if (dos->e_magic != IMAGE_DOS_SIGNATURE || dos->e_lfanew <= 0)
    return false;
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  if (nt->Signature != IMAGE_NT_SIGNATURE ||
      nt->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR_MAGIC)
    return false;
  headerBytes = nt->OptionalHeader.SizeOfHeaders;
  imageBaseOffset = static_cast<size_t>(dos->e_lfanew) +
                    offsetof(IMAGE_NT_HEADERS, OptionalHeader) +
                    offsetof(IMAGE_OPTIONAL_HEADER, ImageBase);
  return headerBytes <= kMaxHeaderBytes &&
         imageBaseOffset + sizeof nt->OptionalHeader.ImageBase <= headerBytes;
}

// Whether the file open in `file` begins with the headers of `image`.
bool holdsImage(HANDLE file, HMODULE image) {
  DWORD headerBytes = 0;
  size_t imageBaseOffset = 0;
  if (!headerLayoutOf(image, headerBytes, imageBaseOffset))
    return false;
  std::vector<unsigned char> onDisk(headerBytes);
  DWORD read = 0;
  if (!ReadFile(file, onDisk.data(), headerBytes, &read, nullptr) || read != headerBytes)
    return false;
  const auto* loaded = reinterpret_cast<const unsigned char*>(image);
  const size_t afterImageBase = imageBaseOffset + sizeof(IMAGE_OPTIONAL_HEADER::ImageBase);
  return std::memcmp(onDisk.data(), loaded, imageBaseOffset) == 0 &&
         std::memcmp(onDisk.data() + afterImageBase, loaded + afterImageBase,
                     headerBytes - afterImageBase) == 0;
}

}  // namespace

std::wstring provenImageFolder(const std::wstring& candidate, HMODULE image) {
  // No write sharing: the file cannot change while its headers are read.
  const HANDLE opened =
      CreateFileW(candidate.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE)
    return std::wstring();
  const UniqueHandle file(opened);
  // The path and the headers come from the same open file, so the folder is
  // the one of the file that was proven, whatever a link does meanwhile.
  const std::wstring path = finalPathOf(file.get());
  const size_t slash = path.find_last_of(L'\\');
  if (slash == std::wstring::npos || !holdsImage(file.get(), image))
    return std::wstring();
  return path.substr(0, slash + 1);
}

std::wstring win32PathOfNtName(const std::wstring& ntName) {
  if (startsWith(ntName, L"\\??\\"))
    return L"\\\\?\\" + ntName.substr(4);
  if (startsWith(ntName, L"\\Device\\"))
    return L"\\\\?\\GLOBALROOT" + ntName;
  return ntName;
}

std::wstring mappedImagePath(const void* base) {
  return win32PathOfNtName(mappedFileNameOf(base));
}

std::wstring runningProgramFolder() {
  // Only the mapped name: on Windows it names the file the image was mapped
  // from, links already followed. The module file name is the one the
  // process was started by, which a link re-pointed since leads elsewhere.
  const HMODULE image = GetModuleHandleW(nullptr);
  const std::wstring mapped = mappedImagePath(image);
  return mapped.empty() ? std::wstring() : provenImageFolder(mapped, image);
}
