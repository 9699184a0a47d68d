// The real starter.exe installed in a folder whose name the ANSI code page
// cannot spell, as below a user profile in another script: argv[0] then holds
// '?' for those characters, yet the log, the update, the libraries and the
// crash dumps all belong in that folder.
#include "launcher_scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using launcher::Installation;

namespace {

bool ansiCanSpell(const std::wstring& text) {
  BOOL usedDefault = FALSE;
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(), -1, nullptr, 0, nullptr,
                      &usedDefault);
  return !usedDefault;
}

// A folder name with a blank and with every one of an emoji, Hangul and
// Chinese that this code page cannot spell: all three under 1252, the emoji
// and Hangul under 936.
std::wstring unspellableTag() {
  std::wstring tag = L"app ";
  for (const wchar_t* piece : {L"\U0001F600", L"\xd55c\xae00", L"\x4e2d\x6587"})
    if (!ansiCanSpell(piece))
      tag += piece;
  return tag;
}

// An installation below such a folder, checked to be one.
struct UnspellableInstallation : Installation {
  explicit UnspellableInstallation(const std::wstring& module = L"start_module_fixture.dll")
      : Installation(unspellableTag(), module) {
    EXPECT_GE(unspellableTag().size(), std::wstring(L"app ").size() + 4);
    EXPECT_FALSE(ansiCanSpell(dir.path()));
  }
};

std::vector<std::string> texts(const e2e::ProgramDir& dir) {
  return launcher::entryTexts(launcher::parseStartupLog(dir.readFile(L"log\\start.log")));
}

bool contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::wstring parentOf(const std::wstring& folder) {
  const std::wstring trimmed = folder.substr(0, folder.size() - 1);
  return trimmed.substr(0, trimmed.find_last_of(L'\\') + 1);
}

std::wstring nameOf(const std::wstring& folder) {
  const std::wstring trimmed = folder.substr(0, folder.size() - 1);
  return trimmed.substr(trimmed.find_last_of(L'\\') + 1);
}

// Started by its full path as Explorer does, or by a path relative to the
// parent folder: either way a staged update is applied in that folder, the
// log is written there, and the start module runs with the narrow argv.
TEST(UnspellableProgramFolder, StartLogsThereAppliesTheUpdateAndRunsTheStartModule) {
  const struct {
    const char* what;
    bool relative;
  } cases[] = {{"full path", false}, {"relative to the parent folder", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UnspellableInstallation app;
    const std::wstring stagedName = L"res\\" + unspellableTag() + L".txt";
    app.dir.writeFile(L"app.dll", "old app");
    app.dir.writeFile(L"delayup\\app.dll", "new app");
    app.dir.writeFile(L"delayup\\" + stagedName, "new text");
    e2e::RunOptions options;
    if (c.relative) {
      options.workingDir = parentOf(app.dir.path());
      options.argv0 = e2e::quoted(nameOf(app.dir.path()) + L"\\starter.exe");
    }
    const e2e::RunResult run = e2e::run(app.dir.starter(), options);

    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_TRUE(run.dialogs.empty()) << e2e::wideToUtf8(run.dialogs[0].text);
    const auto calls = launcher::moduleCalls(app.dir);
    ASSERT_EQ(calls.size(), 1u);
    // The start module still gets the ANSI argv[0], '?' and all.
    EXPECT_NE(calls[0].argv[0].find('?'), std::string::npos) << calls[0].argv[0];

    EXPECT_EQ(app.dir.readFile(L"app.dll"), "new app");
    EXPECT_EQ(app.dir.readFile(stagedName), "new text");
    EXPECT_FALSE(app.dir.exists(L"delayup"));
    EXPECT_TRUE(e2e::matchingNames(app.dir.path() + L"bk_*").empty());
    EXPECT_FALSE(e2e::isDirectory(parentOf(app.dir.path()) + L"log"));

    const auto lines = texts(app.dir);
    EXPECT_TRUE(contains(lines, "logger initialized"));
    EXPECT_TRUE(contains(lines, "delayup " + app.dir.utf8Path() + "delayup"))
        << ::testing::PrintToString(lines);
    EXPECT_TRUE(contains(lines, "update file app.dll"));
    EXPECT_TRUE(contains(lines, "update file " + e2e::wideToUtf8(unspellableTag()) + ".txt"));
    EXPECT_TRUE(contains(lines, "start"));
  }
}

// The start module's and the renderer library's search from such a folder:
// a relative /SD path is taken below the program folder and the renderer
// library beside the program, while the working directory holds planted
// copies without main that would show a box.
TEST(UnspellableProgramFolder, LibrariesComeFromThatFolderNotTheWorkingDirectory) {
  const struct {
    const char* what;
    const wchar_t* arguments;
    const wchar_t* fixtureAs;
    bool logged;  // the renderer host does not set up the log
  } cases[] = {
      {"relative /SD path", L"/SDsub\\velotra.dll", L"sub\\velotra.dll", true},
      {"renderer library", L"--type=renderer", L"ZelWebRenderer.dll", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UnspellableInstallation app(L"");
    app.dir.makeDir(L"sub");
    app.dir.copyIn(e2e::testBinDir() + L"start_module_fixture.dll", c.fixtureAs);
    // Any library stands in for the CEF runtime the renderer host loads first.
    app.dir.copyIn(e2e::testBinDir() + L"no_main_fixture.dll", L"libcef.dll");
    e2e::ProgramDir working(L"plantedcwd");
    working.makeDir(L"sub");
    working.copyIn(e2e::testBinDir() + L"no_main_fixture.dll", c.fixtureAs);
    e2e::RunOptions options;
    options.workingDir = working.path();
    options.arguments = c.arguments;
    const e2e::RunResult run = e2e::run(app.dir.starter(), options);

    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_TRUE(run.dialogs.empty()) << e2e::wideToUtf8(run.dialogs[0].text);
    EXPECT_EQ(launcher::moduleCalls(app.dir).size(), 1u);
    EXPECT_EQ(app.dir.exists(L"log\\start.log"), c.logged);
    EXPECT_FALSE(working.exists(L"log"));
  }
}

TEST(UnspellableProgramFolder, CrashLeavesItsDumpInThatFoldersDmp) {
  UnspellableInstallation app(L"crash_module_fixture.dll");
  e2e::RunOptions options;
  options.environment = {{L"ZEL_CRASH", L"access_violation"}};
  const e2e::RunResult run = e2e::run(app.dir.starter(), options);

  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 0xC0000005u);
  EXPECT_TRUE(run.dialogs.empty()) << e2e::wideToUtf8(run.dialogs[0].text);
  EXPECT_TRUE(contains(texts(app.dir), "start"));
  const std::vector<std::wstring> dumps = e2e::matchingNames(app.dir.path() + L"dmp\\*.dmp");
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(app.dir.readFile(L"dmp\\" + dumps[0]).substr(0, 4), "MDMP");
}

// The guard stays derived from the ANSI argv[0], as the updater derives it:
// an updater holding the guard of the name the start module received keeps
// the next start out.
TEST(UnspellableProgramFolder, UpdateGuardIsStillNamedAfterTheAnsiArgv0) {
  UnspellableInstallation app;
  ASSERT_EQ(e2e::run(app.dir.starter()).exitCode, 0u);
  const auto calls = launcher::moduleCalls(app.dir);
  ASSERT_EQ(calls.size(), 1u);
  const std::wstring guard = launcher::guardNameFor(calls[0].argv[0]);

  HANDLE held = CreateMutexW(nullptr, TRUE, guard.c_str());
  ASSERT_NE(held, nullptr);
  const e2e::RunResult run = e2e::run(app.dir.starter());
  ReleaseMutex(held);
  CloseHandle(held);

  EXPECT_EQ(run.exitCode, static_cast<DWORD>(-1));
  ASSERT_EQ(run.dialogs.size(), 1u);
  EXPECT_EQ(run.dialogs[0].text, L"更新程序正在运行，请等待更新完成！");
  EXPECT_EQ(launcher::moduleCalls(app.dir).size(), 1u);
}

}  // namespace
