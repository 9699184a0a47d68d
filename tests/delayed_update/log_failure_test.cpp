// A start-up log that can no longer be written (the disk filled up) while the
// update runs: from some line on, every line throws. Whatever that line is,
// the lines are dropped and the update ends as it would with a working log.
#include "held_file.h"
#include "e2e_support.h"
#include "log_capture.h"
#include "confirmed_update.h"
#include "delayed_update.h"
#include "worked_example.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<LogLine>;

// One run of the update: staging, files held at given lines of the log, and
// what the program directory holds afterwards.
struct Scenario {
  const char* what;
  // Stages the tree and arranges the holds; the held files go into `held`.
  std::function<void(const e2e::ProgramDir&, LogCapture&, std::vector<std::unique_ptr<HeldFile>>&)>
      stage;
  std::function<void(const e2e::ProgramDir&, const DelayedUpdateDirs&)> expect;
};

// What a failed walk leaves of the worked example, backup directory aside.
void expectWorkedExampleRestored(const e2e::ProgramDir& app) {
  EXPECT_EQ(app.readFile(L"app.dll"), workedExample::kOldApp);
  EXPECT_EQ(app.readFile(L"res\\a.png"), workedExample::kOldPng);
  EXPECT_EQ(app.readFile(L"new.dll"), workedExample::kNewDll);
  EXPECT_FALSE(app.exists(L"res\\b.png"));
}

// Holds the staged res\a.png until the walk has failed on it; with
// `releaseAfterWalk` false it is still held when the staging directory is
// removed.
void holdStagedPng(const e2e::ProgramDir& app,
                   LogCapture& log,
                   std::vector<std::unique_ptr<HeldFile>>& held,
                   bool releaseAfterWalk) {
  held.emplace_back(new HeldFile(app / L"delayup\\res\\a.png"));
  if (releaseAfterWalk)
    log.onText([&held](const std::string& text) {
      if (text == "update file failed a.png")
        held.clear();
    });
}

std::vector<Scenario> scenarios() {
  return {
      {"walk succeeds",
       [](const e2e::ProgramDir& app, LogCapture&, std::vector<std::unique_ptr<HeldFile>>&) {
         workedExample::stage(app);
       },
       [](const e2e::ProgramDir& app, const DelayedUpdateDirs& dirs) {
         workedExample::expectApplied(app);
         EXPECT_FALSE(dirs.keepBackupDir);
       }},
      {"walk fails and restores",
       [](const e2e::ProgramDir& app, LogCapture& log,
          std::vector<std::unique_ptr<HeldFile>>& held) {
         workedExample::stage(app);
         holdStagedPng(app, log, held, true);
       },
       [](const e2e::ProgramDir& app, const DelayedUpdateDirs& dirs) {
         workedExample::expectRestored(app);
         EXPECT_FALSE(dirs.keepBackupDir);
       }},
      {"restore fails and the backup directory is kept",
       [](const e2e::ProgramDir& app, LogCapture& log,
          std::vector<std::unique_ptr<HeldFile>>& held) {
         workedExample::stage(app);
         held.emplace_back(new HeldFile(app / L"delayup\\res\\a.png"));
         log.onText([&app, &held](const std::string& text) {
           // The newly placed app.dll cannot be replaced by its backup.
           if (text == "update file app.dll")
             held.emplace_back(new HeldFile(app / L"app.dll"));
           if (text == "update file failed a.png")
             held.front().reset();
         });
       },
       [](const e2e::ProgramDir& app, const DelayedUpdateDirs& dirs) {
         EXPECT_TRUE(dirs.keepBackupDir);
         EXPECT_EQ(e2e::readFile(e2e::utf8ToWide(dirs.backupDir + "\\app.dll")),
                   workedExample::kOldApp);
         EXPECT_EQ(app.readFile(L"res\\a.png"), workedExample::kOldPng);
         EXPECT_FALSE(app.exists(L"delayup"));
       }},
      {"staging directory cannot be removed",
       [](const e2e::ProgramDir& app, LogCapture& log,
          std::vector<std::unique_ptr<HeldFile>>& held) {
         workedExample::stage(app);
         holdStagedPng(app, log, held, false);
       },
       [](const e2e::ProgramDir& app, const DelayedUpdateDirs& dirs) {
         expectWorkedExampleRestored(app);
         EXPECT_TRUE(app.exists(L"delayup\\res\\a.png"));
         EXPECT_FALSE(dirs.keepBackupDir);
       }},
      {"staging entry is a file",
       [](const e2e::ProgramDir& app, LogCapture&, std::vector<std::unique_ptr<HeldFile>>&) {
         app.writeFile(L"delayup", "not a directory");
       },
       [](const e2e::ProgramDir& app, const DelayedUpdateDirs&) {
         EXPECT_FALSE(app.exists(L"delayup"));
       }},
  };
}

// Paths differ from run to run: the program directory and the backup
// directory's second are written as placeholders.
std::string withPlaceholders(std::string text,
                             const e2e::ProgramDir& app,
                             const DelayedUpdateDirs& dirs) {
  for (const auto& [path, placeholder] : {std::make_pair(dirs.backupDir, std::string("<backup>")),
                                          std::make_pair(app.utf8Path(), std::string("<app>\\"))}) {
    for (size_t at = text.find(path); !path.empty() && at != std::string::npos;
         at = text.find(path, at + placeholder.size()))
      text.replace(at, path.size(), placeholder);
  }
  return text;
}

// Runs the scenario with a log that takes `writable` lines; returns the lines
// written.
Lines runWithLogFailingAfter(const Scenario& scenario, size_t writable) {
  const auto app = e2e::ProgramDir::withoutStarter(L"logfull");
  std::vector<std::unique_ptr<HeldFile>> held;
  LogCapture log;
  log.failAfter(writable);
  scenario.stage(app, log, held);
  DelayedUpdateDirs dirs;
  // The holds stand for lasting failures here: no retry waits for them.
  EXPECT_NO_THROW(dirs = applyAndConfirm(app.utf8Path(), 0));
  scenario.expect(app, dirs);
  if (!dirs.keepBackupDir) {
    EXPECT_FALSE(e2e::fileExists(e2e::utf8ToWide(dirs.backupDir))) << dirs.backupDir;
  }
  held.clear();
  removeDelayedUpdateLeftovers(dirs, app.utf8Path(L"starter.exe"));
  Lines lines = log.lines();
  for (LogLine& line : lines)
    line.text = withPlaceholders(line.text, app, dirs);
  return lines;
}

// Restore moves come in no defined order.
bool sameLineOrBothRestores(const LogLine& written, const LogLine& expected) {
  const auto isRestore = [](const LogLine& line) {
    return line.text.rfind("restore file ", 0) == 0;
  };
  return written == expected || (isRestore(written) && isRestore(expected));
}

TEST(DelayedUpdateLogFull, EveryLineThatFailsIsDroppedAndTheUpdateEndsAsUsual) {
  for (const Scenario& scenario : scenarios()) {
    SCOPED_TRACE(scenario.what);
    const Lines complete = runWithLogFailingAfter(scenario, static_cast<size_t>(-1));
    ASSERT_GE(complete.size(), 3u) << ::testing::PrintToString(complete);
    for (size_t writable = 0; writable < complete.size() && !HasFailure(); ++writable) {
      SCOPED_TRACE("log full after " + std::to_string(writable) + " lines");
      const Lines written = runWithLogFailingAfter(scenario, writable);
      ASSERT_EQ(written.size(), writable) << ::testing::PrintToString(written);
      for (size_t i = 0; i < writable; ++i) {
        EXPECT_PRED2(sameLineOrBothRestores, written[i], complete[i]);
        EXPECT_NE(std::find(complete.begin(), complete.end(), written[i]), complete.end())
            << written[i];
      }
    }
  }
}

}  // namespace
