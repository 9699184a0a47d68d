// The real starter.exe beside backup directories kept by an earlier start in
// the same second: they hold the only copy of a user's file, and neither the
// update nor the final clean-up after the start module may touch them.
#include "e2e_support.h"
#include "kept_backups.h"
#include "launcher_scenario.h"
#include "worked_example.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace {

using keptBackups::kSecondsAhead;

TEST(BackupDirectoryE2e, OneOfTheSameSecondFromBeforeIsNeitherUsedNorRemoved) {
  for (const bool updatePending : {true, false}) {
    SCOPED_TRACE(updatePending ? "update pending" : "nothing pending");
    launcher::Installation app(L"upd-kept");
    if (updatePending)
      workedExample::stage(app.dir);
    const std::time_t now = std::time(nullptr);
    keptBackups::plant(app.dir, now);
    const e2e::RunResult run = e2e::run(app.dir.starter());
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(launcher::moduleCalls(app.dir).size(), 1u);

    keptBackups::expectUntouched(app.dir, now);
    EXPECT_EQ(e2e::matchingNames(app.dir.path() + L"bk_*").size(),
              static_cast<size_t>(kSecondsAhead + 2));
    if (!updatePending)
      continue;
    EXPECT_EQ(app.dir.readFile(L"app.dll"), workedExample::kNewApp);
    EXPECT_FALSE(app.dir.exists(L"delayup"));
    // The update's own backup directory carries the next free name.
    const std::vector<std::string> texts = launcher::logTexts(app.dir);
    const std::string created = "create bak dir 1 " + e2e::wideToUtf8(app.dir.path()) + "bk_";
    std::string own;
    for (const std::string& text : texts)
      if (text.rfind(created, 0) == 0 && text.find('\\', created.size()) == std::string::npos)
        own = text.substr(created.size());
    EXPECT_NE(own.find('_'), std::string::npos) << ::testing::PrintToString(texts);
    if (own.find('_') == std::string::npos)
      continue;
    EXPECT_EQ(own.substr(own.find('_')), "_2") << own;
    EXPECT_FALSE(app.dir.exists(L"bk_" + e2e::utf8ToWide(own)));
  }
}

}  // namespace
