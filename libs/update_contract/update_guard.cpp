#include "update_guard.h"

#include "encoding.h"

#include <Poco/DigestStream.h>
#include <Poco/MD5Engine.h>
#include <Poco/StreamCopier.h>
#include <Poco/String.h>

#include <windows.h>

#include <sstream>

std::string md5Hex(const std::string& text) {
  Poco::MD5Engine engine;
  Poco::DigestOutputStream digestStream(engine);
  std::istringstream input(text);
  Poco::StreamCopier::copyStream(input, digestStream, 8192);
  digestStream.close();
  return Poco::DigestEngine::digestToHex(engine.digest());
}

std::string updateGuardName(const std::string& programPath) {
  std::string text = programPath + "_update";
  Poco::replaceInPlace(text, std::string("\\"), std::string("_"));
  return md5Hex(ansiToUtf8(Poco::toLower(text)));
}

std::string updateGuardNameOf(const std::wstring& launcherPath) {
  return updateGuardName(utf16ToAnsi(launcherPath));
}

void UpdateGuardRelease::operator()(void* mutex) const {
  ReleaseMutex(mutex);
  CloseHandle(mutex);
}

// As Poco's NamedMutex opens it (created when missing, not initially owned,
// the name in UTF-16), but with the handle in hand: Poco throws on an
// abandoned mutex after the wait has already made this thread its owner, and
// offers no handle to release it with.
UniqueHandle openUpdateGuard(const std::string& name) {
  return UniqueHandle(CreateMutexW(nullptr, FALSE, utf8ToUtf16(name).c_str()));
}

GuardWait waitForUpdateGuard(HANDLE guard, unsigned long milliseconds) {
  switch (WaitForSingleObject(guard, milliseconds)) {
    case WAIT_OBJECT_0:
    case WAIT_ABANDONED:
      return GuardWait::taken;
    case WAIT_TIMEOUT:
      return GuardWait::heldElsewhere;
    default:
      return GuardWait::failed;
  }
}

GuardWait takeUpdateGuard(const std::string& name,
                          unsigned long milliseconds,
                          HeldUpdateGuard& guard) {
  UniqueHandle mutex = openUpdateGuard(name);
  if (!mutex)
    return GuardWait::failed;
  const GuardWait wait = waitForUpdateGuard(mutex.get(), milliseconds);
  if (wait == GuardWait::taken) {
    guard.reset(mutex.release());
    return wait;
  }
  const DWORD error = GetLastError();
  mutex.reset();
  SetLastError(error);
  return wait;
}
