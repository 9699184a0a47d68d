// Loading the start module and the renderer libraries from the program folder
// by full path, never through a search: the launcher runs elevated, and
// whoever chose the working directory or PATH must not be able to place a
// library there that it would run.
#pragma once

#include <Poco/SharedLibrary.h>

#include <string>

// Where library `name` (UTF-8) is loaded from. A fully qualified path
// (X:\... or \\server\...) is taken as it is; anything else, a bare file name
// included, is taken below `programFolder` (UTF-8, trailing backslash).
std::string libraryPathInProgramFolder(const std::string& name, const std::string& programFolder);

// Takes the current directory out of the search for the library's own
// dependencies, then loads `name` (UTF-8) from where
// libraryPathInProgramFolder puts it. Throws Poco::LibraryLoadException when
// it cannot do both.
void loadLibraryFromProgramFolder(const std::string& name,
                                  const std::string& programFolder,
                                  Poco::SharedLibrary& library);
