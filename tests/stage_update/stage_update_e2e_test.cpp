// stage-update.exe staging updates that the real starter.exe applies at its
// next start: folder names the walk maps, the guard both sides derive,
// stagings interrupted at each step, two stagings merged.
#include "launcher_scenario.h"
#include "stage_run.h"
#include "staged_files.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using launcher::Installation;
using staging::Files;

// Only ASCII letters: the guard's name folds no other, so another case of a
// Greek or Chinese letter is another name.
std::wstring asciiUpper(std::wstring text) {
  for (wchar_t& c : text)
    if (c >= L'a' && c <= L'z')
      c = static_cast<wchar_t>(c - L'a' + L'A');
  return text;
}

std::wstring asciiLower(std::wstring text) {
  for (wchar_t& c : text)
    if (c >= L'A' && c <= L'Z')
      c = static_cast<wchar_t>(c - L'A' + L'a');
  return text;
}

// Files of an application before an update, and of the update itself, with
// the folder names the walk maps: a dot in a name, a hidden folder that is
// all suffix, and dots at two levels.
const Files kInstalled = {{L"app.dll", "old app"}, {L"locales.v2\\en.pak", "old pak"}};
const Files kUpdate = {{L"app.dll", "new app"},
                       {L"locales.v2\\en.pak", "new pak"},
                       {L"locales.v2\\de.pak", "neues pak"},
                       {L".cache\\state", "cache"},
                       {L"res\\a.png", "png"},
                       {L"plug.ins\\x.86\\core.dll", "core"}};

void stageAndApply(const Installation& app, const std::wstring& launcherAsGiven) {
  const e2e::ProgramDir source = e2e::ProgramDir::withoutStarter(L"src");
  staging::writeFiles(source, kUpdate);
  ASSERT_TRUE(SetFileAttributesW((source / L".cache").c_str(), FILE_ATTRIBUTE_HIDDEN));

  const staging::StageRun run = staging::stage(launcherAsGiven, source.path());
  EXPECT_EQ(run.exitCode, 0u) << run.errors;
  EXPECT_EQ(run.output, "staged 6 files, 35 bytes in " +
                            e2e::wideToUtf8(staging::finalFolderOf(app.dir.path())) + "delayup\n");
  EXPECT_TRUE(run.errors.empty()) << run.errors;

  staging::startApplication(app);
  staging::expectFiles(app.dir, kUpdate);
  staging::expectNoStagingLeft(app.dir);
}

TEST(StageUpdate, StagingIsAppliedAtTheNextStart) {
  Installation app(L"stage-apply");
  staging::writeFiles(app.dir, kInstalled);
  stageAndApply(app, asciiUpper(app.dir.starter()));
}

// Under code page 1252 the Chinese and Greek letters reach the launcher's
// argv[0] as "?", under code page 936 as GBK: both sides derive the same
// guard either way.
TEST(StageUpdate, NonAsciiProgramFolderUnderEitherCodePage) {
  Installation app(L"安装-Ωμέγα");
  staging::writeFiles(app.dir, kInstalled);
  stageAndApply(app, asciiLower(app.dir.starter()));
}

// stage-update stands still holding the guard of the launcher it was given;
// a launcher started by its path as `spelt` spells it meets it and shows the
// busy box. Once stage-update goes on, the next start applies the staging.
void expectBusyWhileStaging(const wchar_t* tag, std::wstring (*spelt)(std::wstring)) {
  Installation app(tag);
  const e2e::ProgramDir source = e2e::ProgramDir::withoutStarter(L"src");
  source.writeFile(L"app.dll", "new app");
  staging::StoppedStaging stopped(
      L"guardTaken", 1,
      L"--launcher " + e2e::quoted(app.dir.starter()) + L" --from " + e2e::quoted(source.path()));
  ASSERT_TRUE(stopped.stopped());

  e2e::RunOptions startedBy;
  startedBy.argv0 = e2e::quoted(spelt(app.dir.starter()));
  const e2e::RunResult run = e2e::run(app.dir.starter(), startedBy);
  EXPECT_EQ(run.exitCode, static_cast<DWORD>(-1));
  ASSERT_EQ(run.dialogs.size(), 1u);
  EXPECT_EQ(run.dialogs[0].text, L"更新程序正在运行，请等待更新完成！");
  EXPECT_TRUE(launcher::moduleCalls(app.dir).empty());

  EXPECT_EQ(stopped.finish(), 0u);
  staging::startApplication(app);
  EXPECT_EQ(app.dir.readFile(L"app.dll"), "new app");
}

// The same path in other ASCII letter case names the same guard.
TEST(StageUpdate, LauncherStartedWhileStagingShowsTheBusyBox) {
  for (const wchar_t* tag : {L"stage-busy", L"忙-Ωμέγα"}) {
    SCOPED_TRACE(e2e::wideToUtf8(tag));
    expectBusyWhileStaging(tag, asciiUpper);
  }
}

// The launcher hashes argv[0] as the C runtime hands it over, the letters the
// ANSI code page cannot spell already replaced; stage-update converts the
// path it is given itself. Neither code page 1252 nor 936 spells "क".
TEST(StageUpdate, LauncherByAPathTheCodePageCannotSpellMeetsTheStagingGuard) {
  expectBusyWhileStaging(L"\u0915-\u5fd9", [](std::wstring path) { return path; });
}

// A staging killed at each of its steps, over an earlier staging not yet
// applied: the next start applies the earlier one, nothing, or the merged
// one, never a part; the next stage-update clears what the killed one left.
TEST(StageUpdate, KilledStagingLeavesTheEarlierOneOrTheWholeNewOne) {
  const Files installed = {{L"app.dll", "v0"}};
  const Files earlier = {{L"app.dll", "v1"}, {L"one.dll", "one"}};
  const Files newer = {{L"app.dll", "v2"}, {L"two.dll", "two"}, {L"res.x\\three.png", "three"}};
  const Files merged = {
      {L"app.dll", "v2"}, {L"one.dll", "one"}, {L"two.dll", "two"}, {L"res.x\\three.png", "three"}};
  const Files third = {{L"four.dll", "four"}};
  const std::vector<std::wstring> newerOnly = {L"two.dll", L"res.x\\three.png"};
  enum class Applied { earlier, nothing, merged };
  struct Case {
    const wchar_t* point;
    unsigned count;
    Applied applied;
  };
  const Case cases[] = {{L"fileCopied", 2, Applied::earlier},
                        {L"stagingComplete", 1, Applied::earlier},
                        {L"earlierMovedAside", 1, Applied::nothing},
                        {L"stagingInPlace", 1, Applied::merged}};
  for (const Case& c : cases) {
    SCOPED_TRACE(e2e::wideToUtf8(c.point));
    Installation app(L"stage-killed");
    staging::writeFiles(app.dir, installed);
    const e2e::ProgramDir first = e2e::ProgramDir::withoutStarter(L"src1");
    const e2e::ProgramDir second = e2e::ProgramDir::withoutStarter(L"src2");
    const e2e::ProgramDir last = e2e::ProgramDir::withoutStarter(L"src3");
    staging::writeFiles(first, earlier);
    staging::writeFiles(second, newer);
    staging::writeFiles(last, third);
    ASSERT_EQ(staging::stage(app.dir.starter(), first.path()).exitCode, 0u);
    {
      staging::StoppedStaging stopped(c.point, c.count,
                                      L"--launcher " + e2e::quoted(app.dir.starter()) +
                                          L" --from " + e2e::quoted(second.path()));
      ASSERT_TRUE(stopped.stopped());
      stopped.kill();
    }

    staging::startApplication(app);
    switch (c.applied) {
      case Applied::earlier:
        staging::expectFiles(app.dir, earlier);
        staging::expectMissing(app.dir, newerOnly);
        break;
      case Applied::nothing:
        staging::expectFiles(app.dir, installed);
        staging::expectMissing(app.dir, {L"one.dll", L"two.dll", L"res.x\\three.png"});
        break;
      case Applied::merged:
        staging::expectFiles(app.dir, merged);
        break;
    }

    const staging::StageRun next = staging::stage(app.dir.starter(), last.path());
    EXPECT_EQ(next.exitCode, 0u) << next.errors;
    EXPECT_FALSE(app.dir.exists(L"delayup.staging"));
    EXPECT_FALSE(app.dir.exists(L"delayup.replaced"));
    staging::startApplication(app);
    staging::expectFiles(app.dir, third);
    staging::expectFiles(app.dir, c.applied == Applied::earlier ? earlier : merged);
    if (c.applied == Applied::earlier)
      staging::expectMissing(app.dir, newerOnly);
    staging::expectNoStagingLeft(app.dir);
  }
}

TEST(StageUpdate, TwoStagingsInARowAreMergedTheNewerWinning) {
  Installation app(L"stage-merge");
  const e2e::ProgramDir first = e2e::ProgramDir::withoutStarter(L"src1");
  const e2e::ProgramDir second = e2e::ProgramDir::withoutStarter(L"src2");
  staging::writeFiles(first, {{L"app.dll", "first app"},
                              {L"a.dll", "a"},
                              {L"locales.v2\\en.pak", "first pak"},
                              {L".cache\\keep", "first cache"}});
  staging::writeFiles(second, {{L"app.dll", "second app"},
                               {L"b.dll", "b"},
                               {L"locales.v2\\en.pak", "second pak"},
                               {L"locales.v2\\de.pak", "second de"}});
  EXPECT_EQ(staging::stage(app.dir.starter(), first.path()).exitCode, 0u);
  const staging::StageRun run = staging::stage(app.dir.starter(), second.path());
  EXPECT_EQ(run.exitCode, 0u) << run.errors;
  EXPECT_NE(run.output.find("staged 6 files, 42 bytes in "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("(2 of them from an earlier staging)"), std::string::npos)
      << run.output;

  staging::startApplication(app);
  staging::expectFiles(app.dir, {{L"app.dll", "second app"},
                                 {L"a.dll", "a"},
                                 {L"b.dll", "b"},
                                 {L"locales.v2\\en.pak", "second pak"},
                                 {L"locales.v2\\de.pak", "second de"},
                                 {L".cache\\keep", "first cache"}});
  staging::expectNoStagingLeft(app.dir);
}

// Another updater staged "plugins.new" for "plugins", as the walk allows: its
// files are merged by where they land.
TEST(StageUpdate, EarlierStagingIsMergedByWhereItsFilesLand) {
  Installation app(L"stage-foreign");
  staging::writeFiles(app.dir, {{L"delayup\\plugins.new\\core.dll", "earlier core"},
                                {L"delayup\\plugins.new\\keep.dll", "earlier keep"},
                                {L"delayup\\.cache\\top.dll", "earlier top"}});
  const e2e::ProgramDir source = e2e::ProgramDir::withoutStarter(L"src");
  staging::writeFiles(source, {{L"plugins\\core.dll", "newer core"}, {L"top.dll", "newer top"}});
  const staging::StageRun run = staging::stage(app.dir.starter(), source.path());
  EXPECT_EQ(run.exitCode, 0u) << run.errors;

  staging::startApplication(app);
  staging::expectFiles(app.dir, {{L"plugins\\core.dll", "newer core"},
                                 {L"plugins\\keep.dll", "earlier keep"},
                                 {L"top.dll", "newer top"}});
}

}  // namespace

namespace {

// The launcher's end-of-run clean-up keeps a staging made while the
// application ran.
TEST(StageUpdate, StagingMadeWhileTheApplicationRunsIsAppliedAtTheNextStart) {
  Installation app(L"stage-running", L"staging_during_run_fixture.dll");
  const e2e::ProgramDir source = e2e::ProgramDir::withoutStarter(L"src");
  source.writeFile(L"locales.v2\\en.pak", "staged while running");
  e2e::RunOptions options;
  options.environment = {{L"ZEL_STAGE_UPDATE_EXE", staging::stageUpdateExe()},
                         {L"ZEL_STAGE_FROM", source.path()}};
  const e2e::RunResult run = e2e::run(app.dir.starter(), options);
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_EQ(app.dir.readFile(L"staged_during_run.txt"), "0");
  EXPECT_FALSE(app.dir.exists(L"locales.v2\\en.pak"));
  ASSERT_TRUE(app.dir.exists(L"delayup")) << "the end of the run removed the staging";

  app.dir.copyIn(e2e::testBinDir() + L"start_module_fixture.dll", L"velotra.dll");
  staging::startApplication(app);
  EXPECT_EQ(app.dir.readFile(L"locales.v2\\en.pak"), "staged while running");
  staging::expectNoStagingLeft(app.dir);
}

}  // namespace
