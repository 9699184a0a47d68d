// A DbgHelp.dll whose MiniDumpWriteDump faults, as DbgHelp may when a crash
// has left the heap broken.
#include <windows.h>

namespace {
volatile int* volatile nowhere = nullptr;
}  // namespace

extern "C" __declspec(dllexport) BOOL WINAPI MiniDumpWriteDump(HANDLE,
                                                               DWORD,
                                                               HANDLE,
                                                               int,
                                                               void*,
                                                               void*,
                                                               void*) {
  *nowhere = 1;
  return FALSE;
}
