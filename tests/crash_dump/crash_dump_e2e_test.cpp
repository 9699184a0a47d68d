// Crashes of the real starter.exe: the minidump it leaves in dmp beside
// itself, read back and checked field by field.
#include "e2e_support.h"

#include <windows.h>
#include <dbghelp.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr DWORD kAccessViolation = 0xC0000005;
constexpr DWORD kStackOverflow = 0xC00000FD;

struct DumpFacts {
  bool signature = false;
  ULONG64 flags = 0;
  bool hasException = false;
  ULONG32 exceptionThread = 0;
  ULONG32 exceptionCode = 0;
  std::set<ULONG32> threads;
};

template <typename T>
bool readAt(const std::string& bytes, size_t offset, T& value) {
  if (offset + sizeof(T) > bytes.size())
    return false;
  std::memcpy(&value, bytes.data() + offset, sizeof(T));
  return true;
}

DumpFacts readDump(const std::string& bytes) {
  DumpFacts facts;
  MINIDUMP_HEADER header = {};
  if (!readAt(bytes, 0, header))
    return facts;
  facts.signature = std::memcmp(bytes.data(), "MDMP", 4) == 0;
  facts.flags = header.Flags;
  for (ULONG32 i = 0; i < header.NumberOfStreams; ++i) {
    MINIDUMP_DIRECTORY entry = {};
    if (!readAt(bytes, header.StreamDirectoryRva + i * sizeof(entry), entry))
      break;
    if (entry.StreamType == ExceptionStream) {
      MINIDUMP_EXCEPTION_STREAM stream = {};
      if (readAt(bytes, entry.Location.Rva, stream)) {
        facts.hasException = true;
        facts.exceptionThread = stream.ThreadId;
        facts.exceptionCode = stream.ExceptionRecord.ExceptionCode;
      }
    } else if (entry.StreamType == ThreadListStream) {
      ULONG32 count = 0;
      readAt(bytes, entry.Location.Rva, count);
      for (ULONG32 t = 0; t < count; ++t) {
        MINIDUMP_THREAD thread = {};
        if (readAt(bytes, entry.Location.Rva + sizeof(count) + t * sizeof(thread), thread))
          facts.threads.insert(thread.ThreadId);
      }
    }
  }
  return facts;
}

std::vector<std::wstring> dumpNames(const e2e::ProgramDir& dir) {
  return e2e::matchingNames(dir.path() + L"dmp\\*.dmp");
}

std::wstring stampOf(const SYSTEMTIME& time) {
  wchar_t name[32] = {};
  wsprintfW(name, L"%04d%02d%02d-%02d%02d%02d", time.wYear, time.wMonth, time.wDay, time.wHour,
            time.wMinute, time.wSecond);
  return name;
}

ULONGLONG secondsOf(const SYSTEMTIME& time) {
  FILETIME file = {};
  SystemTimeToFileTime(&time, &file);
  return ((ULONGLONG(file.dwHighDateTime) << 32) | file.dwLowDateTime) / 10000000ULL;
}

// The time-stamp names of every local second from `from` to `to`.
std::set<std::wstring> stampsBetween(const SYSTEMTIME& from, const SYSTEMTIME& to) {
  std::set<std::wstring> stamps;
  for (ULONGLONG s = secondsOf(from); s <= secondsOf(to); ++s) {
    const ULONGLONG ticks = s * 10000000ULL;
    FILETIME file = {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME time = {};
    FileTimeToSystemTime(&file, &time);
    stamps.insert(stampOf(time));
  }
  return stamps;
}

SYSTEMTIME localNow() {
  SYSTEMTIME now = {};
  GetLocalTime(&now);
  return now;
}

DWORD recordedThread(const e2e::ProgramDir& dir) {
  return std::stoul("0" + dir.readFile(L"crash_thread.txt"));
}

struct Crash {
  e2e::RunResult run;
  std::set<std::wstring> stamps;  // the seconds the run spanned
};

Crash crashProgram(const std::wstring& program,
                   const std::string& kind,
                   const std::wstring& arguments = L"") {
  e2e::RunOptions options;
  options.arguments = arguments;
  options.environment = {{L"ZEL_CRASH", e2e::utf8ToWide(kind)}};
  Crash crash;
  const SYSTEMTIME before = localNow();
  crash.run = e2e::run(program, options);
  crash.stamps = stampsBetween(before, localNow());
  return crash;
}

Crash crashStarter(const e2e::ProgramDir& dir,
                   const std::string& kind,
                   const std::wstring& arguments = L"") {
  return crashProgram(dir.starter(), kind, arguments);
}

// Windows loads a DbgHelp.dll found beside the program; Wine takes its own
// unless told otherwise. While this lives, the launcher copied into `dir`
// under a name of this test process's own takes the one beside it. Only that
// name is told, so launchers that other tests run meanwhile keep Wine's.
class DbgHelpBesideTheProgram {
 public:
  explicit DbgHelpBesideTheProgram(const e2e::ProgramDir& dir)
      : name_(L"starter-dbghelp-" + std::to_wstring(GetCurrentProcessId()) + L".exe"),
        program_(dir / name_),
        nativeDbgHelp_(name_, L"dbghelp", L"native") {
    dir.copyIn(dir.starter(), name_);
  }
  const std::wstring& program() const { return program_; }

 private:
  std::wstring name_;
  std::wstring program_;
  e2e::WineDllOverride nativeDbgHelp_;
};

class CrashingInstallation : public ::testing::Test {
 protected:
  CrashingInstallation() : dir(L"crash") {
    dir.copyIn(e2e::testBinDir() + L"crash_module_fixture.dll", L"velotra.dll");
  }
  e2e::ProgramDir dir;
};

TEST_F(CrashingInstallation, FaultLeavesATimeNamedDumpOfTheFaultingThread) {
  struct Case {
    const char* kind;
    DWORD code;
  };
  const Case cases[] = {
      {"access_violation", kAccessViolation},
      {"worker_thread", kAccessViolation},
      {"stack_overflow", kStackOverflow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    e2e::ProgramDir app(L"crash-kind");
    app.copyIn(e2e::testBinDir() + L"crash_module_fixture.dll", L"velotra.dll");
    ASSERT_FALSE(app.exists(L"dmp"));
    const Crash crash = crashStarter(app, c.kind);
    ASSERT_FALSE(crash.run.timedOut);
    EXPECT_EQ(crash.run.exitCode, c.code);
    EXPECT_TRUE(crash.run.dialogs.empty());

    const std::vector<std::wstring> names = dumpNames(app);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].size(), std::wstring(L"YYYYMMDD-hhmmss.dmp").size());
    EXPECT_EQ(crash.stamps.count(names[0].substr(0, 15)), 1u) << e2e::wideToUtf8(names[0]);

    const DumpFacts facts = readDump(app.readFile(L"dmp\\" + names[0]));
    EXPECT_TRUE(facts.signature);
    EXPECT_EQ(facts.flags & 0xffffffffu, static_cast<ULONG64>(MiniDumpWithDataSegs));
    ASSERT_TRUE(facts.hasException);
    EXPECT_EQ(facts.exceptionCode, c.code);
    const DWORD faulting = recordedThread(app);
    EXPECT_NE(faulting, 0u);
    EXPECT_EQ(facts.exceptionThread, faulting);
    EXPECT_EQ(facts.threads.count(faulting), 1u);
  }
}

// A Chinese program folder: spelled in GBK under code page 936, not at all
// under 1252. The dump lands in its dmp either way.
TEST(CrashDump, FaultInAChineseFolderLeavesItsDumpThereUnderEitherCodePage) {
  e2e::ProgramDir app(L"crash-\x5d29\x6e83");  // 崩溃
  app.copyIn(e2e::testBinDir() + L"crash_module_fixture.dll", L"velotra.dll");
  const Crash crash = crashStarter(app, "access_violation");
  ASSERT_FALSE(crash.run.timedOut);
  EXPECT_EQ(crash.run.exitCode, kAccessViolation);
  EXPECT_TRUE(crash.run.dialogs.empty());
  const std::vector<std::wstring> names = dumpNames(app);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(crash.stamps.count(names[0].substr(0, 15)), 1u) << e2e::wideToUtf8(names[0]);
  const DumpFacts facts = readDump(app.readFile(L"dmp\\" + names[0]));
  EXPECT_TRUE(facts.signature);
  EXPECT_EQ(facts.exceptionThread, recordedThread(app));
}

TEST_F(CrashingInstallation, LaterCrashesReuseTheDirectoryAndKeepEarlierDumps) {
  const Crash first = crashStarter(dir, "access_violation");
  ASSERT_EQ(dumpNames(dir).size(), 1u);
  const std::wstring firstName = dumpNames(dir)[0];
  const std::string firstBytes = dir.readFile(L"dmp\\" + firstName);

  // Occupy the names of the coming minute, as if a dump had been written in
  // each of those seconds already.
  SYSTEMTIME now = localNow();
  SYSTEMTIME later = now;
  const ULONGLONG ticks = (secondsOf(now) + 60) * 10000000ULL;
  FILETIME file = {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  FileTimeToSystemTime(&file, &later);
  const std::set<std::wstring> occupied = stampsBetween(now, later);
  for (const std::wstring& stamp : occupied)
    if (!dir.exists(L"dmp\\" + stamp + L".dmp"))
      dir.writeFile(L"dmp\\" + stamp + L".dmp", "earlier dump");

  // Through the sub-process host, whose start leaves older dumps alone.
  dir.copyIn(e2e::testBinDir() + L"crash_module_fixture.dll", L"ZelWebRenderer.dll");
  dir.copyIn(e2e::testBinDir() + L"crash_module_fixture.dll", L"libcef.dll");
  const Crash second = crashStarter(dir, "access_violation", L"--type=renderer");
  ASSERT_FALSE(second.run.timedOut);
  EXPECT_EQ(dir.readFile(L"dmp\\" + firstName), firstBytes);
  std::vector<std::wstring> added;
  for (const std::wstring& name : dumpNames(dir)) {
    if (name == firstName)
      continue;
    const std::wstring stamp = name.substr(0, 15);
    if (name == stamp + L".dmp")
      EXPECT_EQ(dir.readFile(L"dmp\\" + name), "earlier dump") << e2e::wideToUtf8(name);
    else
      added.push_back(name);
  }
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0].substr(15), L"-1.dmp");
  EXPECT_EQ(second.stamps.count(added[0].substr(0, 15)), 1u) << e2e::wideToUtf8(added[0]);
  EXPECT_TRUE(readDump(dir.readFile(L"dmp\\" + added[0])).signature);
}

// Thirty dumps of earlier crashes, one pair of them in the same second, among
// files that are no dumps.
std::vector<std::wstring> stageEarlierDumps(const e2e::ProgramDir& dir) {
  std::vector<std::wstring> dumps;
  for (int minute = 0; minute < 29; ++minute)
    dumps.push_back(L"20240131-23" + std::to_wstring(10 + minute) + L"07.dmp");
  dumps.push_back(L"20240131-233807-1.dmp");
  for (const std::wstring& name : dumps)
    dir.writeFile(L"dmp\\" + name, e2e::wideToUtf8(name));
  for (const wchar_t* other : {L"readme.txt", L"20200101-000000.dmp.txt", L"report.dmp"})
    dir.writeFile(std::wstring(L"dmp\\") + other, "not a dump");
  return dumps;
}

TEST_F(CrashingInstallation, AStartKeepsTheNewestTenDumpsAndACrashAddsItsOwn) {
  const std::vector<std::wstring> earlier = stageEarlierDumps(dir);
  const std::vector<std::wstring> newestTen(earlier.end() - 10, earlier.end());
  std::vector<std::wstring> kept = {L"20200101-000000.dmp.txt", L"readme.txt", L"report.dmp"};
  kept.insert(kept.end(), newestTen.begin(), newestTen.end());
  std::sort(kept.begin(), kept.end());

  {
    e2e::ProgramDir app(L"crash-prune");
    app.copyIn(e2e::testBinDir() + L"start_module_fixture.dll", L"velotra.dll");
    stageEarlierDumps(app);
    const e2e::RunResult start = e2e::run(app.starter());
    ASSERT_FALSE(start.timedOut);
    EXPECT_EQ(start.exitCode, 0u);
    EXPECT_EQ(e2e::entryNamesIn(app / L"dmp"), kept);
    EXPECT_EQ(app.readFile(L"dmp\\20240131-233807-1.dmp"), "20240131-233807-1.dmp");
  }

  const Crash crash = crashStarter(dir, "access_violation");
  ASSERT_FALSE(crash.run.timedOut);
  EXPECT_EQ(crash.run.exitCode, kAccessViolation);
  std::vector<std::wstring> added;
  for (const std::wstring& name : e2e::entryNamesIn(dir / L"dmp"))
    if (!std::binary_search(kept.begin(), kept.end(), name))
      added.push_back(name);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(crash.stamps.count(added[0].substr(0, 15)), 1u) << e2e::wideToUtf8(added[0]);
  EXPECT_TRUE(readDump(dir.readFile(L"dmp\\" + added[0])).signature);
}

// --- rights -----------------------------------------------------------------

// The SIDs of everyone, the Users group and the authenticated users.
std::vector<std::vector<BYTE>> everybodysSids() {
  std::vector<std::vector<BYTE>> sids;
  for (WELL_KNOWN_SID_TYPE type : {WinWorldSid, WinBuiltinUsersSid, WinAuthenticatedUserSid}) {
    std::vector<BYTE> sid(SECURITY_MAX_SID_SIZE);
    DWORD size = static_cast<DWORD>(sid.size());
    EXPECT_TRUE(CreateWellKnownSid(type, nullptr, sid.data(), &size));
    sid.resize(size);
    sids.push_back(sid);
  }
  return sids;
}

// Whether the rights of `path`, as the system reads them back, let everyone,
// the Users group or the authenticated users in. A missing DACL lets
// everybody in.
bool letsEverybodyIn(const std::wstring& path) {
  DWORD size = 0;
  GetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &size);
  std::vector<BYTE> buffer(size);
  EXPECT_TRUE(GetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, buffer.data(), size, &size))
      << e2e::wideToUtf8(path);
  BOOL present = FALSE;
  BOOL defaulted = FALSE;
  PACL dacl = nullptr;
  if (!GetSecurityDescriptorDacl(buffer.data(), &present, &dacl, &defaulted) || !present || !dacl)
    return true;
  const std::vector<std::vector<BYTE>> everybody = everybodysSids();
  for (DWORD i = 0; i < dacl->AceCount; ++i) {
    ACCESS_ALLOWED_ACE* ace = nullptr;
    if (!GetAce(dacl, i, reinterpret_cast<void**>(&ace)) ||
        ace->Header.AceType != ACCESS_ALLOWED_ACE_TYPE)
      continue;
    for (const std::vector<BYTE>& sid : everybody)
      if (EqualSid(&ace->SidStart, const_cast<BYTE*>(sid.data())))
        return true;
  }
  return false;
}

// A folder everyone may read, made the way another program might make it.
void makeFolderForEveryone(const std::wstring& path) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
      L"D:(A;OICI;FA;;;WD)", SDDL_REVISION_1, &descriptor, nullptr));
  SECURITY_ATTRIBUTES attributes = {sizeof attributes, descriptor, FALSE};
  ASSERT_TRUE(CreateDirectoryW(path.c_str(), &attributes));
  LocalFree(descriptor);
  // Proves the check below sees an entry for everyone where there is one.
  ASSERT_TRUE(letsEverybodyIn(path));
}

// A file made in `folder` the usual way, without rights of its own, lets
// everybody in: the check below would see a dump that got no rights.
void expectAPlainFileLetsEverybodyIn(const std::wstring& folder) {
  const std::wstring path = folder + L"\\plain.txt";
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  EXPECT_TRUE(letsEverybodyIn(path));
}

// Wine keeps no ACLs: it turns the rights an entry is created with into Unix
// mode bits, and reads them back from there.
TEST_F(CrashingInstallation, TheDumpFolderACrashCreatesAndTheDumpAreTheAdministratorsAlone) {
  const Crash crash = crashStarter(dir, "access_violation");
  ASSERT_FALSE(crash.run.timedOut);
  ASSERT_EQ(dumpNames(dir).size(), 1u);
  EXPECT_FALSE(letsEverybodyIn(dir / L"dmp"));
  EXPECT_FALSE(letsEverybodyIn(dir / (L"dmp\\" + dumpNames(dir)[0])));
  expectAPlainFileLetsEverybodyIn(dir / L"dmp");
}

TEST_F(CrashingInstallation, ADumpFolderThatExistsKeepsItsRightsItsNewDumpGetsItsOwn) {
  makeFolderForEveryone(dir / L"dmp");
  const Crash crash = crashStarter(dir, "access_violation");
  ASSERT_FALSE(crash.run.timedOut);
  ASSERT_EQ(dumpNames(dir).size(), 1u);
  EXPECT_TRUE(letsEverybodyIn(dir / L"dmp"));
  EXPECT_FALSE(letsEverybodyIn(dir / (L"dmp\\" + dumpNames(dir)[0])));
}

// Crashes the launcher in `dir` as `kind` with the DbgHelp.dll fixture
// `dbghelp` beside it, which must end it with `code` and show nothing; returns
// the names of the dumps it left.
std::vector<std::wstring> dumpsOfACrashWithDbgHelp(const e2e::ProgramDir& dir,
                                                   const std::wstring& dbghelp,
                                                   const std::string& kind,
                                                   DWORD code) {
  dir.copyIn(e2e::testBinDir() + dbghelp, L"DbgHelp.dll");
  const DbgHelpBesideTheProgram useIt(dir);
  const Crash crash = crashProgram(useIt.program(), kind);
  EXPECT_FALSE(crash.run.timedOut);
  EXPECT_EQ(crash.run.exitCode, code);
  EXPECT_TRUE(crash.run.dialogs.empty());
  return dumpNames(dir);
}

TEST_F(CrashingInstallation, AFaultWhileTheDumpIsWrittenEndsTheProcessWithTheCrashsCode) {
  // This DbgHelp.dll faults in MiniDumpWriteDump.
  const std::vector<std::wstring> names =
      dumpsOfACrashWithDbgHelp(dir, L"faulting_dbghelp.dll", "access_violation", kAccessViolation);
  ASSERT_LE(names.size(), 1u);
  // Wine's own DbgHelp would have written a whole dump.
  for (const std::wstring& name : names)
    EXPECT_FALSE(readDump(dir.readFile(L"dmp\\" + name)).signature) << "not the faulting DbgHelp";
}

// What is left of the faulting thread's stack after an overflow is too little
// for a DbgHelp that needs much of it; the dump is still written.
TEST_F(CrashingInstallation, AStackOverflowsDumpIsWrittenOnAStackOfItsOwn) {
  // This DbgHelp.dll needs half a megabyte of stack in MiniDumpWriteDump.
  const std::vector<std::wstring> names =
      dumpsOfACrashWithDbgHelp(dir, L"deep_stack_dbghelp.dll", "stack_overflow", kStackOverflow);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(dir.readFile(L"dmp\\" + names[0]), "written on a stack of its own");
}

TEST_F(CrashingInstallation, SubProcessHostCrashLeavesADumpToo) {
  dir.copyIn(e2e::testBinDir() + L"crash_module_fixture.dll", L"ZelWebRenderer.dll");
  // Any library stands in for the CEF runtime the renderer host loads first.
  dir.copyIn(e2e::testBinDir() + L"crash_module_fixture.dll", L"libcef.dll");
  const Crash crash = crashStarter(dir, "access_violation", L"--type=renderer");
  ASSERT_FALSE(crash.run.timedOut);
  EXPECT_EQ(crash.run.exitCode, kAccessViolation);
  const std::vector<std::wstring> names = dumpNames(dir);
  ASSERT_EQ(names.size(), 1u);
  const DumpFacts facts = readDump(dir.readFile(L"dmp\\" + names[0]));
  EXPECT_TRUE(facts.signature);
  EXPECT_EQ(facts.exceptionThread, recordedThread(dir));
  // The renderer host never reached the launcher's log set-up.
  EXPECT_FALSE(dir.exists(L"log"));
}

TEST_F(CrashingInstallation, WithADebuggerAttachedTheCrashReachesItAndNoDumpIsWritten) {
  std::wstring command = L"\"" + dir.starter() + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  ASSERT_TRUE(CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, DEBUG_ONLY_THIS_PROCESS,
                             nullptr, dir.path().c_str(), &startup, &process));
  bool firstChance = false;
  bool lastChance = false;
  bool exited = false;
  const ULONGLONG deadline = GetTickCount64() + 60000;
  while (!exited && GetTickCount64() < deadline) {
    DEBUG_EVENT event = {};
    if (!WaitForDebugEvent(&event, 1000))
      continue;
    DWORD status = DBG_CONTINUE;
    switch (event.dwDebugEventCode) {
      case CREATE_PROCESS_DEBUG_EVENT:
        if (event.u.CreateProcessInfo.hFile)
          CloseHandle(event.u.CreateProcessInfo.hFile);
        break;
      case LOAD_DLL_DEBUG_EVENT:
        if (event.u.LoadDll.hFile)
          CloseHandle(event.u.LoadDll.hFile);
        break;
      case EXCEPTION_DEBUG_EVENT:
        if (event.u.Exception.ExceptionRecord.ExceptionCode == kAccessViolation) {
          status = DBG_EXCEPTION_NOT_HANDLED;
          if (event.u.Exception.dwFirstChance) {
            firstChance = true;
          } else {
            // Nothing in the process handled it: the debugger has the last word.
            lastChance = true;
            TerminateProcess(process.hProcess, 9);
          }
        }
        break;
      case EXIT_PROCESS_DEBUG_EVENT:
        exited = true;
        break;
      default:
        break;
    }
    ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
  }
  if (!exited)
    TerminateProcess(process.hProcess, 9);
  WaitForSingleObject(process.hProcess, 10000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);

  EXPECT_TRUE(firstChance);
  EXPECT_TRUE(lastChance);
  EXPECT_FALSE(dir.exists(L"dmp"));
}

}  // namespace
