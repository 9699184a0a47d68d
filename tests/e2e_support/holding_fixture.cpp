/*
 * Starts a fixture program with two named events and manages its life. The initializer list relies
 * on readyName_ and releaseName_ being declared before the events and process_. That way the
 * events exist under their names before the process starts and opens them. The destructor always
 * sets release and waits, so a fixture never outlives its test.
 */
#include "holding_fixture.h"

#include "bin_dirs.h"
#include "text.h"

#include <gtest/gtest.h>

#include <atomic>

namespace e2e {
namespace {

// Long enough for a loaded machine; a fixture that takes longer is a fault.
constexpr DWORD kFixtureTimeoutMs = 30000;

std::wstring eventName(const wchar_t* purpose) {
  // The process id plus a per-process counter keep names distinct across test programs running
  // side by side and across fixtures within one.
  static std::atomic<unsigned> counter{0};
  return L"zel-fixture-" + std::wstring(purpose) + L"-" + std::to_wstring(GetCurrentProcessId()) +
         L"-" + std::to_wstring(counter++);
}

bool endedWithZero(const BackgroundProcess& process) {
  DWORD code = 1;
  // code starts at 1, so a timeout or a failed wait never reads as success.
  return process.waitForExit(kFixtureTimeoutMs, &code) && code == 0;
}

}  // namespace

HoldingFixture::HoldingFixture(const std::wstring& program, const std::wstring& arguments)
    : readyName_(eventName(L"ready")),
      releaseName_(eventName(L"release")),
      readyEvent_(CreateEventW(nullptr, TRUE, FALSE, readyName_.c_str())),
      releaseEvent_(CreateEventW(nullptr, TRUE, FALSE, releaseName_.c_str())),
      process_(testBinDir() + program, options(readyName_, releaseName_, arguments)) {
  if (process_.handle()) {
    HANDLE waitFor[] = {readyEvent_, process_.handle()};
    // If the process ends first, the wait returns WAIT_OBJECT_0 + 1 and ready_ stays false without
    // waiting the full timeout.
    ready_ = WaitForMultipleObjects(2, waitFor, FALSE, kFixtureTimeoutMs) == WAIT_OBJECT_0;
  }
  EXPECT_TRUE(ready_) << wideToUtf8(program) << " never got ready";
}

HoldingFixture::~HoldingFixture() {
  // Setting it again after release() does nothing more, because the event is manual-reset and
  // already set.
  SetEvent(releaseEvent_);
  process_.waitForExit(kFixtureTimeoutMs);
  CloseHandle(releaseEvent_);
  CloseHandle(readyEvent_);
}

bool HoldingFixture::release() {
  SetEvent(releaseEvent_);
  return endedWithZero(process_);
}

bool HoldingFixture::finished() const {
  return endedWithZero(process_);
}

RunOptions HoldingFixture::options(const std::wstring& readyName,
                                   const std::wstring& releaseName,
                                   const std::wstring& arguments) {
  RunOptions options;
  options.arguments = quoted(readyName) + L" " + quoted(releaseName) + L" " + arguments;
  options.timeoutMs = kFixtureTimeoutMs;
  return options;
}

}  // namespace e2e
