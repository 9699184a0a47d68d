// A backup directory kept by an earlier start (its restore failed, so it holds
// the only copy of a user's file) has the name a start in the same second
// would give its own. The start must neither move into it nor remove it.
#include "kept_backups.h"
#include "log_capture.h"
#include "program_dir.h"
#include "text.h"
#include "confirmed_update.h"
#include "delayed_update.h"
#include "worked_example.h"

#include <Poco/Timestamp.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>

namespace {

using keptBackups::keptName;
using keptBackups::kSecondsAhead;

TEST(BackupDirectory, OneOfTheSameSecondFromBeforeIsNeitherUsedNorRemoved) {
  const struct {
    const char* what;
    bool updatePending;
    bool keptIsFile;
  } cases[] = {
      {"kept directory, update pending", true, false},
      {"kept directory, nothing pending", false, false},
      {"a file of that name, update pending", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto app = e2e::ProgramDir::withoutStarter(L"keptbak");
    if (c.updatePending)
      workedExample::stage(app);
    const std::time_t now = Poco::Timestamp().epochTime();
    if (c.keptIsFile) {
      for (std::time_t t = now - 1; t <= now + kSecondsAhead; ++t)
        app.writeFile(keptName(t), "kept file " + std::to_string(t));
    } else {
      keptBackups::plant(app, now);
    }
    LogCapture log;
    const DelayedUpdateDirs dirs = applyAndConfirm(app.utf8Path());
    removeDelayedUpdateLeftovers(dirs, app.utf8Path(L"starter.exe"));

    if (c.keptIsFile) {
      for (std::time_t t = now - 1; t <= now + kSecondsAhead; ++t)
        EXPECT_EQ(app.readFile(keptName(t)), "kept file " + std::to_string(t));
    } else {
      keptBackups::expectUntouched(app, now);
    }
    EXPECT_FALSE(dirs.keepBackupDir);
    if (!c.updatePending) {
      EXPECT_TRUE(dirs.backupDir.empty()) << dirs.backupDir;
      continue;
    }
    // The update went ahead with a backup directory of its own, now removed.
    EXPECT_EQ(app.readFile(L"app.dll"), workedExample::kNewApp);
    EXPECT_EQ(app.readFile(L"res\\b.png"), workedExample::kNewB);
    EXPECT_FALSE(app.exists(L"delayup"));
    const std::string prefix = app.utf8Path(L"bk_");
    EXPECT_EQ(dirs.backupDir.rfind(prefix, 0), 0u) << dirs.backupDir;
    const std::string name = dirs.backupDir.substr(std::min(prefix.size(), dirs.backupDir.size()));
    const size_t underscore = name.find('_');
    EXPECT_NE(underscore, std::string::npos) << name;
    if (underscore == std::string::npos)
      continue;
    const std::time_t second = std::stoll(name.substr(0, underscore));
    EXPECT_GE(second, now - 1);
    EXPECT_LE(second, now + kSecondsAhead);
    EXPECT_EQ(name.substr(underscore), "_2");
    EXPECT_FALSE(app.exists(e2e::utf8ToWide(dirs.backupDir.substr(app.utf8Path().size()))));
    const auto& lines = log.lines();
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), LogLine{'D', "create bak dir 1 " + dirs.backupDir}),
        lines.end())
        << ::testing::PrintToString(lines);
  }
}

// The next free name after several taken ones; a failed restore keeps it.
TEST(BackupDirectory, FailedRestoreKeepsTheDirectoryItCreated) {
  const auto app = e2e::ProgramDir::withoutStarter(L"keptown");
  app.writeFile(L"app.dll", "old app");
  app.writeFile(L"delayup\\app.dll", "new app");
  app.writeFile(L"delayup\\b.dll", "new b");
  const std::time_t now = Poco::Timestamp().epochTime();
  for (std::time_t t = now - 1; t <= now + kSecondsAhead; ++t) {
    app.writeFile(keptName(t) + L"\\app.dll", "kept");
    app.makeDir(keptName(t) + L"_2");
    app.writeFile(keptName(t) + L"_3", "a file");
  }
  // Once in place, the read-only new app.dll cannot be deleted to make room
  // for its backup; the staged b.dll is held open, so the walk fails on it.
  SetFileAttributesW((app / L"delayup\\app.dll").c_str(), FILE_ATTRIBUTE_READONLY);
  HANDLE staged = CreateFileW((app / L"delayup\\b.dll").c_str(), GENERIC_READ, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(staged, INVALID_HANDLE_VALUE);
  LogCapture log;
  const DelayedUpdateDirs dirs = applyDelayedUpdate(app.utf8Path(), 0);
  CloseHandle(staged);
  removeDelayedUpdateLeftovers(dirs, app.utf8Path(L"starter.exe"));

  ASSERT_TRUE(dirs.keepBackupDir);
  EXPECT_EQ(dirs.backupDir.substr(dirs.backupDir.size() - 2), "_4") << dirs.backupDir;
  const std::wstring own = e2e::utf8ToWide(dirs.backupDir.substr(app.utf8Path().size()));
  EXPECT_EQ(app.readFile(own + L"\\app.dll"), "old app");
  EXPECT_FALSE(app.exists(L"delayup"));
  for (std::time_t t = now - 1; t <= now + kSecondsAhead; ++t) {
    EXPECT_EQ(app.readFile(keptName(t) + L"\\app.dll"), "kept");
    EXPECT_TRUE(app.exists(keptName(t) + L"_2"));
    EXPECT_EQ(app.readFile(keptName(t) + L"_3"), "a file");
  }
  SetFileAttributesW((app / L"app.dll").c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
