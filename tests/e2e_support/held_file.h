// A file held open the way another program holds it: with no sharing by
// default, so that neither a rename, a copy nor a removal of it can succeed
// until it is released.
#pragma once

#include "text.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

class HeldFile {
 public:
  explicit HeldFile(const std::wstring& path,
                    DWORD access = GENERIC_READ,
                    DWORD share = 0,
                    DWORD disposition = OPEN_EXISTING)
      : handle_(CreateFileW(path.c_str(), access, share, nullptr, disposition, 0, nullptr)) {
    EXPECT_NE(handle_, INVALID_HANDLE_VALUE) << e2e::wideToUtf8(path);
  }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  ~HeldFile() { release(); }
  void release() {
    if (handle_ != INVALID_HANDLE_VALUE)
      CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_;
};
