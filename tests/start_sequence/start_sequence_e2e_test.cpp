// The launcher's start sequence on the real starter.exe: which start module is
// chosen, how it is called, and what each failure shows and returns.
#include "launcher_scenario.h"

#include <gtest/gtest.h>

using launcher::contains;
using launcher::expectAnsiBox;
using launcher::Installation;
using launcher::logTexts;

namespace {

// With no arguments the start module's main gets exactly one argument, the starter's own path,
// compared here in UTF-8; the log ends in "start" with nothing after it.
TEST(StartSequence, TypicalStartCallsVelotraWithItsOwnArgumentsAfterClosingTheLog) {
  Installation app(L"typical");
  const e2e::RunResult run = e2e::run(app.dir.starter());

  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_TRUE(run.dialogs.empty());
  const auto calls = launcher::moduleCalls(app.dir);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].argv, std::vector<std::string>{e2e::wideToUtf8(app.dir.starter())});
  // Per the test name, true here means the start-up log was already closed when the fixture's main
  // ran.
  EXPECT_TRUE(calls[0].logClosed);
  EXPECT_EQ(logTexts(app.dir),
            (std::vector<std::string>{"\n", std::string(53, '='), "logger initialized",
                                      "load dll velotra.dll", "start"}));
}

TEST(StartSequence, ExitCodeIsTheStartModulesResult) {
  // The values cover positive, zero and negative results; a negative one reaches the process exit
  // code as its unsigned DWORD form, e.g. -5 becomes 4294967291.
  for (const int code : {7, 0, -5, 259}) {
    Installation app(L"exitcode");
    e2e::RunOptions options;
    options.environment = {{L"ZEL_FIXTURE_RESULT", std::to_wstring(code)}};
    const e2e::RunResult run = e2e::run(app.dir.starter(), options);
    // The int is cast to DWORD before comparing, matching how the exit code is reported.
    EXPECT_EQ(run.exitCode, static_cast<DWORD>(code));
    EXPECT_TRUE(run.dialogs.empty());
  }
}

TEST(StartSequence, PassesEveryArgumentUnchanged) {
  Installation app(L"args");
  e2e::RunOptions options;
  // The quoted "two words" must arrive as one argument without its quotes, and "/SDx.dll" is not
  // the first argument, so it is handed on unchanged and chooses no module.
  options.arguments = L"one \"two words\" --type --lang=zh /SDx.dll";
  e2e::run(app.dir.starter(), options);
  const auto calls = launcher::moduleCalls(app.dir);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].argv,
            (std::vector<std::string>{e2e::wideToUtf8(app.dir.starter()), "one", "two words",
                                      "--type", "--lang=zh", "/SDx.dll"}));
}

// The fixture lies only where the case expects the start module, so one call
// shows that the right one was chosen.
struct ModuleNameCase {
  const wchar_t* arguments;
  const wchar_t* fixtureName;  // where the fixture lies in the program directory
  const char* announced;       // the "load dll %s" text
};

TEST(StartSequence, SlashSdInTheFirstArgumentNamesTheStartModule) {
  // /SD counts only in the first argument and only in upper case; later arguments do not matter,
  // and a quoted first argument may name a file in a subfolder whose name has a space.
  const ModuleNameCase cases[] = {
      {L"/SDother.dll", L"other.dll", "load dll other.dll"},
      {L"/SDother.dll more", L"other.dll", "load dll other.dll"},
      {L"/sdother.dll", L"velotra.dll", "load dll velotra.dll"},
      {L"x /SDother.dll", L"velotra.dll", "load dll velotra.dll"},
      {L"\"/SDsub dir\\other.dll\"", L"sub dir\\other.dll", "load dll sub dir\\other.dll"},
  };
  for (const ModuleNameCase& c : cases) {
    // The empty second argument leaves velotra.dll out, so the copy made below is the only module
    // that can be loaded and called.
    Installation app(L"sd", L"");
    // The subfolder must exist before copyIn can place the fixture inside it.
    if (std::wstring(c.fixtureName).find(L'\\') != std::wstring::npos)
      app.dir.makeDir(L"sub dir");
    app.dir.copyIn(e2e::testBinDir() + L"start_module_fixture.dll", c.fixtureName);
    e2e::RunOptions options;
    options.arguments = c.arguments;
    const e2e::RunResult run = e2e::run(app.dir.starter(), options);
    SCOPED_TRACE(e2e::wideToUtf8(c.arguments));
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_TRUE(run.dialogs.empty());
    EXPECT_EQ(launcher::moduleCalls(app.dir).size(), 1u);
    EXPECT_TRUE(contains(logTexts(app.dir), c.announced));
  }
}

// A start module that cannot be loaded: the box first, then the critical line,
// neither "start" nor "start failed", exit code 0.
TEST(StartSequence, UnloadableStartModuleIsShownInTheAnsiCodePageThenLoggedAndExitsZero) {
  // The 100-character name is kept whole in the expected log lines, with no ".dll" added.
  const std::string tooLong(100, 'a');
  const struct {
    std::wstring arguments;
    std::string name;
  } cases[] = {
      {L"", "velotra.dll"},  // absent
      {L"/SD", ""},
      {L"/SDmissing.dll", "missing.dll"},
      // Cutting this to 99 bytes would name aaa...a.dll, which lies beside it.
      {L"/SD" + std::wstring(100, L'a'), tooLong},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("arguments: " + e2e::wideToUtf8(c.arguments));
    Installation app(L"unloadable", L"");
    // A name cut to 99 characters with ".dll" added would find this file and the test would see a
    // call, so an empty call list shows nothing was truncated.
    app.dir.copyIn(e2e::testBinDir() + L"start_module_fixture.dll",
                   std::wstring(99, L'a') + L".dll");
    e2e::RunOptions options;
    options.arguments = c.arguments;
    std::vector<std::string> whileShown;
    // The callback runs while the box is shown, so whileShown is the log as it stood at that
    // moment.
    options.onDialog = [&](const e2e::Dialog&) { whileShown = logTexts(app.dir); };
    const e2e::RunResult run = e2e::run(app.dir.starter(), options);

    EXPECT_EQ(run.exitCode, 0u);
    ASSERT_EQ(run.dialogs.size(), 1u);
    expectAnsiBox(run.dialogs[0], launcher::kGbkLoadFailedBox, L"加载启动模块出错");
    // While the box is up, "load dll" is logged but the failure line is not yet: it is written
    // after the box closes.
    EXPECT_TRUE(contains(whileShown, "load dll " + c.name));
    EXPECT_FALSE(contains(whileShown, "load lib failed: " + c.name));
    const auto after = logTexts(app.dir);
    // The failure line is the very last entry, after the box.
    EXPECT_EQ(after.back(), "load lib failed: " + c.name);
    EXPECT_FALSE(contains(after, "start"));
    EXPECT_FALSE(contains(after, "start failed"));
    EXPECT_TRUE(launcher::moduleCalls(app.dir).empty());
  }
}

TEST(StartSequence, StartModuleWithoutMainIsShownInTheAnsiCodePageThenLoggedAndExitsZero) {
  Installation app(L"nomain", L"no_main_fixture.dll");
  std::vector<std::string> whileShown;
  e2e::RunOptions options;
  options.onDialog = [&](const e2e::Dialog&) { whileShown = logTexts(app.dir); };
  const e2e::RunResult run = e2e::run(app.dir.starter(), options);

  EXPECT_EQ(run.exitCode, 0u);
  ASSERT_EQ(run.dialogs.size(), 1u);
  expectAnsiBox(run.dialogs[0], launcher::kGbkMainMissingBox, L"加载主函数main出错");
  // Here too the box comes before the failure lines, which follow as the last two entries.
  EXPECT_EQ(whileShown.back(), "load dll velotra.dll");
  const auto after = logTexts(app.dir);
  ASSERT_GE(after.size(), 2u);
  EXPECT_EQ(after[after.size() - 2], "get main symbol failed: main");
  EXPECT_EQ(after.back(), "start failed");
}

// Without string 10000 and without "/SD": the critical line first, then the
// box, exit code -1.
TEST(StartSequence, MissingStartModuleNameIsLoggedThenShownInTheAnsiCodePageAndExitsMinusOne) {
  Installation app(L"noresource");
  // The copy lacks string 10000 and no "/SD" is given, so no start-module name exists at all.
  const std::wstring stripped = launcher::starterWithoutStartModuleName(app.dir, L"stripped.exe");
  // Stops here if making the stripped copy already failed, since the run below would be
  // meaningless.
  ASSERT_FALSE(::testing::Test::HasFailure());

  std::vector<std::string> whileShown;
  e2e::RunOptions options;
  options.onDialog = [&](const e2e::Dialog&) { whileShown = logTexts(app.dir); };
  const e2e::RunResult run = e2e::run(stripped, options);

  EXPECT_EQ(run.exitCode, static_cast<DWORD>(-1));
  ASSERT_EQ(run.dialogs.size(), 1u);
  expectAnsiBox(run.dialogs[0], launcher::kGbkMissingModuleBox, L"启动失败：缺少启动模块参数");
  ASSERT_FALSE(whileShown.empty());
  // Unlike the load failures, the critical line is already logged when the box appears.
  EXPECT_EQ(whileShown.back(), launcher::kGbkMissingModule);
  // The last entry's priority is checked directly because logTexts gives only texts.
  EXPECT_EQ(launcher::parseStartupLog(app.dir.readFile(L"log\\start.log")).entries.back().priority,
            'C');
  EXPECT_TRUE(launcher::moduleCalls(app.dir).empty());
}

TEST(StartSequence, SubProcessSwitchWithoutRendererLibraryStartsAsUsual) {
  // A --type switch, in any letter case, does not stop the usual start when no renderer library is
  // present.
  for (const wchar_t* arguments : {L"--type=gpu-process --lang=zh", L"--TYPE=utility"}) {
    Installation app(L"subprocess");
    e2e::RunOptions options;
    options.arguments = arguments;
    const e2e::RunResult run = e2e::run(app.dir.starter(), options);
    EXPECT_EQ(run.exitCode, 0u);
    const auto calls = launcher::moduleCalls(app.dir);
    ASSERT_EQ(calls.size(), 1u);
    // argv holds the starter path plus each space-separated word: 2 for "--TYPE=utility", 3 for
    // the two-word case.
    EXPECT_EQ(calls[0].argv.size(),
              std::wstring(arguments).find(L' ') == std::wstring::npos ? 2u : 3u);
  }
}

// Names outside ASCII arrive in the ANSI code page and are converted before
// Poco sees them: a Chinese program folder and a Chinese start-module name.
TEST(StartSequence, ChineseProgramFolderAndModuleNameUnderCodePage936) {
  // Names outside ASCII are only meaningful in the ANSI code page the expected bytes assume.
  if (!launcher::chineseCodePage())
    GTEST_SKIP() << "needs ANSI code page 936";
  Installation app(L"应用程序");
  app.dir.copyIn(e2e::testBinDir() + L"start_module_fixture.dll", L"模块.dll");
  e2e::RunOptions options;
  options.arguments = L"/SD模块.dll";
  const e2e::RunResult run = e2e::run(app.dir.starter(), options);
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_TRUE(run.dialogs.empty());
  EXPECT_TRUE(app.dir.exists(L"log\\start.log"));
  EXPECT_EQ(launcher::moduleCalls(app.dir).size(), 1u);
  // The name is logged as given: GBK bytes.
  EXPECT_TRUE(contains(logTexts(app.dir), "load dll \xc4\xa3\xbf\xe9.dll"));
}

}  // namespace
