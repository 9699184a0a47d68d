#include "final_path.h"

#include "paths.h"

namespace {

constexpr wchar_t kLocalPrefix[] = L"\\\\?\\";
constexpr wchar_t kUncPrefix[] = L"\\\\?\\UNC\\";

}  // namespace

std::wstring finalPathOf(HANDLE handle) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetFinalPathNameByHandleW(
        handle, &path[0], static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0)
      return std::wstring();
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(length);  // the size it needs, terminating NUL included
  }
  // "\\?\C:\App\x" and "\\?\UNC\server\share\x" name what "C:\App\x" and
  // "\\server\share\x" name.
  if (startsWith(path, kUncPrefix))
    return L"\\\\" + path.substr(std::wstring(kUncPrefix).size());
  if (startsWith(path, kLocalPrefix))
    return path.substr(std::wstring(kLocalPrefix).size());
  return path;
}
