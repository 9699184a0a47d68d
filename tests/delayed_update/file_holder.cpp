// Keeps a file open without any sharing, the way a running program blocks an
// update of its files, until a text appears in a log file or the test lets go
// (fixture_signals.h):
//   file_holder <ready event> <release event> <file> <log file> <text>
// The ready event is set once the file is held. Exit code 0: the log showed
// the text.
#include "files.h"
#include "fixture_signals.h"

#include <string>

namespace {

// How often the log is read again; the wait is on the release event.
constexpr DWORD kLogPollMs = 10;

std::string utf8Of(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(size > 0 ? size - 1 : 0, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, &utf8[0], size, nullptr, nullptr);
  return utf8;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  const FixtureSignals signals;
  if (!signals.valid() || signals.arguments.size() < 3)
    return 2;
  HANDLE held =
      CreateFileW(signals.arguments[0], GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (held == INVALID_HANDLE_VALUE)
    return 3;
  const std::wstring log = signals.arguments[1];
  const std::string text = utf8Of(signals.arguments[2]);
  signals.setReady();
  int exitCode = 4;
  for (DWORD waited = 0; waited < kLongestHoldMs; waited += kLogPollMs) {
    if (e2e::readFile(log).find(text) != std::string::npos) {
      exitCode = 0;
      break;
    }
    if (signals.released(kLogPollMs))
      break;
  }
  CloseHandle(held);
  return exitCode;
}
