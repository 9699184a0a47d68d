// What stage-update copies is what it checked: the source is listed and read
// with the guard held, every file opened relative to its folder, held open
// since the listing, and checked there. A folder, or the source itself, put
// aside for a link to a folder the user may not read is refused, never
// followed; a source another program only reads is staged.
#include "directory_link.h"
#include "dll_override.h"
#include "everyone_access.h"
#include "held_file.h"
#include "launcher_scenario.h"
#include "stage_run.h"
#include "staged_files.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using launcher::Installation;

std::wstring stageArguments(const std::wstring& launcher, const std::wstring& source) {
  return L"--launcher " + e2e::quoted(launcher) + L" --from " + e2e::quoted(source);
}

std::wstring withoutTrailingBackslash(std::wstring path) {
  if (!path.empty() && path.back() == L'\\')
    path.pop_back();
  return path;
}

TEST(StageUpdateSource, FolderSwappedForALinkIsRefusedNeverFollowed) {
  struct Case {
    const char* what;
    const wchar_t* point;  // where stage-update stands while the swap is made
    unsigned count;
    const wchar_t* swapped;  // below the source; empty: the source itself
  };
  const Case cases[] = {
      {"a folder of the source, while the guard is awaited", L"sourceResolved", 1, L"plugins"},
      {"the source itself, while the guard is awaited", L"sourceResolved", 1, L""},
      {"a folder not yet copied, after the listing", L"fileCopied", 1, L"plugins"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Installation app(L"stage-swap");
    const e2e::ProgramDir secret = e2e::ProgramDir::withoutStarter(L"secret");
    secret.writeFile(L"TOPSECRET.txt", "TOPSECRET");
    secret.writeFile(L"core.dll", "TOPSECRET");
    const e2e::ProgramDir downloads = e2e::ProgramDir::withoutStarter(L"downloads");
    const std::wstring source = downloads / L"app-2.1\\";
    downloads.writeFile(L"app-2.1\\a.dll", "a");
    downloads.writeFile(L"app-2.1\\plugins\\core.dll", "core");

    staging::StoppedStaging stopped(c.point, c.count, stageArguments(app.dir.starter(), source));
    ASSERT_TRUE(stopped.stopped());
    // A folder stage-update holds cannot be moved away at all; one that can
    // is refused once swapped.
    const bool swapped = swapForDirectoryLink(withoutTrailingBackslash(source + c.swapped),
                                              withoutTrailingBackslash(secret.path()));
    EXPECT_EQ(stopped.finish(), swapped ? 6u : 0u);

    staging::startApplication(app);
    staging::expectMissing(app.dir, {L"TOPSECRET.txt", L"plugins\\TOPSECRET.txt"});
    if (swapped)
      staging::expectMissing(app.dir, {L"core.dll", L"plugins\\core.dll", L"a.dll"});
    else
      staging::expectFiles(app.dir, {{L"a.dll", "a"}, {L"plugins\\core.dll", "core"}});
    staging::expectNoStagingLeft(app.dir);
  }
}

// What is checked is the source as it is once the guard is held: rights that
// change while stage-update waits for it are the rights judged.
TEST(StageUpdateSource, RightsGivenAwayWhileTheGuardIsAwaitedAreSeen) {
  Installation app(L"stage-late-rights");
  const e2e::ProgramDir source = e2e::ProgramDir::withoutStarter(L"src");
  staging::writeFiles(source, {{L"a.dll", "a"}, {L"plugins\\core.dll", "core"}});
  staging::StoppedStaging stopped(L"sourceResolved", 1,
                                  stageArguments(app.dir.starter(), source.path()));
  ASSERT_TRUE(stopped.stopped());
  ASSERT_TRUE(letEveryoneChange(source / L"plugins"));
  EXPECT_EQ(stopped.finish(), 13u);
  staging::startApplication(app);
  staging::expectMissing(app.dir, {L"a.dll", L"plugins\\core.dll"});
}

// The source is opened for reading only: another program that shares it for
// reading only is no obstacle, as a folder the caller may only read is none.
TEST(StageUpdateSource, SourceSharedForReadingOnlyIsStaged) {
  Installation app(L"stage-read-only");
  const e2e::ProgramDir source = e2e::ProgramDir::withoutStarter(L"src");
  staging::writeFiles(source, {{L"a.dll", "a"}, {L"res\\b.png", "b"}});
  HANDLE holders[2];
  for (int i = 0; i < 2; ++i) {
    const std::wstring folder = i == 0 ? source.path() : source / L"res";
    holders[i] = CreateFileW(folder.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(holders[i], INVALID_HANDLE_VALUE);
  }
  const staging::StageRun run = staging::stage(app.dir.starter(), source.path());
  for (HANDLE holder : holders)
    CloseHandle(holder);
  EXPECT_EQ(run.exitCode, 0u) << run.errors;

  staging::startApplication(app);
  staging::expectFiles(app.dir, {{L"a.dll", "a"}, {L"res\\b.png", "b"}});
}

// A leftover of an earlier run that a reader holds open cannot be removed;
// it is moved aside, and removed by a later run once let go.
TEST(StageUpdateSource, LeftoverHeldByAReaderBlocksNoLaterStaging) {
  for (const wchar_t* side : {L"delayup.replaced", L"delayup.staging"}) {
    SCOPED_TRACE(e2e::wideToUtf8(side));
    Installation app(L"stage-leftover");
    // With "delayup" there, the leftover is no swap cut short.
    app.dir.writeFile(L"delayup\\earlier.dll", "earlier");
    app.dir.writeFile(std::wstring(side) + L"\\old.dll", "old");
    const e2e::ProgramDir source = e2e::ProgramDir::withoutStarter(L"src");
    source.writeFile(L"app.dll", "new app");
    {
      HeldFile reader(app.dir / (std::wstring(side) + L"\\old.dll"));
      const staging::StageRun run = staging::stage(app.dir.starter(), source.path());
      EXPECT_EQ(run.exitCode, 0u) << run.errors;
      EXPECT_FALSE(app.dir.exists(side));
    }
    const staging::StageRun next = staging::stage(app.dir.starter(), source.path());
    EXPECT_EQ(next.exitCode, 0u) << next.errors;
    // "delayup.*" matches "delayup" too.
    EXPECT_EQ(e2e::matchingNames(app.dir / L"delayup.*"), std::vector<std::wstring>{L"delayup"});

    staging::startApplication(app);
    staging::expectFiles(app.dir, {{L"app.dll", "new app"}, {L"earlier.dll", "earlier"}});
    EXPECT_FALSE(app.dir.exists(L"old.dll"));
    staging::expectNoStagingLeft(app.dir);
  }
}

// stage-update may be run from a download folder: a DLL planted beside it
// under the name of one it could load is never loaded, even where the
// system prefers a DLL beside the program to its own.
TEST(StageUpdateSource, DllPlantedBesideStageUpdateIsNotLoaded) {
  const e2e::ProgramDir downloads = e2e::ProgramDir::withoutStarter(L"planted");
  downloads.copyIn(staging::stageUpdateExe(), L"planted-stage-update.exe");
  downloads.copyIn(e2e::testBinDir() + L"planted_library_fixture.dll", L"IPHLPAPI.DLL");
  const e2e::WineDllOverride nativeFirst(L"planted-stage-update.exe", L"iphlpapi",
                                         L"native,builtin");
  Installation app(L"stage-planted");
  const e2e::ProgramDir source = e2e::ProgramDir::withoutStarter(L"src");
  source.writeFile(L"app.dll", "new app");

  const staging::StageRun run = staging::stageWith(
      downloads / L"planted-stage-update.exe", stageArguments(app.dir.starter(), source.path()));
  EXPECT_EQ(run.exitCode, 0u) << run.errors;
  EXPECT_FALSE(downloads.exists(L"IPHLPAPI.DLL.loaded"));
}

}  // namespace
