#include "folder_mapping.h"

#include "encoding.h"
#include "file_names.h"

#include <Poco/Exception.h>
#include <Poco/Path.h>

#include <array>

namespace {

bool isDeviceDigit(wchar_t c) {
  // ¹ ² ³: Windows reads them as digits in a device name.
  return (c >= L'0' && c <= L'9') || c == L'\u00B9' || c == L'\u00B2' || c == L'\u00B3';
}

// Windows takes a name for a device by the part before its first dot, blanks
// at its end dropped, in any letter case: CON, PRN, AUX, NUL, COM0-COM9,
// LPT0-LPT9 (also with the digits ¹²³), CONIN$, CONOUT$.
bool isDeviceName(const std::wstring& name) {
  std::wstring stem = name.substr(0, name.find(L'.'));
  while (!stem.empty() && stem.back() == L' ')
    stem.pop_back();
  stem = foldedName(stem);
  static const std::array<const wchar_t*, 6> kDevices = {L"CON", L"PRN",    L"AUX",
                                                         L"NUL", L"CONIN$", L"CONOUT$"};
  for (const wchar_t* device : kDevices) {
    if (stem == device)
      return true;
  }
  return stem.size() == 4 && (stem.compare(0, 3, L"COM") == 0 || stem.compare(0, 3, L"LPT") == 0) &&
         isDeviceDigit(stem[3]);
}

bool nameTaken(const std::wstring& name, const std::vector<std::wstring>& names) {
  for (const std::wstring& taken : names) {
    if (sameFileName(name, taken))
      return true;
  }
  return false;
}

}  // namespace

std::wstring landingFolderName(const std::wstring& stagedName) {
  const std::wstring landing = stagedName.substr(0, stagedName.rfind(L'.'));
  return landing == L"." ? std::wstring() : landing;
}

std::wstring stagedFolderName(const std::wstring& folderName,
                              const std::vector<std::wstring>& siblingFiles) {
  if (folderName.find(L'.') == std::wstring::npos)
    return folderName;
  for (int attempt = 1;; ++attempt) {
    const std::wstring candidate =
        folderName + L".d" + (attempt == 1 ? std::wstring() : std::to_wstring(attempt));
    if (!nameTaken(candidate, siblingFiles))
      return candidate;
  }
}

bool walkKeepsName(const std::wstring& name) {
  if (name.empty() || name.back() == L'.' || name.back() == L' ' || isDeviceName(name))
    return false;
  try {
    const std::string utf8 = utf16ToUtf8(name);
    const Poco::Path path(utf8, Poco::Path::PATH_WINDOWS);
    return path.depth() == 0 && !path.isAbsolute() && path.getFileName() == utf8;
  } catch (const Poco::Exception&) {
    return false;
  }
}
