/*
 * Tests two pieces of the updater. md5Hex is checked against the RFC 1321 test suite and against
 * inputs long enough to need several copy rounds. checkUpdateGuard is checked against a named
 * mutex that another thread took and then left abandoned by exiting. The three helpers run a
 * thread body on a fresh thread and hand back its exit code, which is the result of its own wait
 * on the mutex.
 */
#include "update_check.h"
#include "update_guard.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// The zero-timeout wait takes the free mutex, and the thread then exits without releasing it, so
// Windows marks the mutex abandoned.
DWORD WINAPI takeAndDie(void* mutex) {
  return WaitForSingleObject(static_cast<HANDLE>(mutex), 0);  // ends owning it: abandoned
}

// Reports whether this thread could take the mutex right now, and gives it back at once if it did.
DWORD WINAPI tryOnce(void* mutex) {
  const DWORD wait = WaitForSingleObject(static_cast<HANDLE>(mutex), 0);
  // WAIT_ABANDONED also grants ownership, so both outcomes need a release.
  if (wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED)
    ReleaseMutex(static_cast<HANDLE>(mutex));
  return wait;
}

// Runs body on a new thread, waits for it to finish and returns its exit code; result stays
// WAIT_FAILED if the exit code cannot be read.
DWORD onOtherThread(LPTHREAD_START_ROUTINE body, void* argument) {
  HANDLE thread = CreateThread(nullptr, 0, body, argument, 0, nullptr);
  DWORD result = WAIT_FAILED;
  WaitForSingleObject(thread, INFINITE);
  GetExitCodeThread(thread, &result);
  CloseHandle(thread);
  return result;
}

TEST(Md5Hex, MatchesTheRfc1321TestSuite) {
  const std::pair<std::string, const char*> vectors[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {std::string("1234567890")
           .append("1234567890123456789012345678901234567890")
           .append("123456789012345678901234567890"),
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& v : vectors)
    EXPECT_EQ(md5Hex(v.first), v.second) << '"' << v.first << '"';
}

TEST(Md5Hex, HashesTextLongerThanOneCopyBuffer) {
  // 8192-byte copy buffer: make the stream copy loop run more than once.
  const std::string text(20000, 'a');
  EXPECT_EQ(md5Hex(text).size(), 32u);
  EXPECT_NE(md5Hex(text), md5Hex(std::string(19999, 'a')));
}

// An updater thread ended while owning the guard. The check lets the start go
// on at once, and the calling thread is not left owning the guard.
TEST(CheckUpdateGuard, AbandonedGuardIsTakenAndReleased) {
  // The process id in the path makes the guard name differ between concurrent test runs.
  const std::string program = "C:\\Guard" + std::to_string(GetCurrentProcessId()) + "\\starter.exe";
  const std::string name = updateGuardName(program);
  // Widens each char as it stands, with no code page conversion.
  const std::wstring wideName(name.begin(), name.end());
  // Not owned at creation; if a mutex of that name already exists, this opens it.
  HANDLE mutex = CreateMutexW(nullptr, FALSE, wideName.c_str());
  ASSERT_NE(mutex, nullptr);
  // WAIT_OBJECT_0 means the helper thread really took the mutex before it died.
  ASSERT_EQ(onOtherThread(takeAndDie, mutex), static_cast<DWORD>(WAIT_OBJECT_0));

  const ULONGLONG started = GetTickCount64();
  EXPECT_TRUE(checkUpdateGuard(program));
  // Taking an abandoned mutex succeeds on the first wait, so anything near a retry delay fails
  // here.
  EXPECT_LT(GetTickCount64() - started, 900u) << "no pause before a second attempt";
  // Another thread gets WAIT_OBJECT_0 only if the mutex is free and no longer abandoned, so
  // checkUpdateGuard must have taken it and released it.
  EXPECT_EQ(onOtherThread(tryOnce, mutex), static_cast<DWORD>(WAIT_OBJECT_0));
  CloseHandle(mutex);
}

}  // namespace
