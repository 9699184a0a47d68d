// stage-update with an observer that stops at one point: named in
// ZEL_STAGE_STOP_AT as "<point>:<count>", it sets the event ZEL_STAGE_READY
// there and waits for the event ZEL_STAGE_GO (or to be ended).
#include "stage_command.h"

#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

const wchar_t* const kPointNames[] = {L"sourceResolved",  L"guardTaken",        L"fileCopied",
                                      L"stagingComplete", L"earlierMovedAside", L"stagingInPlace"};

std::wstring variable(const wchar_t* name) {
  wchar_t value[256] = {};
  const DWORD length = GetEnvironmentVariableW(name, value, 256);
  return length > 0 && length < 256 ? value : L"";
}

}  // namespace

int main() {
  const std::wstring stopAt = variable(L"ZEL_STAGE_STOP_AT");
  const std::wstring point = stopAt.substr(0, stopAt.find(L':'));
  const unsigned long count = std::wcstoul(stopAt.c_str() + point.size() + 1, nullptr, 10);
  unsigned long reached = 0;
  const StageObserver stopThere = [&](StagePoint at, unsigned long long) {
    if (point != kPointNames[static_cast<int>(at)] || ++reached != count)
      return;
    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, variable(L"ZEL_STAGE_READY").c_str());
    HANDLE go = OpenEventW(SYNCHRONIZE, FALSE, variable(L"ZEL_STAGE_GO").c_str());
    SetEvent(ready);
    WaitForSingleObject(go, INFINITE);
    CloseHandle(ready);
    CloseHandle(go);
  };
  return runStageCommand(commandArguments(), stopThere);
}
