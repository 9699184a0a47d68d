#include "library_loading.h"

#include "encoding.h"

#include <Poco/Exception.h>

#include <windows.h>

namespace {

bool isSeparator(char c) {
  return c == '\\' || c == '/';
}

bool isFullyQualified(const std::string& path) {
  const bool driveRoot = path.size() >= 3 && path[1] == ':' && isSeparator(path[2]);
  const bool uncOrDevice = path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]);
  return driveRoot || uncOrDevice;
}

}  // namespace

std::string libraryPathInProgramFolder(const std::string& name, const std::string& programFolder) {
  return isFullyQualified(name) ? name : programFolder + name;
}

void loadLibraryFromProgramFolder(const std::string& name,
                                  const std::string& programFolder,
                                  Poco::SharedLibrary& library) {
  // A library loaded by full path looks for its dependencies in its own
  // folder first; the library directory takes the current directory's place
  // after it. An empty one would do on Windows, but Wine then keeps the
  // current directory.
  if (programFolder.empty() || !SetDllDirectoryW(utf8ToUtf16(programFolder).c_str()))
    throw Poco::LibraryLoadException(name);
  library.load(libraryPathInProgramFolder(name, programFolder));
}
