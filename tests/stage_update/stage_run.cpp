/*
 * Starts stage-update.exe as a child with its standard output and error redirected into temporary
 * files, waits up to a minute, and reads them back as a StageRun. StoppedStaging instead starts
 * stage_update_stopped.exe, passing the stop point and the names of two events through environment
 * variables. It waits for the ready event and later sets the go event or terminates the child.
 * After construction a caller checks stopped(), then calls finish() or kill(); the destructor ends
 * a child still running.
 */
#include "stage_run.h"

#include <gtest/gtest.h>

namespace staging {
namespace {

constexpr DWORD kRunTimeoutMs = 60000;

// Unique per process and per call. For example, process 4120's third call with "go" gives
// zel-stage-go-4120-3.
std::wstring uniqueName(const wchar_t* what) {
  static int counter = 0;
  return std::wstring(L"zel-stage-") + what + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
         std::to_wstring(++counter);
}

// A temporary file the child writes one of its streams to.
class CapturedStream {
 public:
  // The handle is made inheritable for the child. FILE_SHARE_READ lets text() read the file while
  // the handle is still open.
  CapturedStream() {
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    path_ = folder + uniqueName(L"out") + L".txt";
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    handle_ = CreateFileW(path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                          &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
  }
  ~CapturedStream() {
    CloseHandle(handle_);
    DeleteFileW(path_.c_str());
  }
  HANDLE handle() const { return handle_; }
  std::string text() const { return e2e::readFile(path_); }

 private:
  std::wstring path_;
  HANDLE handle_;
};

// Variables are set in this process so the child inherits them, then removed again. Handles are
// inherited only when output is given, and errors must then be given too.
HANDLE startProcess(const std::wstring& exe,
                    const std::wstring& arguments,
                    const CapturedStream* output,
                    const CapturedStream* errors,
                    const e2e::Environment& environment = {}) {
  for (const auto& variable : environment)
    SetEnvironmentVariableW(variable.first.c_str(), variable.second.c_str());
  std::wstring commandLine = e2e::quoted(exe) + L" " + arguments;
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  if (output) {
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output->handle();
    startup.hStdError = errors->handle();
  }
  PROCESS_INFORMATION process = {};
  const BOOL started = CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr,
                                      output != nullptr, 0, nullptr, nullptr, &startup, &process);
  for (const auto& variable : environment)
    SetEnvironmentVariableW(variable.first.c_str(), nullptr);
  if (!started) {
    ADD_FAILURE() << "cannot start " << e2e::wideToUtf8(exe) << ": error " << GetLastError();
    return nullptr;
  }
  // Only the process handle is needed for waiting and the exit code.
  CloseHandle(process.hThread);
  return process.hProcess;
}

}  // namespace

std::wstring stageUpdateExe() {
  return e2e::shippedBinDir() + L"stage-update.exe";
}

StageRun stage(const std::wstring& arguments) {
  return stageWith(stageUpdateExe(), arguments);
}

// Output is read only after the child has ended, so the files are complete. -999 marks a child
// that never started.
StageRun stageWith(const std::wstring& exe, const std::wstring& arguments) {
  StageRun run;
  const CapturedStream output;
  const CapturedStream errors;
  HANDLE process = startProcess(exe, arguments, &output, &errors);
  if (!process) {
    run.exitCode = static_cast<DWORD>(-999);
    return run;
  }
  if (WaitForSingleObject(process, kRunTimeoutMs) != WAIT_OBJECT_0) {
    ADD_FAILURE() << "stage-update did not end";
    TerminateProcess(process, 259);
    WaitForSingleObject(process, 5000);
  }
  GetExitCodeProcess(process, &run.exitCode);
  CloseHandle(process);
  run.output = output.text();
  run.errors = errors.text();
  return run;
}

// more is appended after a blank only when it is non-empty.
StageRun stage(const std::wstring& launcher, const std::wstring& source, const std::wstring& more) {
  return stage(L"--launcher " + e2e::quoted(launcher) + L" --from " + e2e::quoted(source) +
               (more.empty() ? L"" : L" " + more));
}

StoppedStaging::StoppedStaging(const std::wstring& point,
                               unsigned count,
                               const std::wstring& arguments)
    : goName_(uniqueName(L"go")), go_(CreateEventW(nullptr, TRUE, FALSE, goName_.c_str())) {
  const std::wstring readyName = uniqueName(L"ready");
  HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, readyName.c_str());
  process_ =
      startProcess(e2e::testBinDir() + L"stage_update_stopped.exe", arguments, nullptr, nullptr,
                   {{L"ZEL_STAGE_STOP_AT", point + L":" + std::to_wstring(count)},
                    {L"ZEL_STAGE_READY", readyName},
                    {L"ZEL_STAGE_GO", goName_}});
  if (process_) {
    HANDLE waitFor[] = {ready, process_};
    // The ready event is first in waitFor, so stopped_ is true only when it fires first. A child
    // that exits or times out leaves stopped_ false.
    stopped_ = WaitForMultipleObjects(2, waitFor, FALSE, kRunTimeoutMs) == WAIT_OBJECT_0;
  }
  CloseHandle(ready);
}

StoppedStaging::~StoppedStaging() {
  if (process_) {
    if (WaitForSingleObject(process_, 0) != WAIT_OBJECT_0)
      kill();
    CloseHandle(process_);
  }
  CloseHandle(go_);
}

void StoppedStaging::kill() {
  TerminateProcess(process_, 259);
  WaitForSingleObject(process_, kRunTimeoutMs);
}

// A child that does not end within the timeout yields -999.
DWORD StoppedStaging::finish() {
  SetEvent(go_);
  DWORD code = static_cast<DWORD>(-999);
  if (WaitForSingleObject(process_, kRunTimeoutMs) == WAIT_OBJECT_0)
    GetExitCodeProcess(process_, &code);
  return code;
}

}  // namespace staging
