// Makes written files durable on the system's thread pool while the next ones
// are written: FlushFileBuffers waits for the disk, and many such waits
// overlap where one after the other they would add up.
#pragma once

#include <windows.h>

#include <string>

class FlushQueue {
 public:
  FlushQueue();
  ~FlushQueue();  // waits for what is queued
  FlushQueue(const FlushQueue&) = delete;
  FlushQueue& operator=(const FlushQueue&) = delete;

  // Flushes and closes `file` (written at `path`), which it now owns. Waits
  // while too many files are still open.
  void flushAndClose(HANDLE file, const std::wstring& path);
  // Waits until every queued file is flushed and closed; refuses
  // (diskFull, cannotWrite) when any flush failed.
  void finish();

 private:
  struct Item;
  static DWORD WINAPI flushItem(void* item);
  void waitForAll();

  HANDLE slots_;    // semaphore: files that may be open at once
  HANDLE allDone_;  // set while nothing is queued
  CRITICAL_SECTION lock_;
  long pending_ = 0;
  DWORD firstError_ = ERROR_SUCCESS;
  std::wstring firstFailedPath_;
};
