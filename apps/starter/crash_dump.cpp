#include "crash_dump.h"

#include "dump_names.h"
#include "dump_rights.h"

#include <windows.h>
#include <dbghelp.h>

#include <atomic>

namespace {

using MiniDumpWriteDumpFn = BOOL(WINAPI*)(HANDLE,
                                          DWORD,
                                          HANDLE,
                                          MINIDUMP_TYPE,
                                          PMINIDUMP_EXCEPTION_INFORMATION,
                                          PMINIDUMP_USER_STREAM_INFORMATION,
                                          PMINIDUMP_CALLBACK_INFORMATION);

constexpr DWORD kWriterTimeoutMs = 60000;
constexpr ULONG kStackReserve = 64 * 1024;

// A stack overflow leaves the faulting thread too little stack for DbgHelp,
// so that dump is written by a thread of its own, which the faulting thread
// starts on the stack the system keeps for it and then waits for. It is
// started then and not in advance: a waiting thread would cost every start
// its creation, and at a crash it would need the loader lock and the heap
// all the same, to load DbgHelp.
struct DumpWriter {
  SRWLOCK lock = SRWLOCK_INIT;  // one stack overflow at a time
  EXCEPTION_POINTERS* exception = nullptr;
  DWORD faultingThreadId = 0;
  // Per thread: the exit code of the crash whose dump the thread is writing,
  // zero while it writes none. A TLS slot, since reading it must not touch
  // the heap.
  DWORD writingSlot = TLS_OUT_OF_INDEXES;
};

DumpWriter writer;

// Decided before any crash; read at crash time without building anything.
struct DumpPlaces {
  std::wstring directory;  // the program folder's dmp, no trailing backslash
  std::wstring dbghelp;    // full path of the DbgHelp.dll to load
  DumpRights rights;       // for the folder a crash creates, and each dump
};
std::atomic<const DumpPlaces*> dumpPlaces{nullptr};

bool isFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The system directory's DbgHelp.dll; empty when that directory is unknown.
std::wstring systemDbgHelp() {
  wchar_t directory[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(directory, MAX_PATH);
  if (length == 0 || length >= MAX_PATH)
    return std::wstring();
  return std::wstring(directory, length) + L"\\DbgHelp.dll";
}

// Opens a new dump file without touching an earlier one of the same second.
HANDLE createDumpFile(const wchar_t* directory,
                      const SYSTEMTIME& time,
                      SECURITY_ATTRIBUTES* rights,
                      wchar_t* path) {
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int suffix = 0; suffix <= kMaxSameSecondDumps; ++suffix) {
    wchar_t name[MAX_PATH] = {};
    if (suffix == 0)
      wsprintfW(name, L"%04d%02d%02d-%02d%02d%02d.dmp", time.wYear, time.wMonth, time.wDay,
                time.wHour, time.wMinute, time.wSecond);
    else
      wsprintfW(name, L"%04d%02d%02d-%02d%02d%02d-%d.dmp", time.wYear, time.wMonth, time.wDay,
                time.wHour, time.wMinute, time.wSecond, suffix);
    wsprintfW(path, L"%s\\%s", directory, name);
    file = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       rights, CREATE_NEW, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
      break;
  }
  return file;
}

// The code a process ends with when `exception` ends it; never zero.
UINT crashExitCode(const EXCEPTION_POINTERS* exception) {
  if (exception && exception->ExceptionRecord && exception->ExceptionRecord->ExceptionCode)
    return exception->ExceptionRecord->ExceptionCode;
  return EXCEPTION_NONCONTINUABLE_EXCEPTION;
}

// Marks the calling thread as busy with the dump of `exception`, or with none
// (null), for endIfWritingADump.
void markWriting(const EXCEPTION_POINTERS* exception) {
  if (writer.writingSlot != TLS_OUT_OF_INDEXES)
    TlsSetValue(writer.writingSlot,
                exception
                    ? reinterpret_cast<void*>(static_cast<ULONG_PTR>(crashExitCode(exception)))
                    : nullptr);
}

void writeDumpFile(EXCEPTION_POINTERS* exception, DWORD faultingThreadId) {
  markWriting(exception);
  const DumpPlaces* places = dumpPlaces.load();
  HMODULE dbghelp = places ? LoadLibraryW(places->dbghelp.c_str()) : nullptr;
  auto writeDump = dbghelp ? reinterpret_cast<MiniDumpWriteDumpFn>(reinterpret_cast<void*>(
                                 GetProcAddress(dbghelp, "MiniDumpWriteDump")))
                           : nullptr;
  if (writeDump) {
    SYSTEMTIME time = {};
    GetLocalTime(&time);

    // A folder that exists already keeps the rights it has.
    const wchar_t* directory = places->directory.c_str();
    DumpRights rights = places->rights;
    CreateDirectoryW(directory, &rights.folder);

    wchar_t path[MAX_PATH * 2] = {};
    HANDLE file = createDumpFile(directory, time, &rights.file, path);
    OutputDebugStringW(path);
    if (file != INVALID_HANDLE_VALUE) {
      MINIDUMP_EXCEPTION_INFORMATION info = {};
      info.ThreadId = faultingThreadId;
      info.ExceptionPointers = exception;
      info.ClientPointers = FALSE;
      writeDump(GetCurrentProcess(), GetCurrentProcessId(), file, MiniDumpWithDataSegs, &info,
                nullptr, nullptr);
      CloseHandle(file);
    }
  }
  if (dbghelp)
    FreeLibrary(dbghelp);
  markWriting(nullptr);
}

// A fault while this thread writes a dump (DbgHelp on a heap the crash left
// broken, say) comes back to the filter; writing again would fault again,
// dump after dump, until the stack is gone. The process ends instead, with
// the code of the crash that started it.
void endIfWritingADump() {
  if (writer.writingSlot == TLS_OUT_OF_INDEXES)
    return;
  const auto code = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(TlsGetValue(writer.writingSlot)));
  if (code)
    TerminateProcess(GetCurrentProcess(), code);
}

DWORD WINAPI dumpWriterThread(void*) {
  writeDumpFile(writer.exception, writer.faultingThreadId);
  return 0;
}

// Keeps enough stack for the system to hand a stack overflow of this thread
// to the filter. Where the whole stack is committed up front (Wine), the
// overflow is only noticed on its last page, too late to dispatch it; a guard
// page inside the reserve makes it noticed in time.
void reserveStackForOverflow() {
  ULONG reserve = kStackReserve;
  if (!SetThreadStackGuarantee(&reserve))
    return;
  MEMORY_BASIC_INFORMATION stack = {};
  if (!VirtualQuery(&stack, &stack, sizeof stack))
    return;
  SYSTEM_INFO system = {};
  GetSystemInfo(&system);
  char* page = static_cast<char*>(stack.AllocationBase) + kStackReserve;
  MEMORY_BASIC_INFORMATION target = {};
  if (VirtualQuery(page, &target, sizeof target) && target.State == MEM_COMMIT &&
      target.Protect == PAGE_READWRITE && page < reinterpret_cast<char*>(&target)) {
    DWORD previous = 0;
    VirtualProtect(page, system.dwPageSize, PAGE_READWRITE | PAGE_GUARD, &previous);
  }
}

// Writes one dump naming the calling (faulting) thread. Always returns
// EXCEPTION_EXECUTE_HANDLER; called again by a fault while this thread writes
// a dump, it ends the process with the first crash's code instead.
LONG writeCrashDump(EXCEPTION_POINTERS* exception) {
  endIfWritingADump();
  const DWORD self = GetCurrentThreadId();
  const bool stackOverflow = exception && exception->ExceptionRecord &&
                             exception->ExceptionRecord->ExceptionCode == EXCEPTION_STACK_OVERFLOW;
  // Other crashes are written right here: the faulting thread may hold the
  // loader or heap lock, which another thread would wait for in vain.
  if (!stackOverflow) {
    writeDumpFile(exception, self);
    return EXCEPTION_EXECUTE_HANDLER;
  }
  AcquireSRWLockExclusive(&writer.lock);
  writer.exception = exception;
  writer.faultingThreadId = self;
  // A fault while the writer is started (the stack ran out even for that)
  // must not wait for the lock this thread holds.
  markWriting(exception);
  const HANDLE thread = CreateThread(nullptr, 0, dumpWriterThread, nullptr, 0, nullptr);
  if (thread) {
    // Bounded, so a writer stuck on a lock cannot keep a dead process alive.
    WaitForSingleObject(thread, kWriterTimeoutMs);
    CloseHandle(thread);
  } else {
    writeDumpFile(exception, self);
  }
  markWriting(nullptr);
  ReleaseSRWLockExclusive(&writer.lock);
  return EXCEPTION_EXECUTE_HANDLER;
}

// Top-level filter: leaves the exception to an attached debugger, otherwise
// writes a dump and lets the process end.
LONG WINAPI crashDumpFilter(EXCEPTION_POINTERS* exception) {
  if (IsDebuggerPresent())
    return EXCEPTION_CONTINUE_SEARCH;
  return writeCrashDump(exception);
}

}  // namespace

void installCrashDumpFilter() {
  reserveStackForOverflow();
  writer.writingSlot = TlsAlloc();
  SetUnhandledExceptionFilter(crashDumpFilter);
}

void setCrashDumpFolder(const std::wstring& programFolder) {
  const std::wstring directory = programFolder + kDumpFolderName;
  const std::wstring own = programFolder + L"DbgHelp.dll";
  const std::wstring dbghelp = isFile(own) ? own : systemDbgHelp();
  // The dump's full path must fit the writer's fixed buffers.
  if (dbghelp.empty() || directory.size() >= MAX_PATH)
    return;
  // Set once, before the start goes on; a crash on any thread may read it
  // from then on, so it is never freed.
  dumpPlaces.store(new DumpPlaces{directory, dbghelp, dumpRights()});
}
