// The fixture's side of a HoldingFixture (holding_fixture.h): its arguments
// after the two event names, the ready signal and the wait for the release.
// Header only: fixtures link nothing of the test harness.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <vector>

// Should the test die without letting go, a fixture still ends after this long.
constexpr DWORD kLongestHoldMs = 60000;

class FixtureSignals {
 public:
  // Reads the command line: argv[1] names the ready event, argv[2] the
  // release event; the rest are the fixture's own arguments.
  FixtureSignals() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv && argc >= 3) {
      ready_ = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[1]);
      release_ = OpenEventW(SYNCHRONIZE, FALSE, argv[2]);
      arguments.assign(argv + 3, argv + argc);
    }
  }
  bool valid() const { return ready_ && release_; }
  void setReady() const { SetEvent(ready_); }
  // True when the test let go within `timeoutMs`.
  bool released(DWORD timeoutMs) const {
    return WaitForSingleObject(release_, timeoutMs) == WAIT_OBJECT_0;
  }

  std::vector<const wchar_t*> arguments;

 private:
  HANDLE ready_ = nullptr;
  HANDLE release_ = nullptr;
};
