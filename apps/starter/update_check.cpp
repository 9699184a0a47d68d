#include "update_check.h"

#include "update_guard.h"

#include <Poco/Thread.h>

#include <windows.h>

namespace {

constexpr int kAttempts = 3;
constexpr long kPauseMilliseconds = 1000;

void showUpdaterBusy() {
  MessageBoxW(nullptr, L"更新程序正在运行，请等待更新完成！", L"提示", MB_OK);
}

}  // namespace

bool checkUpdateGuard(const std::string& programPath) {
  try {
    // Opened once for all three attempts, so an updater sees the launcher
    // waiting on its guard throughout.
    const UniqueHandle guard = openUpdateGuard(updateGuardName(programPath));
    if (!guard)
      return true;
    GuardWait wait = waitForUpdateGuard(guard.get(), 0);
    for (int attempt = 1; wait == GuardWait::heldElsewhere && attempt < kAttempts; ++attempt) {
      Poco::Thread::sleep(kPauseMilliseconds);
      wait = waitForUpdateGuard(guard.get(), 0);
    }
    if (wait == GuardWait::heldElsewhere) {
      showUpdaterBusy();
      return false;
    }
    if (wait == GuardWait::taken)
      ReleaseMutex(guard.get());
    return true;
  } catch (...) {
    // A guard that cannot be built or tested must not keep the application from starting.
    return true;
  }
}
