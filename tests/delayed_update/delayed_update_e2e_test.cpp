// Staged updates applied by the real starter.exe, each in a fresh program
// directory, with file contents compared byte for byte.
#include "directory_link.h"
#include "e2e_support.h"
#include "held_file.h"
#include "holding_fixture.h"
#include "launcher_scenario.h"
#include "log_line.h"
#include "worked_example.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using launcher::Installation;

// What the delayed update logged: the entries between the log set-up and the
// announcement of the start module.
std::vector<LogLine> updateLines(const e2e::ProgramDir& dir) {
  const launcher::StartupLog log = launcher::parseStartupLog(dir.readFile(L"log\\start.log"));
  std::vector<LogLine> lines;
  bool inside = false;
  for (const launcher::LogEntry& entry : log.entries) {
    if (entry.text == "logger initialized") {
      inside = true;
      lines.clear();
    } else if (entry.text.rfind("load dll ", 0) == 0) {
      inside = false;
    } else if (inside) {
      lines.push_back(entry);
    }
  }
  return lines;
}

// The backup directory the update named in its third line.
std::string backupNamedIn(const std::vector<LogLine>& lines) {
  const std::string prefix = "create bak dir 1 ";
  return lines.size() > 2 && lines[2].text.rfind(prefix, 0) == 0
             ? lines[2].text.substr(prefix.size())
             : std::string();
}

std::vector<std::wstring> backupDirs(const e2e::ProgramDir& dir) {
  return e2e::matchingNames(dir.path() + L"bk_*");
}

// file_holder holds `file` without sharing until the launcher's log shows
// `text`.
e2e::HoldingFixture holdUntilLogged(const std::wstring& file,
                                    const std::wstring& log,
                                    const std::wstring& text) {
  return e2e::HoldingFixture(
      L"file_holder.exe", e2e::quoted(file) + L" " + e2e::quoted(log) + L" " + e2e::quoted(text));
}

// Starts the launcher of `dir` while file_holder holds its `held` until the
// launcher logs `text`: the start ends by itself, normally, and the holder
// has let go.
void startWhileHeldUntilLogged(const e2e::ProgramDir& dir,
                               const std::wstring& held,
                               const std::wstring& text) {
  const e2e::HoldingFixture holder = holdUntilLogged(dir / held, dir / L"log\\start.log", text);
  ASSERT_TRUE(holder.ready());
  const e2e::RunResult run = e2e::run(dir.starter());
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_TRUE(holder.finished());
}

// The worked example applied in a program directory named `tag`, its log
// lines compared with the paths in UTF-8.
void expectWorkedExampleApplied(const std::wstring& tag) {
  Installation app(tag);
  workedExample::stage(app.dir);
  const e2e::RunResult run = e2e::run(app.dir.starter());
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_TRUE(run.dialogs.empty());

  workedExample::expectApplied(app.dir);
  EXPECT_EQ(launcher::moduleCalls(app.dir).size(), 1u);

  const std::string program = e2e::wideToUtf8(app.dir.path());
  const std::vector<LogLine> lines = updateLines(app.dir);
  ASSERT_GE(lines.size(), 3u) << ::testing::PrintToString(lines);
  const std::string backup = backupNamedIn(lines);
  EXPECT_EQ(backup.rfind(program + "bk_", 0), 0u) << backup;
  EXPECT_EQ(lines, workedExample::appliedLines(program, backup));
}

TEST(DelayedUpdateE2e, WorkedExampleSucceeds) {
  expectWorkedExampleApplied(L"upd-success");
}

// A Chinese folder name: spelled in GBK under code page 936, not at all under
// 1252.
TEST(DelayedUpdateE2e, WorkedExampleSucceedsInAChineseFolderUnderEitherCodePage) {
  expectWorkedExampleApplied(L"upd-\x66f4\x65b0");  // 更新
}

// Seconds from the entry `from` to the entry `to` of log\start.log, by their
// time stamps; -1 when either is missing.
long long secondsBetween(const e2e::ProgramDir& dir,
                         const std::string& from,
                         const std::string& to) {
  const auto secondsOf = [](const std::string& stamp) {
    SYSTEMTIME time = {};
    time.wYear = static_cast<WORD>(std::stoi(stamp.substr(0, 4)));
    time.wMonth = static_cast<WORD>(std::stoi(stamp.substr(5, 2)));
    time.wDay = static_cast<WORD>(std::stoi(stamp.substr(8, 2)));
    time.wHour = static_cast<WORD>(std::stoi(stamp.substr(11, 2)));
    time.wMinute = static_cast<WORD>(std::stoi(stamp.substr(14, 2)));
    time.wSecond = static_cast<WORD>(std::stoi(stamp.substr(17, 2)));
    FILETIME file = {};
    SystemTimeToFileTime(&time, &file);
    return static_cast<long long>(((ULONGLONG(file.dwHighDateTime) << 32) | file.dwLowDateTime) /
                                  10000000ULL);
  };
  long long first = -1;
  for (const launcher::LogEntry& entry :
       launcher::parseStartupLog(dir.readFile(L"log\\start.log")).entries) {
    if (entry.text == from && first < 0)
      first = secondsOf(entry.timestamp);
    if (entry.text == to && first >= 0)
      return secondsOf(entry.timestamp) - first;
  }
  return -1;
}

// A virus scanner holds a new file, or the one it replaces, for a moment
// without sharing deletion. It lets go once the launcher, refused, has logged
// that it tries again: the update is applied all the same.
TEST(DelayedUpdateE2e, BriefHoldOnAStagedOrAReplacedFileIsWaitedOut) {
  for (const wchar_t* held : {L"delayup\\res\\a.png", L"res\\a.png"}) {
    SCOPED_TRACE(e2e::wideToUtf8(held));
    Installation app(L"upd-brief");
    workedExample::stage(app.dir);
    ASSERT_NO_FATAL_FAILURE(startWhileHeldUntilLogged(app.dir, held, L"retry held file a.png"));

    workedExample::expectApplied(app.dir);
    EXPECT_EQ(launcher::moduleCalls(app.dir).size(), 1u);
    EXPECT_TRUE(launcher::contains(launcher::logTexts(app.dir), "update file b.png"));
  }
}

// Held for good: the walk ends as it would without the retry, some two
// seconds later.
TEST(DelayedUpdateE2e, WorkedExampleFailsWhereAnotherProcessHoldsTheStagedPng) {
  Installation app(L"upd-failure");
  workedExample::stage(app.dir);
  ASSERT_NO_FATAL_FAILURE(
      startWhileHeldUntilLogged(app.dir, L"delayup\\res\\a.png", L"update file failed a.png"));

  workedExample::expectRestored(app.dir);
  EXPECT_EQ(launcher::moduleCalls(app.dir).size(), 1u);

  const std::string program = e2e::wideToUtf8(app.dir.path());
  const std::vector<LogLine> lines = updateLines(app.dir);
  ASSERT_GE(lines.size(), 3u) << ::testing::PrintToString(lines);
  EXPECT_EQ(workedExample::withRestoresSorted(lines),
            workedExample::restoredLines(program, backupNamedIn(lines)));
  const long long waited =
      secondsBetween(app.dir, "begin update files", "update file failed a.png");
  EXPECT_GE(waited, 0);
  // Two seconds of pauses; the time stamps are whole seconds.
  EXPECT_LE(waited, 3);
}

TEST(DelayedUpdateE2e, NoStagingDirectoryLeavesNoTrace) {
  Installation app(L"upd-none");
  app.dir.writeFile(L"app.dll", "app");
  const e2e::RunResult run = e2e::run(app.dir.starter());
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_TRUE(updateLines(app.dir).empty());
  EXPECT_TRUE(backupDirs(app.dir).empty());
  EXPECT_EQ(app.dir.readFile(L"app.dll"), "app");
}

TEST(DelayedUpdateE2e, FailedRestoreKeepsTheBackupPastTheFinalCleanUp) {
  Installation app(L"upd-keep");
  app.dir.writeFile(L"app.dll", "old app");
  app.dir.writeFile(L"delayup\\app.dll", "new app");
  app.dir.writeFile(L"delayup\\b.dll", "new b");
  // Once in place, the read-only new app.dll cannot be deleted to make room
  // for its backup.
  ASSERT_TRUE(SetFileAttributesW((app.dir / L"delayup\\app.dll").c_str(), FILE_ATTRIBUTE_READONLY));
  ASSERT_NO_FATAL_FAILURE(
      startWhileHeldUntilLogged(app.dir, L"delayup\\b.dll", L"update file failed b.dll"));

  const std::vector<std::wstring> kept = backupDirs(app.dir);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(app.dir.readFile(kept[0] + L"\\app.dll"), "old app");
  EXPECT_EQ(app.dir.readFile(L"app.dll"), "new app");
  EXPECT_FALSE(app.dir.exists(L"delayup"));
  const std::vector<LogLine> lines = updateLines(app.dir);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), (LogLine{'W', "restore failed, keep bak dir " +
                                            e2e::wideToUtf8(app.dir.path() + kept[0])}));
  SetFileAttributesW((app.dir / L"app.dll").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The replaced file was read-only, and so is its backup copy: the update
// still leaves no backup directory and no warning.
TEST(DelayedUpdateE2e, ReadOnlyReplacedFileLeavesNoBackupDirectory) {
  Installation app(L"upd-readonly");
  app.dir.writeFile(L"app.dll", "old app");
  app.dir.writeFile(L"delayup\\app.dll", "new app");
  ASSERT_TRUE(SetFileAttributesW((app.dir / L"app.dll").c_str(), FILE_ATTRIBUTE_READONLY));
  const e2e::RunResult run = e2e::run(app.dir.starter());
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 0u);

  EXPECT_EQ(app.dir.readFile(L"app.dll"), "new app");
  EXPECT_FALSE(app.dir.exists(L"delayup"));
  EXPECT_TRUE(backupDirs(app.dir).empty());
  for (const LogLine& line : updateLines(app.dir))
    EXPECT_EQ(line.priority, 'D') << line.text;
}

// An updater that stages while the application runs loses nothing when the
// user closes the application: the next start applies the staging.
TEST(DelayedUpdateE2e, UpdateStagedWhileTheApplicationRunsIsAppliedByTheNextStart) {
  Installation app(L"upd-late", L"staging_module_fixture.dll");
  const e2e::RunResult run = e2e::run(app.dir.starter());
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_EQ(app.dir.readFile(L"delayup\\res\\late.png"), "late png");
  EXPECT_FALSE(app.dir.exists(L"res\\late.png"));
  EXPECT_TRUE(updateLines(app.dir).empty());

  app.dir.copyIn(e2e::testBinDir() + L"start_module_fixture.dll", L"velotra.dll");
  const e2e::RunResult next = e2e::run(app.dir.starter());
  ASSERT_FALSE(next.timedOut);
  EXPECT_EQ(next.exitCode, 0u);
  EXPECT_EQ(launcher::moduleCalls(app.dir).size(), 1u);
  EXPECT_EQ(app.dir.readFile(L"res\\late.png"), "late png");
  EXPECT_FALSE(app.dir.exists(L"delayup"));
  EXPECT_TRUE(backupDirs(app.dir).empty());
  const std::vector<LogLine> lines = updateLines(app.dir);
  EXPECT_NE(std::find(lines.begin(), lines.end(), debug("update file late.png")), lines.end())
      << ::testing::PrintToString(lines);
}

// A staged folder that the update could not remove (a file in it was held) is
// swapped for a link to an outside folder while the application runs: the
// final clean-up never reaches through the link.
TEST(DelayedUpdateE2e, FolderSwappedForALinkBeforeTheFinalCleanUpIsNotFollowed) {
  Installation app(L"upd-swap", L"staging_module_fixture.dll");
  const auto outside = e2e::ProgramDir::withoutStarter(L"upd-swap-outside");
  outside.makeDir(L"empty");
  workedExample::stage(app.dir);
  HeldFile held(app.dir / L"delayup\\res\\b.png");
  const std::wstring pause = L"zel-pause-" + std::to_wstring(GetCurrentProcessId());
  HANDLE entered = CreateEventW(nullptr, TRUE, FALSE, (pause + L".entered").c_str());
  HANDLE resume = CreateEventW(nullptr, TRUE, FALSE, (pause + L".resume").c_str());
  bool linked = false;
  {
    e2e::RunOptions options;
    options.environment = {{L"ZEL_FIXTURE_PAUSE", pause}};
    const e2e::BackgroundProcess starter(app.dir.starter(), options);
    HANDLE waitFor[] = {entered, starter.handle()};
    const bool inStartModule = WaitForMultipleObjects(2, waitFor, FALSE, 60000) == WAIT_OBJECT_0;
    EXPECT_TRUE(inStartModule);
    if (inStartModule) {
      EXPECT_TRUE(app.dir.exists(L"delayup\\res\\b.png"));
      held.release();
      linked = swapForDirectoryLink(app.dir / L"delayup\\res", outside / L"empty");
    }
    SetEvent(resume);
    DWORD exitCode = 1;
    EXPECT_TRUE(starter.waitForExit(60000, &exitCode));
    EXPECT_EQ(exitCode, 0u);
  }
  CloseHandle(entered);
  CloseHandle(resume);
  ASSERT_TRUE(linked);

  EXPECT_TRUE(e2e::isDirectory(outside / L"empty"));
}

TEST(DelayedUpdateE2e, StartByBareNameUpdatesTheCurrentDirectory) {
  Installation app(L"upd-bare");
  app.dir.writeFile(L"app.dll", "old app");
  app.dir.writeFile(L"delayup\\app.dll", "new app");
  e2e::RunOptions options;
  options.argv0 = L"starter.exe";
  options.workingDir = app.dir.path();
  const e2e::RunResult run = e2e::run(app.dir.starter(), options);
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_EQ(app.dir.readFile(L"app.dll"), "new app");
  EXPECT_FALSE(app.dir.exists(L"delayup"));
  EXPECT_TRUE(backupDirs(app.dir).empty());
  const std::vector<LogLine> lines = updateLines(app.dir);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1], debug("delayup " + e2e::wideToUtf8(app.dir.path()) + "delayup"));
}

}  // namespace
