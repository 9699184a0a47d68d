#include "flush_queue.h"

#include "stage_failure.h"

namespace {

// Each flush waits for the disk on a thread of its own; many at once let the
// file system commit them together (256 did clearly better than 16 or 64 in
// the benchmark). Few enough for the open-file limits.
constexpr LONG kOpenFiles = 256;

}  // namespace

struct FlushQueue::Item {
  FlushQueue* queue;
  HANDLE file;
  std::wstring path;
};

FlushQueue::FlushQueue()
    : slots_(CreateSemaphoreW(nullptr, kOpenFiles, kOpenFiles, nullptr)),
      allDone_(CreateEventW(nullptr, TRUE, TRUE, nullptr)) {
  InitializeCriticalSection(&lock_);
}

FlushQueue::~FlushQueue() {
  waitForAll();
  CloseHandle(slots_);
  CloseHandle(allDone_);
  DeleteCriticalSection(&lock_);
}

void FlushQueue::flushAndClose(HANDLE file, const std::wstring& path) {
  WaitForSingleObject(slots_, INFINITE);
  Item* item = new Item{this, file, path};
  EnterCriticalSection(&lock_);
  if (pending_++ == 0)
    ResetEvent(allDone_);
  LeaveCriticalSection(&lock_);
  if (!QueueUserWorkItem(flushItem, item, WT_EXECUTEDEFAULT))
    flushItem(item);
}

DWORD WINAPI FlushQueue::flushItem(void* argument) {
  Item* item = static_cast<Item*>(argument);
  FlushQueue& queue = *item->queue;
  const DWORD error = FlushFileBuffers(item->file) ? ERROR_SUCCESS : GetLastError();
  CloseHandle(item->file);
  EnterCriticalSection(&queue.lock_);
  if (error != ERROR_SUCCESS && queue.firstError_ == ERROR_SUCCESS) {
    queue.firstError_ = error;
    queue.firstFailedPath_ = item->path;
  }
  if (--queue.pending_ == 0)
    SetEvent(queue.allDone_);
  LeaveCriticalSection(&queue.lock_);
  ReleaseSemaphore(queue.slots_, 1, nullptr);
  delete item;
  return 0;
}

void FlushQueue::waitForAll() {
  WaitForSingleObject(allDone_, INFINITE);
}

void FlushQueue::finish() {
  waitForAll();
  if (firstError_ == ERROR_SUCCESS)
    return;
  const bool full = firstError_ == ERROR_DISK_FULL || firstError_ == ERROR_HANDLE_DISK_FULL;
  failStage(full ? StageOutcome::diskFull : StageOutcome::cannotWrite,
            L"cannot write " + firstFailedPath_ + L": " + systemMessage(firstError_));
}
