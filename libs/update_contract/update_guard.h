// The update guard: the named mutex an updater holds while it installs, which
// the launcher tests before it touches anything. Its name and how it is taken
// are what both sides must agree on.
#pragma once

#include "owned_handle.h"

#include <memory>
#include <string>

// MD5 (RFC 1321) of the text's bytes as 32 lowercase hexadecimal digits.
std::string md5Hex(const std::string& text);

// Name of the mutex an updater holds while it installs: the MD5 of argv[0]
// with "_update" appended, "\" replaced by "_", ASCII capitals lowered, then
// converted from the ANSI code page to UTF-8.
std::string updateGuardName(const std::string& programPath);

// The same for an updater, which names the launcher in UTF-16: the path as
// the launcher receives it in argv[0] when started by it, that is in the ANSI
// code page the system converts a command line to.
std::string updateGuardNameOf(const std::wstring& launcherPath);

// The update guard while this thread owns it; released and closed when the
// value goes.
struct UpdateGuardRelease {
  void operator()(void* mutex) const;
};
using HeldUpdateGuard = std::unique_ptr<void, UpdateGuardRelease>;

enum class GuardWait { taken, heldElsewhere, failed };

// Opens the guard named `name` (updateGuardName), creating it when missing,
// without taking it; empty when it cannot be opened (GetLastError tells why).
UniqueHandle openUpdateGuard(const std::string& name);

// Waits up to `milliseconds` for the guard open in `guard`. One left
// abandoned by an updater that died counts as taken: the calling thread then
// owns it, as after a free one. After `failed`, GetLastError tells why.
GuardWait waitForUpdateGuard(HANDLE guard, unsigned long milliseconds);

// Opens the guard named `name` and waits up to `milliseconds` for it, which
// `guard` then holds.
GuardWait takeUpdateGuard(const std::string& name,
                          unsigned long milliseconds,
                          HeldUpdateGuard& guard);
