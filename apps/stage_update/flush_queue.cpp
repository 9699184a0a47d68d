#include "flush_queue.h"

#include "stage_failure.h"

namespace {

// Each flush waits for the disk on a thread of its own; many at once let the
// file system commit them together (256 did clearly better than 16 or 64 in
// the benchmark). Few enough for the open-file limits.
constexpr LONG kOpenFiles = 256;

}  // namespace

struct FlushQueue::State {
  State()
      : slots(CreateSemaphoreW(nullptr, kOpenFiles, kOpenFiles, nullptr)),
        allDone(CreateEventW(nullptr, TRUE, TRUE, nullptr)) {
    InitializeCriticalSection(&lock);
  }
  ~State() {
    CloseHandle(slots);
    CloseHandle(allDone);
    DeleteCriticalSection(&lock);
  }
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  HANDLE slots;    // semaphore: files that may be open at once
  HANDLE allDone;  // set while nothing is queued
  CRITICAL_SECTION lock;
  long pending = 0;
  DWORD firstError = ERROR_SUCCESS;
  std::wstring firstFailedPath;
};

struct FlushQueue::Item {
  std::shared_ptr<State> state;
  HANDLE file;
  std::wstring path;
};

FlushQueue::FlushQueue() : state_(std::make_shared<State>()) {}

FlushQueue::~FlushQueue() {
  waitForAll();
}

void FlushQueue::flushAndClose(HANDLE file, const std::wstring& path) {
  WaitForSingleObject(state_->slots, INFINITE);
  Item* item = new Item{state_, file, path};
  EnterCriticalSection(&state_->lock);
  if (state_->pending++ == 0)
    ResetEvent(state_->allDone);
  LeaveCriticalSection(&state_->lock);
  if (!QueueUserWorkItem(flushItem, item, WT_EXECUTEDEFAULT))
    flushItem(item);
}

DWORD WINAPI FlushQueue::flushItem(void* argument) {
  const std::unique_ptr<Item> item(static_cast<Item*>(argument));
  State& state = *item->state;
  const DWORD error = FlushFileBuffers(item->file) ? ERROR_SUCCESS : GetLastError();
  CloseHandle(item->file);
  ReleaseSemaphore(state.slots, 1, nullptr);
  EnterCriticalSection(&state.lock);
  if (error != ERROR_SUCCESS && state.firstError == ERROR_SUCCESS) {
    state.firstError = error;
    state.firstFailedPath = item->path;
  }
  // Set under the lock, so that a file queued meanwhile cannot have its
  // ResetEvent overtaken by this SetEvent.
  if (--state.pending == 0)
    SetEvent(state.allDone);
  LeaveCriticalSection(&state.lock);
  return 0;
}

void FlushQueue::waitForAll() {
  WaitForSingleObject(state_->allDone, INFINITE);
}

void FlushQueue::finish() {
  waitForAll();
  if (state_->firstError == ERROR_SUCCESS)
    return;
  failWrite(state_->firstFailedPath, state_->firstError);
}
