// What the start-module fixtures do beside their job, the same way in each.
// Header only: fixtures link nothing of the test harness.
#pragma once

#include <windows.h>

#include <string>

// Should the test die before it lets go, a paused fixture goes on after this
// long.
constexpr DWORD kLongestPauseMs = 60000;

// Appends `text` to the file at `path`, creating it; silent on failure.
inline void appendText(const std::wstring& path, const std::string& text) {
  HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                            0, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return;
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
}

// With ZEL_FIXTURE_PAUSE=<name>: sets the event "<name>.entered" and waits
// for "<name>.resume", so that a test acts at this moment of the launcher's
// run. False when no pause was asked for.
inline bool pauseIfAsked() {
  wchar_t name[128] = {};
  if (GetEnvironmentVariableW(L"ZEL_FIXTURE_PAUSE", name, 128) == 0)
    return false;
  HANDLE entered =
      OpenEventW(EVENT_MODIFY_STATE, FALSE, (std::wstring(name) + L".entered").c_str());
  HANDLE resume = OpenEventW(SYNCHRONIZE, FALSE, (std::wstring(name) + L".resume").c_str());
  if (entered && resume) {
    SetEvent(entered);
    WaitForSingleObject(resume, kLongestPauseMs);
  }
  if (entered)
    CloseHandle(entered);
  if (resume)
    CloseHandle(resume);
  return true;
}
