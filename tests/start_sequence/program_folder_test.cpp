// The program folder decided in the test process: the folder of the file a
// name leads to, taken only when that file is the running image.
#include "program_folder.h"

#include "directory_link.h"
#include "e2e_support.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace {

std::wstring ownImagePath() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return path;
}

size_t imageBaseOffset(const std::string& image) {
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image.data());
  return static_cast<size_t>(dos->e_lfanew) + offsetof(IMAGE_NT_HEADERS, OptionalHeader) +
         offsetof(IMAGE_OPTIONAL_HEADER, ImageBase);
}

size_t timeStampOffset(const std::string& image) {
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image.data());
  return static_cast<size_t>(dos->e_lfanew) + offsetof(IMAGE_NT_HEADERS, FileHeader) +
         offsetof(IMAGE_FILE_HEADER, TimeDateStamp);
}

// Which file a candidate name leads to, and whether that folder comes back.
TEST(ProvenImageFolder, IsTheFolderOfTheRunningImageOrOfAnIdenticalCopyOnly) {
  const HMODULE self = GetModuleHandleW(nullptr);
  const std::string image = e2e::readFile(ownImagePath());
  ASSERT_GT(image.size(), 4096u);
  e2e::ProgramDir copies = e2e::ProgramDir::withoutStarter(L"imagecopies");
  const auto place = [&](const std::wstring& name, std::string bytes) {
    copies.writeFile(name, bytes);
    return copies / name;
  };
  std::string rebased = image;
  rebased[imageBaseOffset(image) + 2] ^= 0x40;  // relocation rewrites this field in memory
  std::string restamped = image;
  restamped[timeStampOffset(image)] ^= 0x01;
  e2e::ProgramDir other(L"otherprogram");  // holds starter.exe, another program

  const struct {
    const char* what;
    std::wstring candidate;
    std::wstring folder;  // empty: refused
  } cases[] = {
      {"the running image", ownImagePath(), e2e::testBinDir()},
      {"an identical copy", place(L"same\\copy.exe", image), copies / L"same\\"},
      {"a copy whose image base differs", place(L"rebased\\copy.exe", rebased),
       copies / L"rebased\\"},
      {"a copy whose headers differ elsewhere", place(L"restamped\\copy.exe", restamped), L""},
      {"headers cut short", place(L"short\\copy.exe", image.substr(0, 200)), L""},
      {"another program", other.starter(), L""},
      {"a file that is not there", copies / L"missing.exe", L""},
      {"a folder", copies.path(), L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(provenImageFolder(c.candidate, self), c.folder);
  }
}

// A link on the way is followed: the folder is where the file really lies,
// and it stays so when the link points elsewhere afterwards.
TEST(ProvenImageFolder, FollowsADirectoryLinkToTheFolderTheImageReallyLiesIn) {
  const HMODULE self = GetModuleHandleW(nullptr);
  e2e::ProgramDir real = e2e::ProgramDir::withoutStarter(L"linkreal");
  real.copyIn(ownImagePath(), L"copy.exe");
  e2e::ProgramDir links = e2e::ProgramDir::withoutStarter(L"links");
  const std::wstring link = links / L"app";
  ASSERT_TRUE(makeDirectoryLink(link, real.path().substr(0, real.path().size() - 1)));

  EXPECT_EQ(provenImageFolder(link + L"\\copy.exe", self), real.path());
}

TEST(Win32PathOfNtName, TurnsAMappedFileNameIntoAPathCreateFileTakes) {
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"\\??\\C:\\App\\starter.exe", L"\\\\?\\C:\\App\\starter.exe"},
      {L"\\??\\UNC\\server\\share\\starter.exe", L"\\\\?\\UNC\\server\\share\\starter.exe"},
      {L"\\Device\\HarddiskVolume3\\App\\starter.exe",
       L"\\\\?\\GLOBALROOT\\Device\\HarddiskVolume3\\App\\starter.exe"},
      {L"C:\\App\\starter.exe", L"C:\\App\\starter.exe"},
      {L"", L""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(win32PathOfNtName(c.first), c.second) << e2e::wideToUtf8(c.first);
}

TEST(RunningProgramFolder, IsTheFolderOfThisTestProgram) {
  EXPECT_EQ(runningProgramFolder(), e2e::testBinDir());
}

}  // namespace
