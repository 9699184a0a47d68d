#include "folder_mapping.h"

#include "encoding.h"
#include "file_names.h"

#include <Poco/Exception.h>
#include <Poco/Path.h>

#include <array>

namespace {

bool isDeviceName(const std::wstring& name) {
  const std::wstring stem = foldedName(name.substr(0, name.find(L'.')));
  static const std::array<const wchar_t*, 4> kDevices = {L"CON", L"PRN", L"AUX", L"NUL"};
  for (const wchar_t* device : kDevices) {
    if (stem == device)
      return true;
  }
  return stem.size() == 4 && (stem.compare(0, 3, L"COM") == 0 || stem.compare(0, 3, L"LPT") == 0) &&
         stem[3] >= L'1' && stem[3] <= L'9';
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
