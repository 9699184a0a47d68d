// Both halves of the update contract side by side: the name an updater
// stages a folder under and where the launcher's walk puts it; the guard name
// an updater derives from the launcher's path and the one the launcher
// derives from its argv[0].
#include "encoding.h"
#include "folder_mapping.h"
#include "update_guard.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string utf8(const std::wstring& text) {
  return utf16ToUtf8(text);
}

// --- folder names ------------------------------------------------------------

// A folder meant to land as `target` beside the staged files `siblingFiles`
// is staged as `staged`, which the walk puts back into `target`.
struct MappingCase {
  const char* what;
  std::wstring target;
  std::vector<std::wstring> siblingFiles;
  std::wstring staged;
};

const MappingCase kMappingCases[] = {
    {"no dot", L"res", {}, L"res"},
    {"one dot", L"locales.v2", {}, L"locales.v2.d"},
    {"several dots", L"Qt5.15", {}, L"Qt5.15.d"},
    {"several dots", L"a.b.c", {L"a.b"}, L"a.b.c.d"},
    {"hidden", L".cache", {}, L".cache.d"},
    {"collides with a staged file", L"lib.x64", {L"lib.x64.d"}, L"lib.x64.d2"},
    {"collides in another letter case", L"lib.x64", {L"LIB.X64.D", L"Lib.X64.d2"}, L"lib.x64.d3"},
    {"a file of the folder's own name is no collision", L"x.y", {L"x.y"}, L"x.y.d"},
    {"non-ASCII", L"\u6570\u636e.v1", {}, L"\u6570\u636e.v1.d"},
    {"non-ASCII collision", L"\u00c4rger.x", {L"\u00e4rger.x.d"}, L"\u00c4rger.x.d2"},
};

TEST(UpdateContract, AStagedFolderLandsOnItsTarget) {
  for (const MappingCase& c : kMappingCases) {
    SCOPED_TRACE(std::string(c.what) + ": " + utf8(c.target));
    const std::wstring staged = stagedFolderName(c.target, c.siblingFiles);
    EXPECT_EQ(utf8(staged), utf8(c.staged));
    EXPECT_EQ(utf8(landingFolderName(staged)), utf8(c.target)) << "staged as " << utf8(staged);
    EXPECT_TRUE(walkKeepsName(staged)) << utf8(staged);
    for (const std::wstring& file : c.siblingFiles)
      EXPECT_NE(CompareStringOrdinal(staged.c_str(), -1, file.c_str(), -1, TRUE), CSTR_EQUAL)
          << "takes the name of the file " << utf8(file);
  }
}

// The walk's side as the README tells it to an updater of its own.
TEST(UpdateContract, AStagedFolderLandsUnderItsNameWithoutTheLastSuffix) {
  const std::pair<std::wstring, std::wstring> cases[] = {
      {L"plugins.new", L"plugins"},
      {L"lib.x64", L"lib"},
      {L"res", L"res"},
      {L"Qt5.15.d", L"Qt5.15"},
      {L".cache.d", L".cache"},
      // All suffix: into the folder the parent lands in.
      {L".cache", L""},
      {L"..x", L""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(utf8(landingFolderName(c.first)), utf8(c.second)) << utf8(c.first);
}

TEST(UpdateContract, TheWalkKeepsOnlyNamesThatComeBackWhole) {
  for (const wchar_t* kept : {L"a.dll", L".cache", L"\u6570\u636e", L"x.d2"})
    EXPECT_TRUE(walkKeepsName(kept)) << utf8(kept);
  for (const wchar_t* refused : {L"", L"trailing.", L"space ", L"CON", L"nul.txt", L"com1", L".."})
    EXPECT_FALSE(walkKeepsName(refused)) << utf8(refused);
}

// --- the guard's name ---------------------------------------------------------

// The launcher path an updater is given, and the argv[0] the launcher gets
// when started by it under the current ANSI code page: both sides must derive
// the guard of `hashed`, the text whose MD5 names it.
struct GuardCase {
  const char* what;
  std::wstring launcherPath;
  std::string argv0;   // ANSI code page
  std::string hashed;  // UTF-8
  const char* name;    // where the code page does not matter
};

std::vector<GuardCase> guardCases() {
  std::vector<GuardCase> cases = {
      {"README", L"D:\\App\\starter.exe", "D:\\App\\starter.exe", "d:_app_starter.exe_update",
       "7862561deace7fe51ce1790c1551d28f"},
      {"upper case", L"D:\\APP\\STARTER.EXE", "D:\\APP\\STARTER.EXE", "d:_app_starter.exe_update",
       "7862561deace7fe51ce1790c1551d28f"},
      {"slashes and colons stay", L"C:/Program Files/App/starter.exe",
       "C:/Program Files/App/starter.exe", "c:/program files/app/starter.exe_update",
       "a74424d6d9aa8f0a1f296f45769fa9b4"},
      {"bare name", L"starter.exe", "starter.exe", "starter.exe_update",
       "d525d5cf7be12a562cae8bd0b13795cc"},
  };
  if (GetACP() == 1252) {
    // The README's: "Ä" is not lowered, and is hashed as UTF-8.
    cases.push_back({"non-ASCII", L"C:\\\u00c4pp\\starter.exe", "C:\\\xc4pp\\starter.exe",
                     "c:_\xc3\x84pp_starter.exe_update", "6a0502573892e46732cfb408f05e5b13"});
    cases.push_back({"a path the code page cannot spell", L"C:\\\u5e94\u7528\\starter.exe",
                     "C:\\??\\starter.exe", "c:_??_starter.exe_update", nullptr});
  }
  if (GetACP() == 936) {
    cases.push_back({"non-ASCII", L"C:\\\u5e94\u7528\\starter.exe",
                     "C:\\\xd3\xa6\xd3\xc3\\starter.exe",
                     "c:_\xe5\xba\x94\xe7\x94\xa8_starter.exe_update", nullptr});
    cases.push_back({"a path the code page cannot spell", L"C:\\\u0915\\starter.exe",
                     "C:\\?\\starter.exe", "c:_?_starter.exe_update", nullptr});
  }
  return cases;
}

TEST(UpdateContractCodePage, TheUpdaterAndTheLauncherNameTheSameGuard) {
  for (const GuardCase& c : guardCases()) {
    SCOPED_TRACE(std::string(c.what) + " (code page " + std::to_string(GetACP()) + ")");
    const std::string launcherSide = updateGuardName(c.argv0);
    EXPECT_EQ(launcherSide, md5Hex(c.hashed));
    if (c.name) {
      EXPECT_EQ(launcherSide, c.name);
    }
    EXPECT_EQ(updateGuardNameOf(c.launcherPath), launcherSide);
  }
}

}  // namespace
