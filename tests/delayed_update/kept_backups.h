// Backup directories kept by an earlier start, under the names a start in
// the same second would give its own: bk_<seconds since 1970>. Each holds the
// only copy of a user's file, so no start may move into one or remove it.
#pragma once

#include "program_dir.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace keptBackups {

// Every second a start may happen in is covered, from just before now to
// well after.
constexpr std::time_t kSecondsAhead = 60;

inline std::wstring keptName(std::time_t second) {
  return L"bk_" + std::to_wstring(second);
}

// Plants a kept backup directory for every second from just before `now` on.
// app.dll is the name the worked example's update backs up.
inline void plant(const e2e::ProgramDir& dir, std::time_t now) {
  for (std::time_t t = now - 1; t <= now + kSecondsAhead; ++t) {
    dir.writeFile(keptName(t) + L"\\app.dll", "kept app " + std::to_string(t));
    dir.writeFile(keptName(t) + L"\\only.dll", "only copy " + std::to_string(t));
  }
}

// Every directory `plant` made holds what it was given.
inline void expectUntouched(const e2e::ProgramDir& dir, std::time_t now) {
  for (std::time_t t = now - 1; t <= now + kSecondsAhead; ++t) {
    EXPECT_EQ(dir.readFile(keptName(t) + L"\\app.dll"), "kept app " + std::to_string(t));
    EXPECT_EQ(dir.readFile(keptName(t) + L"\\only.dll"), "only copy " + std::to_string(t));
  }
}

}  // namespace keptBackups
