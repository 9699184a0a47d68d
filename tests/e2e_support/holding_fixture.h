// A fixture program that runs beside a test and holds something the way
// another program would (a file, a mutex) until the test lets it go.
//   <fixture> <ready event> <release event> [its own arguments...]
// The fixture sets the ready event once it holds what it holds, and lets go
// when the release event is set. Both events are named per test process, so
// test programs running side by side never share one.
#pragma once

#include "process_run.h"

#include <windows.h>

#include <string>

namespace e2e {

class HoldingFixture {
 public:
  // Starts `program` from the test programs' folder and waits until it is
  // ready or has ended.
  HoldingFixture(const std::wstring& program, const std::wstring& arguments);
  // Lets the fixture go, if the test has not, and waits for it to end.
  ~HoldingFixture();
  HoldingFixture(const HoldingFixture&) = delete;
  HoldingFixture& operator=(const HoldingFixture&) = delete;

  // True when it set its ready event (a failure to get there is reported).
  bool ready() const { return ready_; }
  // Sets the release event and waits for the fixture to end: true when it
  // ended with exit code 0.
  bool release();
  // Waits for the fixture to end by itself: true when it ended with exit code 0.
  bool finished() const;

 private:
  static RunOptions options(const std::wstring& readyName,
                            const std::wstring& releaseName,
                            const std::wstring& arguments);

  std::wstring readyName_;
  std::wstring releaseName_;
  HANDLE readyEvent_;
  HANDLE releaseEvent_;
  BackgroundProcess process_;
  bool ready_ = false;
};

}  // namespace e2e
