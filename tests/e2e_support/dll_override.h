// Wine's choice between its own (builtin) DLL and a native one, per program.
#pragma once

#include <windows.h>

#include <string>

namespace e2e {

// While this lives, Wine loads `dll` (no ".dll") for `program` (an exe file
// name) as `order` says: "native", "builtin", "native,builtin", ... Windows
// ignores the setting.
class WineDllOverride {
 public:
  WineDllOverride(const std::wstring& program, const std::wstring& dll, const std::wstring& order);
  ~WineDllOverride();
  WineDllOverride(const WineDllOverride&) = delete;
  WineDllOverride& operator=(const WineDllOverride&) = delete;

 private:
  HKEY key_ = nullptr;
  std::wstring dll_;
};

}  // namespace e2e
