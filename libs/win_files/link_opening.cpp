/*
 * Decides once, on first use, whether opening a link as itself follows it, by checking whether
 * ntdll exports Wine's version function, and keeps that answer in one atomic value that tests may
 * overwrite.
 */
#include "link_opening.h"

#include <windows.h>

#include <atomic>

namespace {

LinkOpening systemLinkOpening() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version") ? LinkOpening::followed
                                                            : LinkOpening::asItself;
}

std::atomic<LinkOpening>& answer() {
  // The static is initialized once, at the first call, so the probe runs at most once per process.
  static std::atomic<LinkOpening> way{systemLinkOpening()};
  return way;
}

}  // namespace

LinkOpening linkOpening() {
  return answer().load(std::memory_order_relaxed);
}

void setLinkOpeningForTesting(LinkOpening way) {
  answer().store(way, std::memory_order_relaxed);
}
