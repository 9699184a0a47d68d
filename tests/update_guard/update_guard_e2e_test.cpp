// The update guard on the real starter.exe, against a holder process that
// takes the mutex the way the updater does.
#include "holding_fixture.h"
#include "launcher_scenario.h"

#include <windows.h>
#include <winternl.h>

#include <gtest/gtest.h>

#include <thread>

using launcher::Installation;

namespace {

// guard_holder on the guard of `programPath`, owning it until the test lets go.
class GuardHolder {
 public:
  GuardHolder(const std::string& programPath, const wchar_t* mode)
      : name_(launcher::guardNameFor(programPath)),
        fixture_(L"guard_holder.exe", e2e::quoted(name_) + L" " + mode) {}
  ~GuardHolder() {
    if (kept_)
      CloseHandle(kept_);
  }
  const std::wstring& name() const { return name_; }
  // The holder releases the guard (hold) or ends owning it (abandon), and is
  // waited for.
  void letGo() { EXPECT_TRUE(fixture_.release()); }

  // Opens the mutex here too, so the object outlives its holder: the system
  // then marks it abandoned instead of destroying it.
  HANDLE keepObjectAlive() {
    kept_ = OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, name_.c_str());
    EXPECT_NE(kept_, nullptr) << GetLastError();
    return kept_;
  }

 private:
  std::wstring name_;
  e2e::HoldingFixture fixture_;
  HANDLE kept_ = nullptr;
};

// How many handles are open on the object `handle` refers to.
ULONG handleCount(HANDLE handle) {
  PUBLIC_OBJECT_BASIC_INFORMATION info = {};
  if (NtQueryObject(handle, ObjectBasicInformation, &info, sizeof info, nullptr) != 0)
    return 0;
  return info.HandleCount;
}

TEST(UpdateGuard, HeldGuardShowsTheBusyBoxAndExitsMinusOneWithoutLogging) {
  Installation app(L"guardheld");
  GuardHolder holder(e2e::wideToUtf8(app.dir.starter()), L"hold");
  const ULONGLONG started = GetTickCount64();
  const e2e::RunResult run = e2e::run(app.dir.starter());
  const ULONGLONG elapsed = GetTickCount64() - started;

  EXPECT_EQ(run.exitCode, static_cast<DWORD>(-1));
  ASSERT_EQ(run.dialogs.size(), 1u);
  EXPECT_EQ(run.dialogs[0].caption, L"提示");
  EXPECT_EQ(run.dialogs[0].text, L"更新程序正在运行，请等待更新完成！");
  EXPECT_EQ(run.dialogs[0].buttons.size(), 1u);
  EXPECT_GE(elapsed, 1900u) << "three attempts one second apart";
  EXPECT_FALSE(app.dir.exists(L"log"));
  EXPECT_TRUE(launcher::moduleCalls(app.dir).empty());
}

// The guard is let go once the launcher has opened it for its first attempt:
// a later attempt takes it.
TEST(UpdateGuard, GuardReleasedBetweenAttemptsLetsTheStartGoOn) {
  Installation app(L"guardreleased");
  GuardHolder holder(e2e::wideToUtf8(app.dir.starter()), L"hold");
  HANDLE guard = OpenMutexW(SYNCHRONIZE, FALSE, holder.name().c_str());
  ASSERT_NE(guard, nullptr);
  const ULONG beforeTheStart = handleCount(guard);
  ASSERT_GE(beforeTheStart, 2u) << "the holder's handle and this one";
  e2e::RunResult run;
  std::thread start([&] { run = e2e::run(app.dir.starter()); });
  const ULONGLONG deadline = GetTickCount64() + 30000;
  while (handleCount(guard) == beforeTheStart && GetTickCount64() < deadline)
    Sleep(1);
  EXPECT_GT(handleCount(guard), beforeTheStart) << "the launcher never opened the guard";
  holder.letGo();
  start.join();
  CloseHandle(guard);

  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_TRUE(run.dialogs.empty());
  EXPECT_EQ(launcher::moduleCalls(app.dir).size(), 1u);
}

// An updater that died holding the guard, while someone else still has the
// mutex open: the launcher starts, and neither while the application runs nor
// after it ends does the launcher own the guard, so an updater can take it.
TEST(UpdateGuard, AbandonedGuardCountsAsFreeAndIsNotKept) {
  Installation app(L"guardabandoned");
  GuardHolder holder(e2e::wideToUtf8(app.dir.starter()), L"abandon");
  HANDLE guard = holder.keepObjectAlive();
  holder.letGo();
  e2e::RunOptions options;
  options.environment = {{L"ZEL_FIXTURE_GUARD", holder.name()}};
  const e2e::RunResult run = e2e::run(app.dir.starter(), options);

  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_TRUE(run.dialogs.empty());
  const auto calls = launcher::moduleCalls(app.dir);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].guard, "free") << "while the start module runs";
  // Had the launcher kept it, its end would have abandoned the guard again.
  EXPECT_EQ(WaitForSingleObject(guard, 0), static_cast<DWORD>(WAIT_OBJECT_0));
  ReleaseMutex(guard);
}

// The name follows argv[0] as written: a guard on the full path does not stop
// a start by bare name, and one in other letter case does.
TEST(UpdateGuard, NameFollowsTheProgramPathAsWritten) {
  Installation app(L"guardname");
  const std::string fullPath = e2e::wideToUtf8(app.dir.starter());
  {
    GuardHolder holder(fullPath, L"hold");
    e2e::RunOptions bareName;
    bareName.argv0 = L"starter.exe";
    const e2e::RunResult run = e2e::run(app.dir.starter(), bareName);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_TRUE(run.dialogs.empty());
  }
  {
    GuardHolder holder(fullPath, L"hold");
    std::wstring upper = app.dir.starter();
    CharUpperW(&upper[0]);
    e2e::RunOptions upperCase;
    upperCase.argv0 = L"\"" + upper + L"\"";
    const e2e::RunResult run = e2e::run(app.dir.starter(), upperCase);
    EXPECT_EQ(run.exitCode, static_cast<DWORD>(-1));
    EXPECT_EQ(run.dialogs.size(), 1u);
  }
}

}  // namespace
