// Running stage-update.exe, or the same program stopped at a chosen point,
// with its output read back.
#pragma once

#include "e2e_support.h"

#include <windows.h>

#include <string>

namespace staging {

struct StageRun {
  DWORD exitCode = 0;
  std::string output;  // standard output, UTF-8
  std::string errors;  // standard error, UTF-8
};

std::wstring stageUpdateExe();

// Runs stage-update.exe with `arguments` and waits for it.
StageRun stage(const std::wstring& arguments);
// The same with a copy of it at `exe`.
StageRun stageWith(const std::wstring& exe, const std::wstring& arguments);
// The usual call: --launcher and --from.
StageRun stage(const std::wstring& launcher,
               const std::wstring& source,
               const std::wstring& more = L"");

// stage-update built with a test observer: it stops when it reaches `point`
// (the `count`th time), says so, and waits there until it is let go or ended.
class StoppedStaging {
 public:
  StoppedStaging(const std::wstring& point, unsigned count, const std::wstring& arguments);
  ~StoppedStaging();
  StoppedStaging(const StoppedStaging&) = delete;
  StoppedStaging& operator=(const StoppedStaging&) = delete;

  // True once the program stands at its point.
  bool stopped() const { return stopped_; }
  // Ends it there, as a crash or a kill would.
  void kill();
  // Lets it go on; its exit code.
  DWORD finish();

 private:
  std::wstring goName_;
  HANDLE go_ = nullptr;
  HANDLE process_ = nullptr;
  bool stopped_ = false;
};

}  // namespace staging
