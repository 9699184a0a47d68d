#include "held_file.h"
#include "directory_link.h"
#include "files.h"
#include "file_tree.h"
#include "final_path.h"
#include "link_opening.h"
#include "log_capture.h"
#include "program_dir.h"
#include "text.h"
#include "confirmed_update.h"
#include "delayed_update.h"
#include "update_guard.h"
#include "worked_example.h"

#include <Poco/Exception.h>
#include <Poco/Timestamp.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<LogLine>;

std::wstring backupName(const DelayedUpdateDirs& dirs, const e2e::ProgramDir& tree) {
  return e2e::utf8ToWide(dirs.backupDir).substr(tree.path().size());
}

void expectNoBackupDirectory(const e2e::ProgramDir& tree) {
  EXPECT_TRUE(e2e::matchingNames(tree.path() + L"bk_*").empty());
}

// The backup directory is named after the time the step started.
void expectBackupNameFromStartTime(const std::wstring& name,
                                   std::time_t before,
                                   std::time_t after) {
  ASSERT_EQ(name.rfind(L"bk_", 0), 0u) << name;
  const long long seconds = std::stoll(name.substr(3));
  EXPECT_GE(seconds, before);
  EXPECT_LE(seconds, after);
}

bool launcherLogged(LogCapture& log, const LogLine& line) {
  return std::find(log.lines().begin(), log.lines().end(), line) != log.lines().end();
}

// A staged file is proven the way this system opens links: under Wine by its
// final path alone, on Windows by its attributes and final path. Tests that
// take both ways run Windows' under Wine too.
struct LinkOpeningWay {
  const char* what;
  LinkOpening way;
};
const LinkOpeningWay kLinkOpeningWays[] = {
    {"this system's way", linkOpening()},
    {"Windows' way", LinkOpening::asItself},
};

// Takes `way` until it goes, then this system's again.
class TakenLinkOpening {
 public:
  explicit TakenLinkOpening(LinkOpening way) { setLinkOpeningForTesting(way); }
  ~TakenLinkOpening() { setLinkOpeningForTesting(kLinkOpeningWays[0].way); }
  TakenLinkOpening(const TakenLinkOpening&) = delete;
  TakenLinkOpening& operator=(const TakenLinkOpening&) = delete;
};

TEST(DelayedUpdate, WithoutStagingDirectoryDoesNothing) {
  const auto app = e2e::ProgramDir::withoutStarter(L"noupdate");
  app.writeFile(L"app.dll", "old app");
  LogCapture log;
  const DelayedUpdateDirs dirs = applyDelayedUpdate(app.utf8Path(), 0);

  EXPECT_EQ(dirs.updateDir, app.utf8Path(L"delayup"));
  EXPECT_TRUE(dirs.backupDir.empty()) << dirs.backupDir;
  expectNoBackupDirectory(app);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(app.readFile(L"app.dll"), "old app");
}

TEST(DelayedUpdate, EmptyStagingDirectoryMakesAndRemovesTheBackupDirectory) {
  const auto app = e2e::ProgramDir::withoutStarter(L"empty");
  app.makeDir(L"delayup");
  LogCapture log;
  const std::time_t before = Poco::Timestamp().epochTime();
  const DelayedUpdateDirs dirs = applyDelayedUpdate(app.utf8Path(), 0);
  const std::time_t after = Poco::Timestamp().epochTime();

  expectBackupNameFromStartTime(backupName(dirs, app), before, after);
  EXPECT_EQ(log.lines(),
            (Lines{debug("begin update files"), debug("delayup " + app.utf8Path(L"delayup")),
                   debug("create bak dir 1 " + dirs.backupDir)}));
  EXPECT_FALSE(app.exists(L"delayup"));
  expectNoBackupDirectory(app);
  EXPECT_FALSE(dirs.keepBackupDir);
}

TEST(DelayedUpdate, WorkedExampleSucceeds) {
  for (const LinkOpeningWay& way : kLinkOpeningWays) {
    SCOPED_TRACE(way.what);
    const TakenLinkOpening taken(way.way);
    const auto app = e2e::ProgramDir::withoutStarter(L"success");
    workedExample::stage(app);
    LogCapture log;
    const DelayedUpdateDirs dirs = applyAndConfirm(app.utf8Path());

    workedExample::expectApplied(app);
    EXPECT_EQ(log.lines(), workedExample::appliedLines(app.utf8Path(), dirs.backupDir));
  }
}

TEST(DelayedUpdate, WorkedExampleFailsAtTheStagedPngAndRestores) {
  const auto app = e2e::ProgramDir::withoutStarter(L"failure");
  workedExample::stage(app);
  HeldFile staged(app / L"delayup\\res\\a.png");
  LogCapture log;
  // Let go once the walk has failed on it, so the clean-up can remove it.
  log.onText([&](const std::string& text) {
    if (text == "update file failed a.png")
      staged.release();
  });
  const DelayedUpdateDirs dirs = applyDelayedUpdate(app.utf8Path(), 0);

  workedExample::expectRestored(app);
  EXPECT_EQ(workedExample::withRestoresSorted(log.lines()),
            workedExample::restoredLines(app.utf8Path(), dirs.backupDir));
}

// A virus scanner holds a new file, or the one it replaces, for a moment
// without sharing deletion: the walk waits it out. The holder lets go once
// the walk has been refused and logged its retry.
TEST(DelayedUpdate, BriefHoldOnAStagedOrAReplacedFileIsWaitedOut) {
  const struct {
    const char* what;
    const wchar_t* held;
    size_t retryLogged;  // where the retry line comes among the applied lines
  } cases[] = {
      {"staged file", L"delayup\\res\\a.png", 7},
      {"replaced file", L"res\\a.png", 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto app = e2e::ProgramDir::withoutStarter(L"briefhold");
    workedExample::stage(app);
    HeldFile held(app / c.held);
    LogCapture log;
    log.onText([&](const std::string& text) {
      if (text == "retry held file a.png")
        held.release();
    });
    const DelayedUpdateDirs dirs = applyAndConfirm(app.utf8Path());

    workedExample::expectApplied(app);
    std::vector<LogLine> expected = workedExample::appliedLines(app.utf8Path(), dirs.backupDir);
    expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(c.retryLogged),
                    {'D', "retry held file a.png"});
    EXPECT_EQ(log.lines(), expected);
  }
}

// What the update leaves is removed although another program holds a part
// of it for a moment once the walk is done.
TEST(DelayedUpdate, BriefHoldOnWhatTheUpdateLeavesIsWaitedOut) {
  const struct {
    const char* what;
    const char* heldAfter;  // the walk's line after which the hold begins
    std::wstring held;      // relative to the program folder or, with "bk", the backup folder
    bool inBackup;
  } cases[] = {
      {"an emptied staging folder", "update file b.png", L"delayup\\res", false},
      {"a replaced file", "update file app.dll", L"app.dll", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto app = e2e::ProgramDir::withoutStarter(L"briefholdleft");
    workedExample::stage(app);
    LogCapture log;
    HANDLE held = INVALID_HANDLE_VALUE;
    std::string backupDir;
    log.onText([&](const std::string& text) {
      const std::string created = "create bak dir 1 ";
      if (backupDir.empty() && text.rfind(created, 0) == 0)
        backupDir = text.substr(created.size());
      if (text == c.heldAfter) {
        const std::wstring path =
            c.inBackup ? e2e::utf8ToWide(backupDir) + L"\\" + c.held : app / c.held;
        held = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        EXPECT_NE(held, INVALID_HANDLE_VALUE) << e2e::wideToUtf8(path);
      }
      if (text.rfind("retry held dir ", 0) == 0 && held != INVALID_HANDLE_VALUE) {
        CloseHandle(held);
        held = INVALID_HANDLE_VALUE;
      }
    });
    const DelayedUpdateDirs dirs = applyAndConfirm(app.utf8Path());
    if (held != INVALID_HANDLE_VALUE)
      CloseHandle(held);

    workedExample::expectApplied(app);
    EXPECT_FALSE(dirs.updateDirLeft);
    EXPECT_FALSE(dirs.backupDirLeft);
    const std::string retried = c.inBackup ? dirs.backupDir : app.utf8Path(L"delayup");
    EXPECT_TRUE(std::count(log.lines().begin(), log.lines().end(),
                           LogLine{'D', "retry held dir " + retried}) == 1)
        << ::testing::PrintToString(log.lines());
    for (const LogLine& line : log.lines())
      EXPECT_NE(line.priority, 'W') << line.text;
  }
}

// A refusal that no wait ends (a read-only file in the way) ends the walk at
// once: no retry, nothing of the patience spent.
TEST(DelayedUpdate, ALastingRefusalEndsTheWalkAtOnce) {
  const auto app = e2e::ProgramDir::withoutStarter(L"lasting");
  // All three land on lib\x.dll. The second backs up the first; the third,
  // whose path is backed up already, finds the second, read-only, in its way.
  for (const wchar_t* staged :
       {L"delayup\\lib.a\\x.dll", L"delayup\\lib.b\\x.dll", L"delayup\\lib.c\\x.dll"}) {
    app.writeFile(staged, "x");
    ASSERT_TRUE(SetFileAttributesW((app / staged).c_str(), FILE_ATTRIBUTE_READONLY));
  }
  LogCapture log;
  const DelayedUpdateDirs dirs = applyDelayedUpdate(app.utf8Path(), 0);

  EXPECT_TRUE(launcherLogged(log, {'C', "update file failed x.dll"}));
  for (const LogLine& line : log.lines())
    EXPECT_EQ(line.text.find("retry held"), std::string::npos) << line.text;
  EXPECT_EQ(dirs.heldEntryWait.milliseconds, kHeldEntryPatienceMs);
}

TEST(DelayedUpdate, FailedRestoreKeepsTheBackupDirectory) {
  const auto app = e2e::ProgramDir::withoutStarter(L"restorefail");
  workedExample::stage(app);
  HeldFile staged(app / L"delayup\\res\\a.png");
  std::unique_ptr<HeldFile> placed;
  LogCapture log;
  log.onText([&](const std::string& text) {
    // The newly placed app.dll cannot be replaced again by its backup.
    if (text == "update file app.dll")
      placed.reset(new HeldFile(app / L"app.dll"));
    if (text == "update file failed a.png")
      staged.release();
  });
  const DelayedUpdateDirs dirs = applyDelayedUpdate(app.utf8Path(), 0);
  placed.reset();

  EXPECT_TRUE(dirs.keepBackupDir);
  EXPECT_EQ(app.readFile(backupName(dirs, app) + L"\\app.dll"), workedExample::kOldApp);
  EXPECT_EQ(app.readFile(L"res\\a.png"), workedExample::kOldPng);
  EXPECT_FALSE(app.exists(L"delayup"));
  ASSERT_FALSE(log.lines().empty());
  EXPECT_EQ(log.lines().back(), (LogLine{'W', "restore failed, keep bak dir " + dirs.backupDir}));
}

TEST(DelayedUpdate, TargetThatCannotBeBackedUpEndsTheWalk) {
  const auto app = e2e::ProgramDir::withoutStarter(L"bakfail");
  app.writeFile(L"a.dll", "old a");
  app.writeFile(L"b.dll", "old b");
  app.writeFile(L"delayup\\a.dll", "new a");
  app.writeFile(L"delayup\\b.dll", "new b");
  app.writeFile(L"delayup\\c.dll", "new c");
  HeldFile target(app / L"b.dll");
  LogCapture log;
  const DelayedUpdateDirs dirs = applyDelayedUpdate(app.utf8Path(), 0);
  target.release();

  EXPECT_EQ(app.readFile(L"a.dll"), "old a");
  EXPECT_EQ(app.readFile(L"b.dll"), "old b");
  EXPECT_FALSE(app.exists(L"c.dll"));
  expectNoBackupDirectory(app);
  EXPECT_EQ(
      Lines(log.lines().begin() + 3, log.lines().end()),
      (Lines{debug("bak file a.dll"),
             debug("update file a.dll"),
             debug("retry held file b.dll"),
             {'C', "bak file failed b.dll"},
             debug("restore file " + dirs.backupDir + "\\a.dll to " + app.utf8Path(L"a.dll"))}));
}

TEST(DelayedUpdate, StagedFileReplacesADirectoryAndARestoreBringsItBack) {
  for (const bool failLater : {false, true}) {
    SCOPED_TRACE(failLater ? "walk fails afterwards" : "walk succeeds");
    const auto app = e2e::ProgramDir::withoutStarter(L"replacedir");
    app.writeFile(L"plugin\\x.txt", "old x");
    app.writeFile(L"zz.dll", "old zz");
    app.writeFile(L"delayup\\plugin", "plugin is a file now");
    app.writeFile(L"delayup\\zz.dll", "new zz");
    std::unique_ptr<HeldFile> blocker;
    if (failLater)
      blocker.reset(new HeldFile(app / L"zz.dll"));
    LogCapture log;
    const DelayedUpdateDirs dirs = applyAndConfirm(app.utf8Path());
    blocker.reset();

    if (failLater) {
      EXPECT_EQ(app.readFile(L"plugin\\x.txt"), "old x");
      EXPECT_EQ(app.readFile(L"zz.dll"), "old zz");
    } else {
      EXPECT_EQ(app.readFile(L"plugin"), "plugin is a file now");
      EXPECT_EQ(app.readFile(L"zz.dll"), "new zz");
    }
    expectNoBackupDirectory(app);
    EXPECT_FALSE(app.exists(L"delayup"));
  }
}

TEST(DelayedUpdate, DirectoryNamesMapByBaseName) {
  const auto app = e2e::ProgramDir::withoutStarter(L"mapping");
  app.writeFile(L"lib\\core.dll", "old core");
  app.writeFile(L"delayup\\lib.x64\\core.dll", "new core");
  app.writeFile(L"delayup\\.cache\\top.txt", "top");
  app.writeFile(L"delayup\\lib.a\\both.dll", "from a");
  app.writeFile(L"delayup\\lib.a\\onlya.dll", "only a");
  app.writeFile(L"delayup\\lib.b\\both.dll", "from b");
  app.writeFile(L"delayup\\plugins.new\\core.new.dll", "dotted");
  LogCapture log;
  const DelayedUpdateDirs dirs = applyAndConfirm(app.utf8Path());

  EXPECT_EQ(app.readFile(L"lib\\core.dll"), "new core");
  EXPECT_EQ(app.readFile(L"top.txt"), "top");
  EXPECT_EQ(app.readFile(L"lib\\both.dll"), "from b");
  EXPECT_EQ(app.readFile(L"lib\\onlya.dll"), "only a");
  EXPECT_EQ(app.readFile(L"plugins\\core.new.dll"), "dotted");
  EXPECT_FALSE(app.exists(L"lib.x64"));
  EXPECT_FALSE(app.exists(L".cache"));
  expectNoBackupDirectory(app);
  const Lines& lines = log.lines();
  const auto has = [&](const LogLine& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_TRUE(has(debug("create dest dir 1 " + app.utf8Path(L"plugins"))));
  EXPECT_TRUE(has(debug("create bak dir 1 " + dirs.backupDir + "\\lib")));
  // lib.b finds lib.a's both.dll in place and backs it up like any predecessor.
  EXPECT_TRUE(has(debug("bak file both.dll")));
  EXPECT_FALSE(has(debug("create dest dir 1 " + app.utf8Path(L"lib"))));
}

// lib.a and lib.b both land in lib: the user's lib\x.dll is backed up once,
// lib.b's copy only replaces lib.a's, and a later failure brings back the
// user's file.
TEST(DelayedUpdate, OverlappingStagedDirectoriesKeepTheFirstBackup) {
  for (const bool failLater : {false, true}) {
    SCOPED_TRACE(failLater ? "walk fails afterwards" : "walk succeeds");
    const auto app = e2e::ProgramDir::withoutStarter(L"overlap");
    app.writeFile(L"lib\\x.dll", "user's x");
    app.writeFile(L"delayup\\lib.a\\x.dll", "from a");
    app.writeFile(L"delayup\\lib.b\\x.dll", "from b");
    app.writeFile(L"delayup\\lib.b\\y.dll", "new y");
    std::unique_ptr<HeldFile> blocker;
    if (failLater)
      blocker.reset(new HeldFile(app / L"delayup\\lib.b\\y.dll"));
    LogCapture log;
    log.onText([&](const std::string& text) {
      if (text == "update file failed y.dll")
        blocker.reset();
    });
    const DelayedUpdateDirs dirs = applyAndConfirm(app.utf8Path());

    EXPECT_EQ(app.readFile(L"lib\\x.dll"), failLater ? "user's x" : "from b");
    if (failLater)
      EXPECT_FALSE(app.exists(L"lib\\y.dll"));
    else
      EXPECT_EQ(app.readFile(L"lib\\y.dll"), "new y");
    EXPECT_FALSE(dirs.keepBackupDir);
    expectNoBackupDirectory(app);
    EXPECT_FALSE(app.exists(L"delayup"));
    const Lines& lines = log.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), debug("bak file x.dll")), 1)
        << ::testing::PrintToString(lines);
  }
}

// A read-only file the update touches must not leave a backup or staging
// directory behind that nobody will ever remove.
TEST(DelayedUpdate, ReadOnlyFilesLeaveNoDirectoryBehind) {
  enum ReadOnly { target, staged, stagedNeverHandled };
  const struct {
    const char* what;
    ReadOnly readOnly;
  } cases[] = {
      {"read-only file replaced in the program directory", target},
      {"read-only staged file", staged},
      {"read-only staged file left by a failed walk", stagedNeverHandled},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto app = e2e::ProgramDir::withoutStarter(L"readonly");
    app.writeFile(L"a.dll", "old a");
    app.writeFile(L"delayup\\a.dll", "new a");
    app.writeFile(L"delayup\\b.dll", "new b");
    const std::wstring readOnlyFile = c.readOnly == target ? L"a.dll" : L"delayup\\b.dll";
    ASSERT_TRUE(SetFileAttributesW((app / readOnlyFile).c_str(), FILE_ATTRIBUTE_READONLY));
    std::unique_ptr<HeldFile> blocker;
    if (c.readOnly == stagedNeverHandled)
      blocker.reset(new HeldFile(app / L"delayup\\a.dll"));
    LogCapture log;
    log.onText([&](const std::string& text) {
      if (text == "update file failed a.dll")
        blocker.reset();
    });
    const DelayedUpdateDirs dirs = applyAndConfirm(app.utf8Path());

    const bool failed = c.readOnly == stagedNeverHandled;
    EXPECT_EQ(app.readFile(L"a.dll"), failed ? "old a" : "new a");
    if (failed)
      EXPECT_FALSE(app.exists(L"b.dll"));
    else
      EXPECT_EQ(app.readFile(L"b.dll"), "new b");
    expectNoBackupDirectory(app);
    EXPECT_FALSE(app.exists(L"delayup"));
    for (const LogLine& line : log.lines())
      EXPECT_NE(line.priority, 'W') << line.text;
    SetFileAttributesW((app / L"b.dll").c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}

// --- Faults the walk must survive ------------------------------------------

TEST(DelayedUpdate, StagingEntryThatIsAFileIsReportedAndRemoved) {
  const auto app = e2e::ProgramDir::withoutStarter(L"delayupfile");
  app.writeFile(L"delayup", "not a directory");
  LogCapture log;
  const DelayedUpdateDirs dirs = applyDelayedUpdate(app.utf8Path(), 0);

  ASSERT_EQ(log.lines().size(), 3u) << ::testing::PrintToString(log.lines());
  EXPECT_EQ(log.lines()[2].priority, 'C');
  EXPECT_EQ(log.lines()[2].text.rfind("update files failed: ", 0), 0u) << log.lines()[2].text;
  EXPECT_NE(log.lines()[2].text.find(app.utf8Path(L"delayup")), std::string::npos);
  EXPECT_FALSE(app.exists(L"delayup"));
  expectNoBackupDirectory(app);
}

TEST(DelayedUpdate, DirectoryThatCannotBeCreatedEndsTheWalkAndRestores) {
  const auto app = e2e::ProgramDir::withoutStarter(L"mkdirfail");
  app.writeFile(L"app.dll", "old app");
  // A file where the staged res\sub needs a directory: res\sub cannot be
  // created below it.
  app.writeFile(L"res", "in the way");
  app.writeFile(L"delayup\\app.dll", "new app");
  app.writeFile(L"delayup\\res\\sub\\x.png", "x");
  LogCapture log;
  const DelayedUpdateDirs dirs = applyDelayedUpdate(app.utf8Path(), 0);

  EXPECT_EQ(app.readFile(L"app.dll"), "old app");
  EXPECT_EQ(app.readFile(L"res"), "in the way");
  EXPECT_FALSE(app.exists(L"delayup"));
  expectNoBackupDirectory(app);
  const Lines& lines = log.lines();
  const auto critical = std::find_if(lines.begin(), lines.end(),
                                     [](const LogLine& line) { return line.priority == 'C'; });
  ASSERT_NE(critical, lines.end()) << ::testing::PrintToString(lines);
  EXPECT_EQ(critical->text.rfind("update files failed: ", 0), 0u) << critical->text;
  EXPECT_EQ(lines.back(),
            debug("restore file " + dirs.backupDir + "\\app.dll to " + app.utf8Path(L"app.dll")));
}

// Nothing is applied in the current directory for want of a program folder.
TEST(DelayedUpdate, EmptyProgramDirectoryAppliesNothing) {
  const auto app = e2e::ProgramDir::withoutStarter(L"cwd");
  app.writeFile(L"app.dll", "old app");
  app.writeFile(L"delayup\\app.dll", "new app");
  wchar_t previous[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, previous);
  ASSERT_TRUE(SetCurrentDirectoryW(app.path().c_str()));
  LogCapture log;
  const DelayedUpdateDirs dirs = applyDelayedUpdate("", 0);
  removeDelayedUpdateLeftovers(dirs, app.utf8Path(L"starter.exe"));
  SetCurrentDirectoryW(previous);

  EXPECT_EQ(app.readFile(L"app.dll"), "old app");
  EXPECT_EQ(app.readFile(L"delayup\\app.dll"), "new app");
  EXPECT_TRUE(dirs.updateDir.empty());
  expectNoBackupDirectory(app);
}

// --- Links in the staging tree ----------------------------------------------

TEST(DelayedUpdate, LinkInsideTheStagingTreeEndsTheWalkAndRestores) {
  const auto app = e2e::ProgramDir::withoutStarter(L"link");
  const auto outside = e2e::ProgramDir::withoutStarter(L"outside");
  outside.writeFile(L"secret.dll", "outside bytes");
  app.writeFile(L"app.dll", "old app");
  app.writeFile(L"delayup\\app.dll", "new app");
  app.makeDir(L"delayup");
  ASSERT_TRUE(makeDirectoryLink(app / L"delayup\\zlink",
                                outside.path().substr(0, outside.path().size() - 1)));
  LogCapture log;
  const DelayedUpdateDirs dirs = applyDelayedUpdate(app.utf8Path(), 0);

  EXPECT_EQ(app.readFile(L"app.dll"), "old app");
  EXPECT_FALSE(app.exists(L"zlink"));
  EXPECT_FALSE(app.exists(L"secret.dll"));
  EXPECT_EQ(outside.readFile(L"secret.dll"), "outside bytes");
  expectNoBackupDirectory(app);
  const Lines& lines = log.lines();
  ASSERT_GE(lines.size(), 6u) << ::testing::PrintToString(lines);
  EXPECT_EQ(Lines(lines.begin() + 3, lines.begin() + 7),
            (Lines{debug("bak file app.dll"),
                   debug("update file app.dll"),
                   {'C', "update link refused " + app.utf8Path(L"delayup\\zlink")},
                   debug("restore file " + dirs.backupDir + "\\app.dll to " +
                         app.utf8Path(L"app.dll"))}));
}

TEST(DelayedUpdate, StagingDirectoryThatIsALinkIsNotWalked) {
  const auto app = e2e::ProgramDir::withoutStarter(L"rootlink");
  const auto outside = e2e::ProgramDir::withoutStarter(L"outsideroot");
  outside.writeFile(L"app.dll", "outside app");
  outside.writeFile(L"sub\\keep.txt", "keep");
  app.writeFile(L"app.dll", "old app");
  ASSERT_TRUE(
      makeDirectoryLink(app / L"delayup", outside.path().substr(0, outside.path().size() - 1)));
  LogCapture log;
  const DelayedUpdateDirs dirs = applyDelayedUpdate(app.utf8Path(), 0);

  EXPECT_EQ(app.readFile(L"app.dll"), "old app");
  EXPECT_FALSE(app.exists(L"sub"));
  EXPECT_EQ(outside.readFile(L"app.dll"), "outside app");
  EXPECT_EQ(outside.readFile(L"sub\\keep.txt"), "keep");
  expectNoBackupDirectory(app);
  ASSERT_GE(log.lines().size(), 3u);
  EXPECT_EQ(log.lines()[2], (LogLine{'C', "update link refused " + app.utf8Path(L"delayup")}));
}

// --- Folders swapped for links while the update works ------------------------

// The outside folder a swapped-in link leads to. Nothing in it may change.
struct OutsideTree {
  OutsideTree() : dir(e2e::ProgramDir::withoutStarter(L"swapoutside")) {
    dir.writeFile(L"app.dll", "outside app");
    dir.writeFile(L"a.png", "outside a");
    dir.writeFile(L"b.png", "outside b");
    dir.makeDir(L"empty");
  }
  std::wstring path(const std::wstring& relative = L"") const {
    const std::wstring full = dir / relative;
    return full.back() == L'\\' ? full.substr(0, full.size() - 1) : full;
  }
  void expectUntouched() const {
    EXPECT_EQ(e2e::entryNamesIn(path()),
              (std::vector<std::wstring>{L"a.png", L"app.dll", L"b.png", L"empty"}));
    EXPECT_EQ(dir.readFile(L"app.dll"), "outside app");
    EXPECT_EQ(dir.readFile(L"a.png"), "outside a");
    EXPECT_EQ(dir.readFile(L"b.png"), "outside b");
    EXPECT_TRUE(e2e::isDirectory(path(L"empty")));
    EXPECT_TRUE(e2e::entryNamesIn(path(L"empty")).empty());
  }
  e2e::ProgramDir dir;
};

// A link where the walk goes, made before the update starts: a link to a file
// staged in delayup, a link to a file in the program directory that a staged
// file replaces, a folder of the program directory that is a link. Under Wine
// the links are Unix symbolic links, and one to a file is listed with its
// target's attributes and id, not as a link. Nothing outside changes; the
// update is refused and restored.
TEST(DelayedUpdate, LinkWhereTheWalkGoesIsRefused) {
  const struct {
    const char* what;
    const wchar_t* link;    // relative to the program directory
    const wchar_t* target;  // relative to the outside folder
    bool toAFolder;
  } cases[] = {
      {"a staged link to a file", L"delayup\\evil.dll", L"app.dll", false},
      {"a link to a file that a staged file replaces", L"app.dll", L"app.dll", false},
      {"a folder of the program directory that is a link", L"res", L"", true},
  };
  for (const LinkOpeningWay& way : kLinkOpeningWays) {
    const TakenLinkOpening taken(way.way);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", " + way.what);
      const auto app = e2e::ProgramDir::withoutStarter(L"linkwhere");
      const OutsideTree outside;
      workedExample::stage(app);
      const std::wstring link = app / c.link;
      if (c.toAFolder) {
        ASSERT_TRUE(DeleteFileW((link + L"\\a.png").c_str()) && RemoveDirectoryW(link.c_str()));
        ASSERT_TRUE(makeDirectoryLink(link, outside.path(c.target)));
      } else {
        DeleteFileW(link.c_str());
        ASSERT_TRUE(makeFileLink(link, outside.path(c.target)));
      }
      LogCapture log;
      applyDelayedUpdate(app.utf8Path(), 0);

      outside.expectUntouched();
      EXPECT_FALSE(app.exists(L"evil.dll"));
      const Lines& lines = log.lines();
      EXPECT_NE(std::find(lines.begin(), lines.end(),
                          LogLine{'C', "update link refused " + e2e::wideToUtf8(link)}),
                lines.end())
          << ::testing::PrintToString(lines);
    }
  }
}

// A staged folder swapped for a link after delayup was listed and before the
// walk opens it (the walk holds a folder only from its opening on): opened,
// it is no longer the folder listed, and is refused before anything in it is
// walked, so no part of the update passes for all of it. A link to the
// folder itself, moved aside, is the folder listed; the files in it are
// refused, their final paths being elsewhere.
TEST(DelayedUpdate, StagedFolderSwappedForALinkAfterItsListingIsRefused) {
  const struct {
    const char* what;
    bool toItself;           // else to an empty outside folder
    const wchar_t* refused;  // the path refused; for toItself, the folder it lies in
  } cases[] = {
      {"a link to an empty outside folder", false, L"delayup\\res"},
      {"a link to the folder itself, moved aside", true, L"delayup\\res\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto app = e2e::ProgramDir::withoutStarter(L"listswap");
    const OutsideTree outside;
    workedExample::stage(app);
    const std::wstring res = app / L"delayup\\res";
    bool swapped = false;
    LogCapture log;
    // The backup directory is made once delayup is listed, before any of its
    // folders is opened.
    log.onText([&](const std::string& text) {
      if (!swapped && text.rfind("create bak dir 1 ", 0) == 0)
        swapped = swapForDirectoryLink(res, c.toItself ? res + L".moved" : outside.path(L"empty"));
    });
    applyDelayedUpdate(app.utf8Path(), 0);

    ASSERT_TRUE(swapped);
    outside.expectUntouched();
    EXPECT_EQ(app.readFile(L"app.dll"), workedExample::kOldApp);
    EXPECT_EQ(app.readFile(L"res\\a.png"), workedExample::kOldPng);
    EXPECT_FALSE(app.exists(L"res\\b.png"));
    const std::string refused = "update link refused " + app.utf8Path(c.refused);
    const Lines& lines = log.lines();
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [&](const LogLine& line) {
                             return line.priority == 'C' &&
                                    (c.toItself ? line.text.rfind(refused, 0) == 0
                                                : line.text == refused);
                           }),
              lines.end())
        << ::testing::PrintToString(lines);
  }
}

// The way linkOpening() names is the way this system opens a link to a file
// that it is asked to open as itself.
TEST(LinkOpening, IsHowThisSystemOpensALinkToAFile) {
  const auto dir = e2e::ProgramDir::withoutStarter(L"linkopening");
  dir.writeFile(L"target.dll", "target");
  ASSERT_TRUE(makeFileLink(dir / L"link.dll", dir / L"target.dll"));
  HANDLE opened = CreateFileW((dir / L"link.dll").c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  ASSERT_NE(opened, INVALID_HANDLE_VALUE);
  const std::wstring finalPath = finalPathOf(opened);
  CloseHandle(opened);
  const bool openedAsItself =
      finalPath.size() >= 9 && finalPath.substr(finalPath.size() - 9) == L"\\link.dll";
  EXPECT_EQ(linkOpening(), openedAsItself ? LinkOpening::asItself : LinkOpening::followed)
      << e2e::wideToUtf8(finalPath);
}

// A link to an outside file planted in the backup folder while the walk
// works: the removal of the backup folder after the update never deletes
// through it, though it deletes the files the walk put there unproven.
TEST(DelayedUpdate, LinkPlantedInTheBackupFolderIsNotFollowedByItsRemoval) {
  const auto app = e2e::ProgramDir::withoutStarter(L"bakplant");
  const OutsideTree outside;
  workedExample::stage(app);
  bool planted = false;
  LogCapture log;
  log.onText([&](const std::string& text) {
    if (text == "bak file a.png")
      planted =
          makeFileLink(e2e::utf8ToWide(log.lines()[2].text.substr(17)) + L"\\res\\planted.png",
                       outside.path(L"a.png"));
  });
  applyDelayedUpdate(app.utf8Path(), 0);

  ASSERT_TRUE(planted);
  outside.expectUntouched();
  EXPECT_EQ(app.readFile(L"res\\a.png"), workedExample::kNewPng);
}

// The worked example; once the walk has logged the line that `atResLevel`
// picks, another program tries to move a folder the walk opened out of the
// way, to put a link to the outside folder in its place (no share mode can
// stop a Unix program from re-pointing a link; a Windows program's move is
// what the walk's hold refuses). The move fails, and the update ends as it
// would have.
TEST(DelayedUpdate, FolderTheWalkHoldsCannotBeMovedAway) {
  const auto bakLine = [](const std::string& text, bool res) {
    const std::string prefix = "create bak dir 1 ";
    const bool isRes = text.size() > 4 && text.compare(text.size() - 4, 4, "\\res") == 0;
    return text.rfind(prefix, 0) == 0 && isRes == res;
  };
  const struct {
    const char* what;
    bool atResLevel;         // after res was opened, else after delayup
    const wchar_t* swapped;  // relative to the program directory; "" = the backup's
  } cases[] = {
      {"the staging directory", false, L"delayup"},
      {"a staged folder", true, L"delayup\\res"},
      {"a folder of the program directory", true, L"res"},
      {"a folder of the backup directory", true, L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto app = e2e::ProgramDir::withoutStarter(L"swapwalk");
    const OutsideTree outside;
    workedExample::stage(app);
    std::wstring swapped;
    bool movedAway = false;
    DWORD moveError = 0;
    LogCapture log;
    log.onText([&](const std::string& text) {
      if (!swapped.empty() || !bakLine(text, c.atResLevel))
        return;
      const std::wstring created = e2e::utf8ToWide(text.substr(17));
      swapped = *c.swapped ? app / c.swapped : created;
      movedAway = MoveFileW(swapped.c_str(), (swapped + L".moved").c_str()) != FALSE;
      moveError = movedAway ? 0 : GetLastError();
      if (movedAway)
        makeDirectoryLink(swapped, outside.path());
    });
    const DelayedUpdateDirs dirs = applyAndConfirm(app.utf8Path());

    ASSERT_FALSE(swapped.empty());
    EXPECT_FALSE(movedAway);
    EXPECT_EQ(moveError, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    outside.expectUntouched();
    workedExample::expectApplied(app);
    EXPECT_EQ(log.lines(), workedExample::appliedLines(app.utf8Path(), dirs.backupDir));
  }
}

// Holds the update guard on a thread of its own, as an updater does, until
// released.
class GuardHeldElsewhere {
 public:
  explicit GuardHeldElsewhere(const std::string& programPath)
      : name_(e2e::utf8ToWide(updateGuardName(programPath))),
        taken_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
        release_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
        thread_([this] {
          HANDLE mutex = CreateMutexW(nullptr, FALSE, name_.c_str());
          WaitForSingleObject(mutex, INFINITE);
          SetEvent(taken_);
          WaitForSingleObject(release_, INFINITE);
          ReleaseMutex(mutex);
          CloseHandle(mutex);
        }) {
    WaitForSingleObject(taken_, INFINITE);
  }
  ~GuardHeldElsewhere() {
    release();
    CloseHandle(taken_);
    CloseHandle(release_);
  }
  void release() {
    if (!thread_.joinable())
      return;
    SetEvent(release_);
    thread_.join();
  }

 private:
  std::wstring name_;
  HANDLE taken_;
  HANDLE release_;
  std::thread thread_;
};

// A staged file held open while the update runs keeps the staging directory
// from being removed before the start module runs: it is this start's
// leftover for the final clean-up.
DelayedUpdateDirs applyLeavingTheStagingBehind(const e2e::ProgramDir& app) {
  app.writeFile(L"delayup\\res\\held.png", "held");
  HeldFile held(app / L"delayup\\res\\held.png");
  LogCapture log;
  const DelayedUpdateDirs dirs = applyDelayedUpdate(app.utf8Path(), 0);
  EXPECT_TRUE(dirs.updateDirLeft.has_value());
  EXPECT_TRUE(app.exists(L"delayup\\res\\held.png"));
  return dirs;
}

TEST(DelayedUpdateLeftovers, StagingStaysWhileAnUpdaterHoldsTheGuard) {
  const auto app = e2e::ProgramDir::withoutStarter(L"leftguard");
  const std::string programPath = app.utf8Path(L"starter.exe");
  const DelayedUpdateDirs dirs = applyLeavingTheStagingBehind(app);
  GuardHeldElsewhere updater(programPath);
  app.writeFile(L"delayup\\late.dll", "written under the guard");

  removeDelayedUpdateLeftovers(dirs, programPath);
  EXPECT_EQ(app.readFile(L"delayup\\late.dll"), "written under the guard");

  updater.release();
  removeDelayedUpdateLeftovers(dirs, programPath);
  EXPECT_FALSE(app.exists(L"delayup"));
}

// Only the staging directory this start applied goes; one staged anew under
// the same name stays for the next start.
TEST(DelayedUpdateLeftovers, AnotherStagingDirectoryOfTheSameNameStays) {
  const auto app = e2e::ProgramDir::withoutStarter(L"leftother");
  const DelayedUpdateDirs dirs = applyLeavingTheStagingBehind(app);
  ASSERT_TRUE(MoveFileW((app / L"delayup").c_str(), (app / L"delayup.old").c_str()));
  app.writeFile(L"delayup\\late.dll", "staged anew");

  removeDelayedUpdateLeftovers(dirs, app.utf8Path(L"starter.exe"));
  EXPECT_EQ(app.readFile(L"delayup\\late.dll"), "staged anew");
}

// A folder of what the update left is swapped for a link to an outside folder
// before the final clean-up: the clean-up never reaches through it.
TEST(DelayedUpdateLeftovers, FolderSwappedForALinkBeforeTheCleanUpIsNotFollowed) {
  for (const bool backup : {false, true}) {
    SCOPED_TRACE(backup ? "a folder of the backup directory" : "a staged folder");
    const auto app = e2e::ProgramDir::withoutStarter(L"leftswap");
    const OutsideTree outside;
    workedExample::stage(app);
    std::unique_ptr<HeldFile> held;
    LogCapture log;
    // A file held in the tree keeps it from being removed before the start
    // module runs.
    log.onText([&](const std::string& text) {
      if (!backup && text == "begin update files")
        held.reset(new HeldFile(app / L"delayup\\res\\b.png"));
      if (backup && text == "bak file a.png")
        held.reset(new HeldFile(e2e::utf8ToWide(log.lines()[2].text.substr(17)) + L"\\res\\a.png"));
    });
    const DelayedUpdateDirs dirs = applyAndConfirm(app.utf8Path());
    held.reset();
    ASSERT_TRUE(backup ? dirs.backupDirLeft.has_value() : dirs.updateDirLeft.has_value());
    const std::wstring folder =
        backup ? e2e::utf8ToWide(dirs.backupDir) + L"\\res" : app / L"delayup\\res";
    ASSERT_TRUE(swapForDirectoryLink(folder, outside.path(L"empty")));

    removeDelayedUpdateLeftovers(dirs, app.utf8Path(L"starter.exe"));
    outside.expectUntouched();
  }
}

// --- A completed update kept or rolled back ----------------------------------

// The backup directory waits for the start module; confirmed, it goes; rolled
// back, every replaced file is the previous one again and the added ones stay.
TEST(DelayedUpdateRollBack, BackupWaitsForTheStartThenGoesOrComesBack) {
  for (const bool rollBack : {false, true}) {
    SCOPED_TRACE(rollBack ? "rolled back" : "confirmed");
    const auto app = e2e::ProgramDir::withoutStarter(L"rollback");
    workedExample::stage(app);
    LogCapture log;
    DelayedUpdateDirs dirs = applyDelayedUpdate(app.utf8Path(), 0);
    ASSERT_TRUE(dirs.replaced);
    EXPECT_EQ(app.readFile(backupName(dirs, app) + L"\\app.dll"), workedExample::kOldApp);
    EXPECT_EQ(app.readFile(backupName(dirs, app) + L"\\res\\a.png"), workedExample::kOldPng);
    EXPECT_FALSE(app.exists(L"delayup"));
    EXPECT_EQ(log.lines(), workedExample::appliedLines(app.utf8Path(), dirs.backupDir));

    if (rollBack) {
      EXPECT_TRUE(rollBackDelayedUpdate(dirs, "why"));
      EXPECT_EQ(app.readFile(L"app.dll"), workedExample::kOldApp);
      EXPECT_EQ(app.readFile(L"res\\a.png"), workedExample::kOldPng);
      EXPECT_EQ(app.readFile(L"new.dll"), workedExample::kNewDll);
      EXPECT_EQ(app.readFile(L"res\\b.png"), workedExample::kNewB);
      Lines expected = workedExample::appliedLines(app.utf8Path(), dirs.backupDir);
      expected.push_back(
          debug("restore file " + dirs.backupDir + "\\app.dll to " + app.utf8Path(L"app.dll")));
      expected.push_back(debug("restore file " + dirs.backupDir + "\\res\\a.png to " +
                               app.utf8Path(L"res\\a.png")));
      ASSERT_FALSE(log.lines().empty());
      EXPECT_EQ(
          workedExample::withRestoresSorted(Lines(log.lines().begin(), log.lines().end() - 1)),
          expected);
      EXPECT_EQ(log.lines().back(), (LogLine{'W', "update rolled back: why"}));
    } else {
      confirmDelayedUpdate(dirs);
      workedExample::expectApplied(app);
      EXPECT_EQ(log.lines(), workedExample::appliedLines(app.utf8Path(), dirs.backupDir));
    }
    expectNoBackupDirectory(app);
    EXPECT_FALSE(dirs.replaced);
    EXPECT_FALSE(dirs.keepBackupDir);
    // Once is all: neither can happen again.
    EXPECT_FALSE(rollBackDelayedUpdate(dirs, "again"));
  }
}

// A replaced file held while the roll back runs: the others come back, the
// backup directory with the only copy stays, also past the final clean-up.
TEST(DelayedUpdateRollBack, FileThatCannotBePutBackKeepsTheBackupDirectory) {
  const auto app = e2e::ProgramDir::withoutStarter(L"rollbackheld");
  workedExample::stage(app);
  LogCapture log;
  DelayedUpdateDirs dirs = applyDelayedUpdate(app.utf8Path(), 0);
  bool restored = true;
  {
    HeldFile placed(app / L"res\\a.png");
    restored = rollBackDelayedUpdate(dirs, "why");
  }
  removeDelayedUpdateLeftovers(dirs, app.utf8Path(L"starter.exe"));

  EXPECT_FALSE(restored);
  EXPECT_TRUE(dirs.keepBackupDir);
  EXPECT_EQ(app.readFile(L"app.dll"), workedExample::kOldApp);
  EXPECT_EQ(app.readFile(L"res\\a.png"), workedExample::kNewPng);
  EXPECT_EQ(app.readFile(backupName(dirs, app) + L"\\res\\a.png"), workedExample::kOldPng);
  ASSERT_FALSE(log.lines().empty());
  EXPECT_EQ(log.lines().back(), (LogLine{'W', "restore failed, keep bak dir " + dirs.backupDir}));
}

// Nothing to go back to: no update, a walk that failed (and restored), a walk
// that only added files. The backup directory is gone when the update returns.
TEST(DelayedUpdateRollBack, NothingToRollBackWithoutReplacedFilesOfACompletedWalk) {
  enum Staging { nothing, failingWalk, addedFilesOnly };
  for (const Staging staging : {nothing, failingWalk, addedFilesOnly}) {
    SCOPED_TRACE(staging == nothing       ? "no update"
                 : staging == failingWalk ? "walk failed"
                                          : "only added files");
    const auto app = e2e::ProgramDir::withoutStarter(L"norollback");
    std::unique_ptr<HeldFile> held;
    if (staging == failingWalk) {
      workedExample::stage(app);
      held.reset(new HeldFile(app / L"delayup\\res\\a.png"));
    } else if (staging == addedFilesOnly) {
      app.writeFile(L"delayup\\added.dll", "added");
    }
    LogCapture log;
    log.onText([&](const std::string& text) {
      if (text == "update file failed a.png")
        held.reset();
    });
    DelayedUpdateDirs dirs = applyDelayedUpdate(app.utf8Path(), 0);
    const size_t linesBefore = log.lines().size();

    EXPECT_FALSE(dirs.replaced);
    expectNoBackupDirectory(app);
    EXPECT_FALSE(rollBackDelayedUpdate(dirs, "why"));
    EXPECT_EQ(log.lines().size(), linesBefore);
  }
}

// --- removeTree ---------------------------------------------------------------

TEST(RemoveTree, RemovesReadOnlyFilesAndDirectories) {
  const auto tree = e2e::ProgramDir::withoutStarter(L"rmreadonly");
  tree.writeFile(L"doomed\\ro.txt", "ro");
  tree.writeFile(L"doomed\\sub\\ro.txt", "ro");
  for (const wchar_t* rel : {L"doomed\\ro.txt", L"doomed\\sub\\ro.txt", L"doomed\\sub"}) {
    const std::wstring path = tree / rel;
    ASSERT_TRUE(SetFileAttributesW(path.c_str(),
                                   GetFileAttributesW(path.c_str()) | FILE_ATTRIBUTE_READONLY));
  }
  EXPECT_NO_THROW(removeTree(openDirectory(tree.path()), L"doomed"));
  EXPECT_FALSE(tree.exists(L"doomed"));
}

// Clearing attributes must not reach through a link to what it points at.
TEST(RemoveTree, LeavesTheAttributesBehindALinkAlone) {
  const auto tree = e2e::ProgramDir::withoutStarter(L"rmlink");
  const auto outside = e2e::ProgramDir::withoutStarter(L"rmoutside");
  outside.writeFile(L"keep.txt", "keep");
  const std::wstring kept = outside / L"keep.txt";
  ASSERT_TRUE(SetFileAttributesW(kept.c_str(), FILE_ATTRIBUTE_READONLY));
  tree.makeDir(L"doomed");
  ASSERT_TRUE(makeDirectoryLink(tree / L"doomed\\outside",
                                outside.path().substr(0, outside.path().size() - 1)));
  try {
    removeTree(openDirectory(tree.path()), L"doomed");
  } catch (const Poco::Exception&) {
    // Wine cannot remove a Unix symbolic link as a directory; the point here
    // is what lies behind it.
  }
  EXPECT_EQ(outside.readFile(L"keep.txt"), "keep");
  EXPECT_NE(GetFileAttributesW(kept.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  SetFileAttributesW(kept.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// --- moveEntry ----------------------------------------------------------------

// Moves within the folder `tree` by name.
bool moveWithin(const e2e::ProgramDir& tree, const std::wstring& from, const std::wstring& to) {
  const HeldDirectory directory = openDirectory(tree.path());
  return moveEntry(directory, from, directory, to);
}

// Why nothing moved: a hold that a retry may get past, or a lasting refusal.
TEST(MoveEntry, TellsAHoldFromALastingRefusal) {
  const struct {
    const char* what;
    const wchar_t* held;  // opened without sharing deletion, if any
    const wchar_t* readOnly;
    bool folderInTheWay;
    bool sourceMissing;
    bool heldByAnother;
  } cases[] = {
      {"source held", L"from", nullptr, false, false, true},
      {"file in the way held", L"to", nullptr, false, false, true},
      {"file in the way read-only", nullptr, L"to", false, false, false},
      {"file in the way read-only and held", L"to", L"to", false, false, false},
      {"folder in the way", nullptr, nullptr, true, false, false},
      {"source missing", nullptr, nullptr, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto tree = e2e::ProgramDir::withoutStarter(L"moverefusal");
    if (!c.sourceMissing)
      tree.writeFile(L"from", "from");
    if (c.folderInTheWay)
      tree.writeFile(L"to\\inner", "inner");
    else
      tree.writeFile(L"to", "to");
    if (c.readOnly) {
      ASSERT_TRUE(SetFileAttributesW((tree / c.readOnly).c_str(), FILE_ATTRIBUTE_READONLY));
    }
    std::unique_ptr<HeldFile> held;
    if (c.held)
      held.reset(new HeldFile(tree / c.held));
    const HeldDirectory directory = openDirectory(tree.path());
    const LONG status = moveEntryReplacing(directory, L"from", directory, L"to");
    EXPECT_LT(status, 0);
    EXPECT_EQ(moveHeldByAnother(status, directory, L"from", directory, L"to"), c.heldByAnother);
    held.reset();
    if (c.readOnly)
      SetFileAttributesW((tree / c.readOnly).c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!c.sourceMissing) {
      const std::wstring free = c.folderInTheWay ? L"free" : L"to";
      const LONG moved = moveEntryReplacing(directory, L"from", directory, free);
      EXPECT_GE(moved, 0);
      EXPECT_FALSE(moveHeldByAnother(moved, directory, L"from", directory, free));
    }
  }
}

TEST(MoveEntry, ReportsEachOutcome) {
  const auto tree = e2e::ProgramDir::withoutStarter(L"move");
  tree.writeFile(L"plain", "plain");
  EXPECT_TRUE(moveWithin(tree, L"plain", L"moved"));
  EXPECT_EQ(tree.readFile(L"moved"), "plain");
  EXPECT_FALSE(tree.exists(L"plain"));

  tree.writeFile(L"new", "new");
  tree.writeFile(L"old", "old");
  EXPECT_TRUE(moveWithin(tree, L"new", L"old"));
  EXPECT_EQ(tree.readFile(L"old"), "new");

  EXPECT_FALSE(moveWithin(tree, L"missing", L"anything"));
  EXPECT_FALSE(tree.exists(L"anything"));

  tree.writeFile(L"file", "file");
  tree.writeFile(L"dir\\inner", "inner");
  EXPECT_FALSE(moveWithin(tree, L"file", L"dir"));
  EXPECT_EQ(tree.readFile(L"file"), "file");
  EXPECT_EQ(tree.readFile(L"dir\\inner"), "inner");

  tree.writeFile(L"dir2\\inner", "inner2");
  EXPECT_TRUE(moveWithin(tree, L"dir2", L"dir3"));
  EXPECT_EQ(tree.readFile(L"dir3\\inner"), "inner2");

  // Into another folder, as the walk moves.
  tree.writeFile(L"src\\x.dll", "x");
  tree.makeDir(L"dst");
  const HeldDirectory root = openDirectory(tree.path());
  EXPECT_TRUE(moveEntry(openSubdirectory(root, L"src"), L"x.dll", openSubdirectory(root, L"dst"),
                        L"x.dll"));
  EXPECT_EQ(tree.readFile(L"dst\\x.dll"), "x");
  EXPECT_FALSE(tree.exists(L"src\\x.dll"));
}

// A file another program holds, at either end, or one it only reads without
// letting it be deleted: nothing moves and nothing is lost.
TEST(MoveEntry, HeldFileAtEitherEndIsNotMoved) {
  const struct {
    const char* what;
    const wchar_t* held;
    DWORD share;
  } cases[] = {
      {"destination held", L"to", 0},
      {"source held", L"from", 0},
      {"source read by another program", L"from", FILE_SHARE_READ},
      // The file in the way must not be doomed when it cannot be replaced.
      {"destination held, deletion shared", L"to", FILE_SHARE_READ | FILE_SHARE_DELETE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto tree = e2e::ProgramDir::withoutStarter(L"moveheld");
    tree.writeFile(L"from", "from");
    tree.writeFile(L"to", "to");
    HANDLE held = CreateFileW((tree / c.held).c_str(), GENERIC_READ, c.share, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(moveWithin(tree, L"from", L"to"));
    CloseHandle(held);
    EXPECT_EQ(tree.readFile(L"from"), "from");
    EXPECT_EQ(tree.readFile(L"to"), "to");
  }
}

}  // namespace
