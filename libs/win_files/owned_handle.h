// One way to own a Win32 handle: closed when its owner goes.
#pragma once

#include <windows.h>

#include <memory>

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};

// The one owner of a handle.
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

// A handle several owners share (a held folder copied along a walk); closed
// with the last of them.
using SharedHandle = std::shared_ptr<void>;

// Takes `handle` over as CreateFileW and its kin return it: both null and
// INVALID_HANDLE_VALUE come out as an empty owner.
inline UniqueHandle ownHandle(HANDLE handle) {
  return UniqueHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

inline SharedHandle shareHandle(HANDLE handle) {
  return SharedHandle(handle, HandleCloser());
}
