// Backup directories kept by an earlier start, under the names a start in
// the same second would give its own: bk_<seconds since 1970>.
#pragma once

#include <ctime>
#include <string>

namespace keptBackups {

// Every second a start may happen in is covered, from just before now to
// well after.
constexpr std::time_t kSecondsAhead = 60;

inline std::wstring keptName(std::time_t second) {
  return L"bk_" + std::to_wstring(second);
}

}  // namespace keptBackups
