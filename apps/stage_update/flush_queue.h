// Makes written files durable on the system's thread pool while the next ones
// are written: FlushFileBuffers waits for the disk, and many such waits
// overlap where one after the other they would add up.
#pragma once

#include <windows.h>

#include <memory>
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
  // Shared with the work items: the last one may still be leaving the lock
  // when the waiter sees everything done and this queue goes away.
  struct State;
  struct Item;
  static DWORD WINAPI flushItem(void* item);
  void waitForAll();

  std::shared_ptr<State> state_;
};
