// A start module for the delayed update's tests, standing for the application
// while something happens beside it; returns 0.
// - By default it stages an update, like an updater that writes "delayup"
//   during the application's lifetime.
// - With ZEL_FIXTURE_PAUSE=<name> it stages nothing: it sets the event
//   "<name>.entered" and waits for "<name>.resume", so that a test acts while
//   the launcher waits in its start module, after the update and before the
//   final clean-up.
#include "fixture_actions.h"

#include <windows.h>

#include <string>

namespace {

void stageUpdate() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring directory(path);
  directory = directory.substr(0, directory.find_last_of(L'\\') + 1) + L"delayup";
  CreateDirectoryW(directory.c_str(), nullptr);
  CreateDirectoryW((directory + L"\\res").c_str(), nullptr);
  HANDLE file = CreateFileW((directory + L"\\res\\late.png").c_str(), GENERIC_WRITE, 0, nullptr,
                            CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return;
  DWORD written = 0;
  WriteFile(file, "late png", 8, &written, nullptr);
  CloseHandle(file);
}

}  // namespace

extern "C" __declspec(dllexport) int main(int, char**) {
  if (!pauseIfAsked())
    stageUpdate();
  return 0;
}
