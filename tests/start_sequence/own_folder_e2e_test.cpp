// The real starter.exe writes and loads in the folder its image really lies
// in: not in a folder the program name on its command line names, not in the
// current directory of a start by bare name, not at the far end of a link
// re-pointed after the start. Where that folder cannot be proven, it writes
// nothing at all.
#include "directory_link.h"
#include "launcher_scenario.h"

#include <windows.h>
#include <winternl.h>

#include <gtest/gtest.h>

using launcher::Installation;

namespace {

using Tree = std::map<std::wstring, std::string>;

std::vector<std::string> texts(const e2e::ProgramDir& dir) {
  return launcher::entryTexts(launcher::parseStartupLog(dir.readFile(L"log\\start.log")));
}

bool contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::wstring withoutSlash(const std::wstring& folder) {
  return folder.substr(0, folder.size() - 1);
}

// A folder the launcher must leave alone, set up so that a launcher taking it
// for its own would change it: an update staged, libraries to load (each
// leaves a marker when loaded).
void stageBait(const e2e::ProgramDir& dir) {
  dir.writeFile(L"app.dll", "bait app");
  dir.writeFile(L"delayup\\app.dll", "bait update");
  for (const wchar_t* library : {L"velotra.dll", L"DbgHelp.dll"})
    dir.copyIn(e2e::testBinDir() + L"planted_library_fixture.dll", library);
}

// An installation with an update staged, which a start applies.
void stageUpdate(const Installation& app) {
  app.dir.writeFile(L"app.dll", "old app");
  app.dir.writeFile(L"delayup\\app.dll", "new app");
}

void expectUpdatedAndLogged(const Installation& app) {
  EXPECT_EQ(app.dir.readFile(L"app.dll"), "new app");
  EXPECT_FALSE(app.dir.exists(L"delayup"));
  const auto lines = texts(app.dir);
  EXPECT_TRUE(contains(lines, "delayup " + app.dir.utf8Path() + "delayup"))
      << ::testing::PrintToString(lines);
  EXPECT_TRUE(contains(lines, "start"));
}

// The final path of a folder, links followed; empty when it cannot be opened.
std::wstring finalFolderPath(const std::wstring& folder) {
  HANDLE handle =
      CreateFileW(folder.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    return std::wstring();
  wchar_t path[MAX_PATH * 2] = {};
  const DWORD length = GetFinalPathNameByHandleW(handle, path, MAX_PATH * 2, 0);
  CloseHandle(handle);
  return length > 0 && length < MAX_PATH * 2 ? std::wstring(path, length) : std::wstring();
}

// Runs a Unix command line under Wine; false where that is not possible.
bool startUnixCommand(const std::wstring& program, const std::vector<std::wstring>& paths) {
  using UnixName = char*(CDECL*)(const wchar_t*);
  const auto toUnix = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!toUnix)
    return false;
  std::wstring command = program;
  for (const std::wstring& path : paths) {
    char* unixPath = toUnix(path.c_str());
    if (!unixPath)
      return false;
    command += L" \"" + e2e::utf8ToWide(unixPath) + L"\"";
    HeapFree(GetProcessHeap(), 0, unixPath);
  }
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    return false;
  // Wine gives a Unix child no process handle, and leaves in the thread handle
  // what may name another object of this process: nothing to close then.
  if (process.hProcess) {
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  return true;
}

// Makes the link's name lead to `target` (trailing backslash). A junction is
// replaced as on Windows. Wine makes Unix symbolic links instead, which it
// can neither delete nor rename (a rename moves the folder the link leads
// to), so `ln -sfn` replaces one there; a Unix child reports no exit to
// Wine, so the link is watched until it leads to the target.
bool repoint(const std::wstring& link, const std::wstring& target) {
  const std::wstring wanted = finalFolderPath(target);
  if (RemoveDirectoryW(link.c_str()))
    return makeDirectoryLink(link, withoutSlash(target));
  if (!startUnixCommand(L"Z:\\bin\\ln -sfn", {withoutSlash(target), link}))
    return false;
  for (int i = 0; i < 500; ++i) {
    if (finalFolderPath(link) == wanted)
      return true;
    Sleep(10);
  }
  return false;
}

// Handles open on `object` across all processes.
ULONG handleCountOf(HANDLE object) {
  using QueryObject = LONG(NTAPI*)(HANDLE, OBJECT_INFORMATION_CLASS, void*, ULONG, ULONG*);
  static const auto query = reinterpret_cast<QueryObject>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryObject")));
  PUBLIC_OBJECT_BASIC_INFORMATION info = {};
  if (!query || query(object, ObjectBasicInformation, &info, sizeof info, nullptr) < 0)
    return 0;
  return info.HandleCount;
}

// Returns once `process` holds a handle on `object` too. Nothing signals
// that, so the count is looked at whenever the process has not ended within
// a few milliseconds. False when it ended first or a minute passed.
bool awaitOpenedBy(HANDLE process, HANDLE object) {
  const ULONGLONG deadline = GetTickCount64() + 60000;
  while (handleCountOf(object) < 2) {
    if (WaitForSingleObject(process, 5) != WAIT_TIMEOUT || GetTickCount64() > deadline)
      return false;
  }
  return true;
}

// CreateProcessW("<app>\starter.exe", "\"<other>\starter.exe\"", ...): the
// program name on the command line names another folder, a plain one or a
// link to one. Nothing there changes; the log and the update are the real
// folder's. The start module still gets the name as written, and so does
// the guard.
TEST(OwnFolder, ProgramNameOnTheCommandLineNamingAnotherFolderChangesNothingThere) {
  for (const bool throughLink : {false, true}) {
    SCOPED_TRACE(throughLink ? "through a link" : "a plain folder");
    Installation app(L"spoof-app");
    stageUpdate(app);
    e2e::ProgramDir other = e2e::ProgramDir::withoutStarter(L"spoof-other");
    stageBait(other);
    e2e::ProgramDir links = e2e::ProgramDir::withoutStarter(L"spoof-links");
    std::wstring named = other.path();
    if (throughLink) {
      ASSERT_TRUE(makeDirectoryLink(links / L"other", withoutSlash(other.path())));
      named = links / L"other\\";
    }
    const Tree otherBefore = e2e::treeOf(other.path());
    const Tree linksBefore = e2e::treeOf(links.path());
    e2e::RunOptions options;
    options.argv0 = e2e::quoted(named + L"starter.exe");
    const e2e::RunResult run = e2e::run(app.dir.starter(), options);

    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_TRUE(run.dialogs.empty());
    EXPECT_EQ(e2e::treeOf(other.path()), otherBefore);
    EXPECT_EQ(e2e::treeOf(links.path()), linksBefore);
    expectUpdatedAndLogged(app);
    const auto calls = launcher::moduleCalls(app.dir);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].argv[0], e2e::wideToUtf8(named + L"starter.exe"));
  }
}

// Started by bare name from a current directory with an update of its own
// staged: the log lands beside the program, the update there is applied, and
// the current directory is left as it was.
TEST(OwnFolder, BareProgramNameFromAnotherCurrentDirectoryWritesBesideTheProgram) {
  Installation app(L"barename");
  stageUpdate(app);
  e2e::ProgramDir working = e2e::ProgramDir::withoutStarter(L"barecwd");
  stageBait(working);
  const Tree workingBefore = e2e::treeOf(working.path());
  e2e::RunOptions options;
  options.argv0 = L"starter.exe";
  options.workingDir = working.path();
  const e2e::RunResult run = e2e::run(app.dir.starter(), options);

  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_TRUE(run.dialogs.empty());
  EXPECT_EQ(e2e::treeOf(working.path()), workingBefore);
  expectUpdatedAndLogged(app);
  const auto calls = launcher::moduleCalls(app.dir);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].argv[0], "starter.exe");
}

// An installation reached through a directory link, and a bait folder that
// the link is re-pointed to while the launcher runs.
struct LinkedInstallation {
  explicit LinkedInstallation(const std::wstring& startModule = L"start_module_fixture.dll")
      : app(L"linked-app", startModule),
        bait(e2e::ProgramDir::withoutStarter(L"linked-bait")),
        links(e2e::ProgramDir::withoutStarter(L"linked-links")),
        link(links / L"app") {
    stageUpdate(app);
    stageBait(bait);
    linked = makeDirectoryLink(link, withoutSlash(app.dir.path()));
  }
  std::wstring linkedStarter() const { return link + L"\\starter.exe"; }
  // Started from outside the link: a process's current directory keeps the
  // link open, and it could not be re-pointed.
  e2e::RunOptions startThroughLink() const {
    e2e::RunOptions options;
    options.argv0 = e2e::quoted(linkedStarter());
    options.workingDir = links.path();
    return options;
  }

  Installation app;
  e2e::ProgramDir bait;
  e2e::ProgramDir links;
  std::wstring link;
  bool linked = false;
};

// Started as <link>\starter.exe while an updater holds the guard of that
// name; the link is re-pointed to the bait while the launcher waits for the
// guard, then the guard is released. The launcher settled its folder before
// it waited: the log, the update, the start module and a crash's dump are
// the installation's, and nothing in the bait is touched.
TEST(OwnFolder, LinkRePointedWhileTheGuardIsWaitedForLeadsNothingElsewhere) {
  const struct {
    const char* what;
    const wchar_t* startModule;
    DWORD exitCode;
  } cases[] = {
      {"the start module runs", L"start_module_fixture.dll", 0},
      {"the start module crashes", L"crash_module_fixture.dll", 0xC0000005},
  };
  // Wine would take its own DbgHelp.dll wherever a native one lies; with a
  // native one preferred, one found by a search is taken as on Windows.
  const e2e::WineDllOverride nativeDbgHelp(L"starter.exe", L"dbghelp", L"native,builtin");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LinkedInstallation setup(c.startModule);
    ASSERT_TRUE(setup.linked);
    const Tree baitBefore = e2e::treeOf(setup.bait.path());
    HANDLE guard = CreateMutexW(
        nullptr, TRUE, launcher::guardNameFor(e2e::wideToUtf8(setup.linkedStarter())).c_str());
    ASSERT_NE(guard, nullptr);
    e2e::RunOptions options = setup.startThroughLink();
    // The start module is the launcher's guest: it records beside the real
    // installation, not through the link.
    options.environment = {{L"ZEL_FIXTURE_RECORD", setup.app.dir / L"start_module_calls.txt"}};
    bool repointed = false;
    options.afterStart = [&](HANDLE process) {
      if (awaitOpenedBy(process, guard))
        repointed = repoint(setup.link, setup.bait.path());
      ReleaseMutex(guard);
    };
    const e2e::RunResult run = e2e::run(setup.linkedStarter(), options);
    CloseHandle(guard);

    ASSERT_TRUE(repointed);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_TRUE(run.dialogs.empty());
    Tree baitAfter = e2e::treeOf(setup.bait.path());
    // The crashing module's own note, which it puts beside the name it was
    // started by.
    baitAfter.erase(L"crash_thread.txt");
    EXPECT_EQ(baitAfter, baitBefore);
    expectUpdatedAndLogged(setup.app);
    if (c.exitCode == 0)
      EXPECT_EQ(launcher::moduleCalls(setup.app.dir).size(), 1u);
    else
      EXPECT_EQ(e2e::matchingNames(setup.app.dir / L"dmp\\*.dmp").size(), 1u);
  }
}

// The link is re-pointed before the launcher runs any code of its own, to a
// folder where another program has its name: the name it was started by now
// leads to a file that is not its image, and no other name proves its folder.
// The busy box, exit code 0, and nothing written in either folder.
TEST(OwnFolder, FolderThatCannotBeProvenMeansTheBusyBoxAndNothingWritten) {
  LinkedInstallation setup;
  ASSERT_TRUE(setup.linked);
  setup.bait.copyIn(e2e::testBinDir() + L"guard_holder.exe", L"starter.exe");
  const Tree appBefore = e2e::treeOf(setup.app.dir.path());
  const Tree baitBefore = e2e::treeOf(setup.bait.path());
  e2e::RunOptions options = setup.startThroughLink();
  options.startSuspended = true;
  bool repointed = false;
  options.afterStart = [&](HANDLE) { repointed = repoint(setup.link, setup.bait.path()); };
  const e2e::RunResult run = e2e::run(setup.linkedStarter(), options);

  ASSERT_TRUE(repointed);
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 0u);
  ASSERT_EQ(run.dialogs.size(), 1u);
  EXPECT_EQ(run.dialogs[0].text, L"系统正忙，请稍候再试！");
  EXPECT_EQ(run.dialogs[0].caption, L"提示");
  EXPECT_EQ(e2e::treeOf(setup.app.dir.path()), appBefore);
  EXPECT_EQ(e2e::treeOf(setup.bait.path()), baitBefore);
}

}  // namespace
