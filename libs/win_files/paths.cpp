/*
 * Narrow paths are joined by Poco; a wide prefix test compares only the prefix's letters; any
 * entry whose attributes can be read counts as existing.
 */
#include "paths.h"

#include <Poco/Path.h>

#include <windows.h>

std::string joinPath(const std::string& base, const std::string& name) {
  Poco::Path joined(base);
  joined.append(Poco::Path(name));
  return joined.toString();
}

bool startsWith(const std::wstring& path, const std::wstring& prefix) {
  return path.compare(0, prefix.size(), prefix) == 0;
}

bool pathExists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}
