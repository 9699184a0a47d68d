// What stage-update.exe refuses: each case says why with its own exit code,
// and leaves the program folder as it was, an earlier staging included.
#include "directory_link.h"
#include "everyone_access.h"
#include "held_file.h"
#include "launcher_scenario.h"
#include "stage_run.h"
#include "staged_files.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using launcher::Installation;

// Every entry below `folder`, relative, with the content of each file.
void listTree(const std::wstring& folder, const std::wstring& prefix, staging::Files& tree) {
  // Recurses into each folder, skipping "." and ".." so it never lists a folder again. A folder is
  // recorded with a trailing backslash and empty content, so an added empty folder also changes
  // the listing.
  for (const std::wstring& name : e2e::matchingNames(folder + L"*")) {
    if (name == L"." || name == L"..")
      continue;
    if (e2e::isDirectory(folder + name)) {
      tree.push_back({prefix + name + L"\\", ""});
      listTree(folder + name + L"\\", prefix + name + L"\\", tree);
    } else {
      tree.push_back({prefix + name, e2e::readFile(folder + name)});
    }
  }
}

// The program folder's state as a comparable list. Taken before and after a run, equal lists mean
// nothing was added, removed or rewritten.
staging::Files treeOf(const e2e::ProgramDir& dir) {
  staging::Files tree;
  listTree(dir.path(), L"", tree);
  return tree;
}

// What an arrange step may change. launcher, from and more become the command line through
// stageArguments. held keeps files open, or another staging stopped, until the run is over.
struct Scene {
  Installation& app;
  e2e::ProgramDir& source;
  std::wstring launcher;
  std::wstring from;
  std::wstring more;  // further arguments
  std::vector<std::shared_ptr<void>> held;
};

// One refused call: arrange shapes the scene, exitCode is the expected code, and saying is an
// optional text the error must contain.
struct Refusal {
  const char* what;
  DWORD exitCode;
  std::function<void(Scene&)> arrange;
  const char* saying = nullptr;  // what the message must say, beyond its form
};

// A file named as the system takes it literally, a name no plain path can
// give (a device name) or one beyond MAX_PATH.
void createLiteral(const std::wstring& path) {
  HANDLE file =
      CreateFileW((L"\\\\?\\" + path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << "the file system refuses " << e2e::wideToUtf8(path);
  CloseHandle(file);
}

// The name sits one folder down, so the check must reach below the source's top level to refuse
// it.
void refuseDeviceName(Scene& s, const std::wstring& name) {
  s.source.makeDir(L"sub");
  createLiteral(s.source / (L"sub\\" + name));
}

// An empty launcher or from drops that option. For example, with from cleared and more empty, this
// gives --launcher "…starter.exe" and then a lone blank.
std::wstring stageArguments(const Scene& scene) {
  std::wstring arguments;
  if (!scene.launcher.empty())
    arguments += L"--launcher " + e2e::quoted(scene.launcher);
  if (!scene.from.empty())
    arguments += L" --from " + e2e::quoted(scene.from);
  return arguments + L" " + scene.more;
}

// Every arrange starts from the same scene: app.dll, log and delayup\earlier.dll in the program
// folder, and a.dll with res.v2\a.png in the source. Cases sharing an exit code share a kind of
// refusal.
const Refusal kRefusals[] = {
    {"no --from", 2, [](Scene& s) { s.from.clear(); }},
    {"an unknown option", 2, [](Scene& s) { s.more = L"--force"; }},
    {"a --wait that is no number", 2, [](Scene& s) { s.more = L"--wait soon"; }},
    {"a launcher that is not there", 3, [](Scene& s) { s.launcher = s.app.dir / L"other.exe"; }},
    {"a launcher that is a folder", 3, [](Scene& s) { s.launcher = s.app.dir / L"log"; }},
    {"a launcher that is no program", 3,
     [](Scene& s) {
       // The file exists, so the refusal must come from what it is, not from its absence.
       s.app.dir.writeFile(L"readme.txt", "text");
       s.launcher = s.app.dir / L"readme.txt";
     }},
    {"a launcher named through a link to another folder", 3,
     [](Scene& s) {
       // The staging would land in the folder the link leads to.
       ASSERT_TRUE(makeDirectoryLink(s.source / L"lnk", s.app.dir.path()));
       // The launcher path runs through a link inside the source. from moves to res.v2, so the
       // source no longer holds the link itself.
       s.launcher = s.source / L"lnk\\starter.exe";
       s.from = s.source / L"res.v2";
     }},
    {"a missing source", 4, [](Scene& s) { s.from = s.source / L"nothing"; }},
    {"an empty source", 4,
     [](Scene& s) {
       // The source has folders but no file, so empty means no files rather than no entries.
       s.source.makeDir(L"empty\\folders");
       s.from = s.source / L"empty";
     }},
    {"a source inside the program folder", 5,
     [](Scene& s) {
       // The source lies in the program folder, and that folder already holds a staging.
       s.app.dir.writeFile(L"download\\app.dll", "new app");
       s.from = s.app.dir / L"download";
     }},
    {"a source holding the program folder", 5, [](Scene& s) { s.from = s.app.dir.path() + L".."; }},
    {"a junction in the source", 6,
     [](Scene& s) {
       // The link points to a folder inside the source, so the target is harmless; only the
       // junction itself is refused.
       s.source.makeDir(L"elsewhere");
       s.source.writeFile(L"elsewhere\\x.dll", "x");
       ASSERT_TRUE(makeDirectoryLink(s.source / L"plugins", s.source / L"elsewhere"));
     }},
    {"a hard link to a file elsewhere", 6,
     [](Scene& s) {
       // The source gains a b.dll that shares its data with the program folder's secret.txt.
       s.app.dir.writeFile(L"secret.txt", "TOPSECRET");
       ASSERT_TRUE(CreateHardLinkW((s.source / L"b.dll").c_str(),
                                   (s.app.dir / L"secret.txt").c_str(), nullptr));
     }},
    {"a source folder everyone may write", 13,
     [](Scene& s) { ASSERT_TRUE(letEveryoneChange(s.source.path())); }},
    {"a folder in the source everyone may write", 13,
     [](Scene& s) { ASSERT_TRUE(letEveryoneChange(s.source / L"res.v2")); }},
    {"a file in the source everyone may write", 13,
     [](Scene& s) { ASSERT_TRUE(letEveryoneChange(s.source / L"res.v2\\a.png")); }},
    {"a folder named delayup", 7, [](Scene& s) { s.source.writeFile(L"delayup\\x.dll", "x"); }},
    {"a side folder's name", 7,
     [](Scene& s) { s.source.writeFile(L"DelayUp.Staging\\x.dll", "x"); }},
    {"the launcher's own log", 7, [](Scene& s) { s.source.writeFile(L"log\\start.log", "x"); }},
    {"a device name", 7, [](Scene& s) { refuseDeviceName(s, L"aux.txt"); }},
    {"a device name with a superscript digit", 7,
     [](Scene& s) { refuseDeviceName(s, L"COM\u00B9.txt"); }},
    {"a device name with a blank before its extension", 7,
     [](Scene& s) { refuseDeviceName(s, L"con .txt"); }},
    {"the console's input as a name", 7, [](Scene& s) { refuseDeviceName(s, L"CONIN$"); }},
    {"a source file's path longer than MAX_PATH", 8,
     [](Scene& s) {
       // Each pass adds a 61-character level, created through \\?\, until the folder reaches
       // MAX_PATH. With a 40-character source, the folder grows to 101, 162, 223, then 284
       // characters.
       std::wstring folder = s.source.path();
       while (folder.size() < MAX_PATH) {
         folder += std::wstring(60, L'd') + L"\\";
         ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr));
       }
       createLiteral(folder + L"x.dll");
     },
     "is too long"},
    {"a source file another program holds", 8,
     [](Scene& s) {
       // Kept in held, so it stays open until after the run.
       s.source.writeFile(L"b.dll", "b");
       s.held.push_back(std::make_shared<HeldFile>(s.source / L"b.dll", GENERIC_READ, 0));
     }},
    {"another updater staging", 11,
     [](Scene& s) {
       // A second stage-update with the same arguments stands at guardTaken holding the guard.
       // --wait 0 keeps this run from waiting for it.
       auto other = std::make_shared<staging::StoppedStaging>(
           L"guardTaken", 1,
           L"--launcher " + e2e::quoted(s.launcher) + L" --from " + e2e::quoted(s.from));
       ASSERT_TRUE(other->stopped());
       s.held.push_back(other);
       s.more = L"--wait 0";
     }},
    {"a launcher applying the staging", 12,
     [](Scene& s) {
       // log\start.log is created if needed and held open for writing. That is what stands for a
       // launcher applying the staging.
       s.app.dir.makeDir(L"log");
       s.held.push_back(std::make_shared<HeldFile>(s.app.dir / L"log\\start.log", GENERIC_WRITE,
                                                   FILE_SHARE_READ, OPEN_ALWAYS));
       s.more = L"--wait 0";
     }},
};

// Each case gets a fresh installation and source, so one case's arrangement cannot leak into the
// next.
TEST(StageUpdateRefusal, EachRefusalHasItsCodeAndLeavesEverythingAsItWas) {
  for (const Refusal& refusal : kRefusals) {
    SCOPED_TRACE(refusal.what);
    Installation app(L"stage-refused");
    app.dir.writeFile(L"app.dll", "old app");
    app.dir.makeDir(L"log");
    app.dir.writeFile(L"delayup\\earlier.dll", "earlier");
    e2e::ProgramDir source = e2e::ProgramDir::withoutStarter(L"src");
    source.writeFile(L"a.dll", "a");
    source.writeFile(L"res.v2\\a.png", "png");
    Scene scene{app, source, app.dir.starter(), source.path(), L"", {}};
    refusal.arrange(scene);
    // A failed ASSERT inside arrange only leaves the lambda, so the case is abandoned here.
    if (::testing::Test::HasFatalFailure())
      continue;
    // Taken after arrange, so the case's own setup is not counted as a change.
    const staging::Files before = treeOf(app.dir);

    const staging::StageRun run = staging::stage(stageArguments(scene));
    EXPECT_EQ(run.exitCode, refusal.exitCode) << run.errors;
    // rfind at 0 is a prefix test: every refusal message starts with the program's name.
    EXPECT_EQ(run.errors.rfind("stage-update: ", 0), 0u) << run.errors;
    if (refusal.saying) {
      EXPECT_NE(run.errors.find(refusal.saying), std::string::npos) << run.errors;
    }
    EXPECT_TRUE(run.output.empty()) << run.output;
    // Held files are closed and the stopped staging ended by its destructor before the tree is
    // read again.
    scene.held.clear();
    EXPECT_EQ(treeOf(app.dir), before);
  }
}

// Help goes to standard output, starts with the usage line, and lists the exit codes, code 12
// among them.
TEST(StageUpdateRefusal, HelpSaysHowToCallAndExitsZero) {
  const staging::StageRun run = staging::stage(L"--help");
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_EQ(run.output.rfind("usage: stage-update --launcher ", 0), 0u) << run.output;
  EXPECT_NE(run.output.find("12 a launcher is applying the staging"), std::string::npos);
}

}  // namespace
