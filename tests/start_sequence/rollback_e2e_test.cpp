// An update whose start module cannot start, applied by the real starter.exe:
// the previous version is put back and started. Only when it cannot be put
// back whole, or fails too, does the start fail, with one box as ever.
#include "held_file.h"
#include "launcher_scenario.h"
#include "log_line.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using launcher::Installation;

const std::string kOldPng = "old png";
const std::string kNewPng = "new png";
const std::string kNewDll = "new dll";

// An installation whose velotra.dll is the test-bin fixture `installed`,
// with res\a.png, and an update staged that replaces both (velotra.dll by
// `staged`) and adds new.dll.
struct UpdatedInstallation {
  UpdatedInstallation(const std::wstring& tag,
                      const std::wstring& installed,
                      const std::wstring& staged)
      : app(tag, installed) {
    app.dir.writeFile(L"res\\a.png", kOldPng);
    app.dir.makeDir(L"delayup");
    app.dir.copyIn(e2e::testBinDir() + staged, L"delayup\\velotra.dll");
    app.dir.writeFile(L"delayup\\res\\a.png", kNewPng);
    app.dir.writeFile(L"delayup\\new.dll", kNewDll);
  }
  const e2e::ProgramDir& dir() const { return app.dir; }
  Installation app;
};

// Whether `path` holds the bytes of the test-bin fixture `fixture`.
bool sameFile(const std::wstring& path, const std::wstring& fixture) {
  const std::string bytes = e2e::readFile(path);
  return !bytes.empty() && bytes == e2e::readFile(e2e::testBinDir() + fixture);
}

std::vector<std::wstring> backupDirs(const e2e::ProgramDir& dir) {
  return e2e::matchingNames(dir.path() + L"bk_*");
}

// The log from the first "load dll" on, with each run of restore lines
// sorted (restores come in no defined order); `backup` names the backup
// directory the update created, for the lines that carry it.
std::vector<LogLine> startLines(const e2e::ProgramDir& dir, std::string& backup) {
  const launcher::StartupLog log = launcher::parseStartupLog(dir.readFile(L"log\\start.log"));
  std::vector<LogLine> lines;
  const std::string created = "create bak dir 1 ";
  for (const launcher::LogEntry& entry : log.entries) {
    if (entry.text.rfind(created, 0) == 0 && backup.empty())
      backup = entry.text.substr(created.size());
    if (!lines.empty() || entry.text.rfind("load dll ", 0) == 0)
      lines.push_back(entry);
  }
  const auto isRestore = [](const LogLine& line) {
    return line.text.rfind("restore file ", 0) == 0;
  };
  for (auto run = lines.begin(); run != lines.end();) {
    run = std::find_if(run, lines.end(), isRestore);
    const auto end = std::find_if_not(run, lines.end(), isRestore);
    std::sort(run, end, [](const LogLine& a, const LogLine& b) { return a.text < b.text; });
    run = end;
  }
  return lines;
}

// The two restore lines of the update, sorted.
std::vector<LogLine> restoreLines(const e2e::ProgramDir& dir, const std::string& backup) {
  const std::string program = e2e::wideToUtf8(dir.path());
  return {debug("restore file " + backup + "\\res\\a.png to " + program + "res\\a.png"),
          debug("restore file " + backup + "\\velotra.dll to " + program + "velotra.dll")};
}

std::vector<LogLine> concat(std::vector<std::vector<LogLine>> parts) {
  std::vector<LogLine> all;
  for (const auto& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

const LogLine kLoadVelotra = debug("load dll velotra.dll");
const LogLine kMainMissing = {'C', "get main symbol failed: main"};
const LogLine kLoadFailed = {'C', "load lib failed: velotra.dll"};

// The fixture's import of absent_dependency.dll is real, not bound to a stub.
TEST(Rollback, MissingImportFixtureCannotBeLoaded) {
  const std::wstring fixture = e2e::testBinDir() + L"missing_import_fixture.dll";
  ASSERT_TRUE(e2e::fileExists(fixture));
  HMODULE loaded = LoadLibraryW(fixture.c_str());
  EXPECT_EQ(loaded, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  if (loaded)
    FreeLibrary(loaded);
}

// A staged start module that cannot start, over a working one: the working
// one's main runs and its result is the exit code, every replaced file is the
// previous one again, the added one stays, no box, nothing left behind.
TEST(Rollback, StagedStartModuleThatCannotStartGivesWayToThePreviousOne) {
  const struct {
    const char* what;
    const wchar_t* staged;
    LogLine failure;
  } cases[] = {
      {"without main", L"no_main_fixture.dll", kMainMissing},
      {"importing a library that lies nowhere", L"missing_import_fixture.dll", kLoadFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UpdatedInstallation update(L"rollback", L"start_module_fixture.dll", c.staged);
    const std::wstring unloads = update.dir() / L"unloads.txt";
    e2e::RunOptions options;
    options.environment = {{L"ZEL_FIXTURE_RESULT", L"7"}, {L"ZEL_FIXTURE_UNLOAD_RECORD", unloads}};
    const e2e::RunResult run = e2e::run(update.dir().starter(), options);

    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 7u);
    EXPECT_TRUE(run.dialogs.empty());
    EXPECT_EQ(launcher::moduleCalls(update.dir()).size(), 1u);
    EXPECT_TRUE(sameFile(update.dir() / L"velotra.dll", L"start_module_fixture.dll"));
    EXPECT_EQ(update.dir().readFile(L"res\\a.png"), kOldPng);
    EXPECT_EQ(update.dir().readFile(L"new.dll"), kNewDll);
    EXPECT_FALSE(update.dir().exists(L"delayup"));
    EXPECT_TRUE(backupDirs(update.dir()).empty());
    // A module without main was let go before its file was replaced, as
    // Windows demands; one that never loaded was never there.
    if (c.failure == kMainMissing)
      EXPECT_EQ(e2e::readFile(unloads), "freed=1 in_place=1\n");
    else
      EXPECT_FALSE(e2e::fileExists(unloads));

    std::string backup;
    const std::vector<LogLine> lines = startLines(update.dir(), backup);
    EXPECT_EQ(
        lines,
        concat({{kLoadVelotra, c.failure},
                restoreLines(update.dir(), backup),
                {{'W', "update rolled back: " + c.failure.text}, kLoadVelotra, debug("start")}}));
  }
}

// A start module named by an absolute "/SD" path outside the program folder
// takes the libraries it imports from the program folder, where an update
// replaced one with a file that is no library: rolled back like any other.
TEST(Rollback, StartModuleOutsideTheProgramFolderIsRolledBackToo) {
  Installation app(L"rollback-outside", L"");
  const auto outside = e2e::ProgramDir::withoutStarter(L"rollback-module");
  outside.copyIn(e2e::testBinDir() + L"missing_import_fixture.dll", L"outside.dll");
  const std::wstring dependency = e2e::testBinDir() + L"..\\never-loaded\\absent_dependency.dll";
  app.dir.copyIn(dependency, L"absent_dependency.dll");
  app.dir.writeFile(L"delayup\\absent_dependency.dll", "no library");
  e2e::RunOptions options;
  options.arguments = e2e::quoted(L"/SD" + outside.path() + L"outside.dll");
  const e2e::RunResult run = e2e::run(app.dir.starter(), options);

  ASSERT_FALSE(run.timedOut);
  // absent_dependency.dll's function gives 5.
  EXPECT_EQ(run.exitCode, 5u);
  EXPECT_TRUE(run.dialogs.empty());
  EXPECT_EQ(app.dir.readFile(L"absent_dependency.dll"), e2e::readFile(dependency));
  EXPECT_FALSE(app.dir.exists(L"delayup"));
  EXPECT_TRUE(backupDirs(app.dir).empty());
  const std::vector<std::string> texts = launcher::logTexts(app.dir);
  const std::string failure = "load lib failed: " + e2e::wideToUtf8(outside.path()) + "outside.dll";
  EXPECT_TRUE(launcher::contains(texts, failure)) << ::testing::PrintToString(texts);
  EXPECT_TRUE(launcher::contains(texts, "update rolled back: " + failure));
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), "start");
}

// The previous start module has no main either: the box once, as without
// the update, after the roll back.
TEST(Rollback, PreviousStartModuleWithoutMainEitherShowsTheBoxOnce) {
  UpdatedInstallation update(L"rollback-both", L"no_main_fixture.dll", L"no_main_fixture.dll");
  const e2e::RunResult run = e2e::run(update.dir().starter());

  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 0u);
  ASSERT_EQ(run.dialogs.size(), 1u);
  launcher::expectAnsiBox(run.dialogs[0], launcher::kGbkMainMissingBox, L"加载主函数main出错");
  EXPECT_EQ(update.dir().readFile(L"res\\a.png"), kOldPng);
  EXPECT_FALSE(update.dir().exists(L"delayup"));
  EXPECT_TRUE(backupDirs(update.dir()).empty());
  std::string backup;
  const std::vector<LogLine> lines = startLines(update.dir(), backup);
  EXPECT_EQ(lines, concat({{kLoadVelotra, kMainMissing},
                           restoreLines(update.dir(), backup),
                           {{'W', "update rolled back: " + kMainMissing.text},
                            kLoadVelotra,
                            kMainMissing,
                            debug("start failed")}}));
}

// While the staged start module loads, the replaced res\a.png is held, as a
// program that has it open would: the roll back cannot put it back. No mixed
// version is started: the box, the backup directory with the only copy kept.
TEST(Rollback, PreviousVersionThatCannotBePutBackWholeIsNotStarted) {
  UpdatedInstallation update(L"rollback-held", L"start_module_fixture.dll", L"no_main_fixture.dll");
  const std::wstring pause = L"zel-rollback-" + std::to_wstring(GetCurrentProcessId());
  HANDLE entered = CreateEventW(nullptr, TRUE, FALSE, (pause + L".entered").c_str());
  HANDLE resume = CreateEventW(nullptr, TRUE, FALSE, (pause + L".resume").c_str());
  std::unique_ptr<HeldFile> held;
  std::thread holder([&] {
    if (WaitForSingleObject(entered, 60000) == WAIT_OBJECT_0)
      held.reset(new HeldFile(update.dir() / L"res\\a.png"));
    SetEvent(resume);
  });
  e2e::RunOptions options;
  options.environment = {{L"ZEL_FIXTURE_PAUSE", pause}};
  const e2e::RunResult run = e2e::run(update.dir().starter(), options);
  holder.join();
  const bool wasHeld = held != nullptr;
  held.reset();
  CloseHandle(entered);
  CloseHandle(resume);

  ASSERT_TRUE(wasHeld);
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 0u);
  ASSERT_EQ(run.dialogs.size(), 1u);
  launcher::expectAnsiBox(run.dialogs[0], launcher::kGbkMainMissingBox, L"加载主函数main出错");
  EXPECT_TRUE(launcher::moduleCalls(update.dir()).empty());
  EXPECT_EQ(update.dir().readFile(L"res\\a.png"), kNewPng);
  const std::vector<std::wstring> kept = backupDirs(update.dir());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(update.dir().readFile(kept[0] + L"\\res\\a.png"), kOldPng);

  std::string backup;
  const std::vector<LogLine> lines = startLines(update.dir(), backup);
  EXPECT_EQ(backup, e2e::wideToUtf8(update.dir().path() + kept[0]));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), kLoadVelotra), 1)
      << ::testing::PrintToString(lines);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[1], kMainMissing);
  EXPECT_EQ(std::vector<LogLine>(lines.end() - 2, lines.end()),
            (std::vector<LogLine>{{'W', "restore failed, keep bak dir " + backup},
                                  debug("start failed")}));
}

// A good update: the backup directory is gone before the start module's main
// runs, which sees the folder as it will stay.
TEST(Rollback, GoodUpdateLeavesNoBackupForTheStartModuleToSee) {
  UpdatedInstallation update(L"rollback-good", L"no_main_fixture.dll", L"start_module_fixture.dll");
  const e2e::RunResult run = e2e::run(update.dir().starter());

  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_TRUE(run.dialogs.empty());
  const auto calls = launcher::moduleCalls(update.dir());
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].backupDirs, 0);
  EXPECT_EQ(update.dir().readFile(L"res\\a.png"), kNewPng);
  std::string backup;
  EXPECT_EQ(startLines(update.dir(), backup), (std::vector<LogLine>{kLoadVelotra, debug("start")}));
}

// Starts that load nothing (no start-module name, "/SD" alone, a "/SD" name
// too long) have nothing to roll back for: the update stays, the backup
// directory goes, the box is the one without an update.
TEST(Rollback, StartThatLoadsNothingKeepsTheUpdateAndLeavesNoBackup) {
  const struct {
    const char* what;
    bool withoutName;
    std::wstring arguments;
    const char* box;
    DWORD exitCode;
  } cases[] = {
      {"no start-module name", true, L"", launcher::kGbkMissingModuleBox, static_cast<DWORD>(-1)},
      {"/SD alone", false, L"/SD", launcher::kGbkLoadFailedBox, 0},
      {"/SD name too long", false, L"/SD" + std::wstring(100, L'a'), launcher::kGbkLoadFailedBox,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UpdatedInstallation update(L"rollback-noload", L"start_module_fixture.dll",
                               L"no_main_fixture.dll");
    const std::wstring starter =
        c.withoutName ? launcher::starterWithoutStartModuleName(update.dir(), L"stripped.exe")
                      : update.dir().starter();
    e2e::RunOptions options;
    options.arguments = c.arguments;
    const e2e::RunResult run = e2e::run(starter, options);

    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, c.exitCode);
    ASSERT_EQ(run.dialogs.size(), 1u);
    EXPECT_EQ(run.dialogs[0].text, launcher::ansiText(c.box));
    EXPECT_TRUE(sameFile(update.dir() / L"velotra.dll", L"no_main_fixture.dll"));
    EXPECT_EQ(update.dir().readFile(L"res\\a.png"), kNewPng);
    EXPECT_FALSE(update.dir().exists(L"delayup"));
    EXPECT_TRUE(backupDirs(update.dir()).empty());
    for (const std::string& text : launcher::logTexts(update.dir()))
      EXPECT_EQ(text.find("rolled back"), std::string::npos) << text;
  }
}

}  // namespace
