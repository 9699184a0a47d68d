#include "library_loading.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Only a fully qualified path stands as it is; every other name, a bare one
// included, is taken below the program folder, so that no search, no ".\"
// and no drive-relative name can reach the current directory or PATH.
TEST(LibraryPathInProgramFolder, AnchorsEveryNameButAFullyQualifiedPathAtTheProgramFolder) {
  const std::string folder = "C:\\App\\";
  const std::pair<const char*, std::string> cases[] = {
      {"velotra.dll", "C:\\App\\velotra.dll"},
      {"libcef.dll", "C:\\App\\libcef.dll"},
      {"", "C:\\App\\"},
      {"D:\\Other\\velotra.dll", "D:\\Other\\velotra.dll"},
      {"D:/Other/velotra.dll", "D:/Other/velotra.dll"},
      {"\\\\server\\share\\velotra.dll", "\\\\server\\share\\velotra.dll"},
      {"sub\\velotra.dll", "C:\\App\\sub\\velotra.dll"},
      {"sub/velotra.dll", "C:\\App\\sub/velotra.dll"},
      {".\\velotra.dll", "C:\\App\\.\\velotra.dll"},
      {"..\\velotra.dll", "C:\\App\\..\\velotra.dll"},
      {"D:velotra.dll", "C:\\App\\D:velotra.dll"},
      {"\\velotra.dll", "C:\\App\\\\velotra.dll"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(libraryPathInProgramFolder(c.first, folder), c.second) << c.first;
}

}  // namespace
