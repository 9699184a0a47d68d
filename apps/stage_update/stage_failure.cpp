/*
 * Turns Win32 error codes into the text and outcome of a StageFailure.
 */
#include "stage_failure.h"

#include <windows.h>

std::wstring systemMessage(unsigned long error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message = length ? std::wstring(text, length) : std::wstring();
  LocalFree(text);
  // Trailing line ends, spaces and full stops are removed, so a text ending in ".\r\n" reads as
  // its sentence followed by " (error N)".
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                              message.back() == L' ' || message.back() == L'.'))
    message.pop_back();
  return message + L" (error " + std::to_wstring(error) + L")";
}

void failWrite(const std::wstring& path, unsigned long error) {
  // Both disk-full codes give diskFull; any other error gives cannotWrite.
  const bool full = error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL;
  failStage(full ? StageOutcome::diskFull : StageOutcome::cannotWrite,
            L"cannot write " + path + L": " + systemMessage(error));
}
