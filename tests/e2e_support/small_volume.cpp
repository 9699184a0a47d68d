#include "small_volume.h"

#include "text.h"

#include <algorithm>
#include <cstdlib>

namespace e2e {

std::wstring smallVolume() {
  const char* unixPath = std::getenv("ZEL_SMALL_VOLUME");
  if (!unixPath || !*unixPath)
    return L"";
  // Wine shows the Unix root as Z:.
  std::wstring path = L"Z:" + utf8ToWide(unixPath) + L"\\";
  std::replace(path.begin(), path.end(), L'/', L'\\');
  return path;
}

}  // namespace e2e
