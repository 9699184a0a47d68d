// A DbgHelp.dll whose MiniDumpWriteDump needs far more stack than a stack
// overflow leaves the faulting thread, as the system's own may. It writes a
// marker into the dump file once it has had that stack, so a test sees that
// it ran to its end.
#include <windows.h>

#include <cstddef>

namespace {
constexpr char kMarker[] = "written on a stack of its own";
constexpr size_t kStackNeeded = 512 * 1024;
constexpr size_t kPage = 4096;
}  // namespace

extern "C" __declspec(dllexport) BOOL WINAPI
    MiniDumpWriteDump(HANDLE, DWORD, HANDLE file, int, void*, void*, void*) {
  volatile char frame[kStackNeeded];
  for (size_t at = 0; at < kStackNeeded; at += kPage)
    frame[at] = 1;
  DWORD written = 0;
  return frame[0] == 1 && WriteFile(file, kMarker, sizeof kMarker - 1, &written, nullptr);
}
