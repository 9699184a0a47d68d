/*
 * Turns the two waits that keep launchers away into staging outcomes. takeStagingGuard waits on
 * the named update guard for the time left until the deadline. holdLauncherLog tries every 20 ms
 * to open the launcher's log with no sharing, until it opens, proves missing, fails otherwise, or
 * the deadline passes.
 */
#include "update_locks.h"

#include "stage_failure.h"
#include "update_names.h"

namespace {

constexpr DWORD kLogRetryMilliseconds = 20;

DWORD millisecondsUntil(Deadline deadline) {
  const unsigned long long now = GetTickCount64();
  // A deadline already past gives 0 rather than wrapping: a deadline of 1000 read at 1200 waits 0
  // ms.
  return now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
}

}  // namespace

HeldUpdateGuard takeStagingGuard(const std::string& name, Deadline deadline) {
  HeldUpdateGuard guard;
  switch (takeUpdateGuard(name, millisecondsUntil(deadline), guard)) {
    case GuardWait::taken:
      return guard;
    case GuardWait::heldElsewhere:
      failStage(StageOutcome::updaterBusy, L"another updater is staging for this launcher");
    // Any other wait result, such as a failed wait, falls here with the system's last error.
    default:
      failStage(StageOutcome::unexpectedError,
                L"cannot take the update guard: " + systemMessage(GetLastError()));
  }
}

UniqueHandle holdLauncherLog(const std::wstring& programFolder, Deadline deadline) {
  const std::wstring path = programFolder + launcherLogPath();
  for (;;) {
    HANDLE log = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (log != INVALID_HANDLE_VALUE)
      return UniqueHandle(log);
    const DWORD error = GetLastError();
    // No log file or log folder: nothing to hold, so an empty handle is returned.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
      return UniqueHandle();
    if (error != ERROR_SHARING_VIOLATION)
      failStage(StageOutcome::cannotWrite,
                L"cannot open " + path + L" to keep launchers out: " + systemMessage(error));
    // Tested only after a sharing violation, so one attempt is made even when the deadline has
    // passed.
    if (millisecondsUntil(deadline) == 0)
      failStage(StageOutcome::launcherBusy,
                L"a launcher is applying the staging (it holds " + path + L")");
    Sleep(kLogRetryMilliseconds);
  }
}
