#include "staging_writer.h"

#include "flush_queue.h"
#include "folder_mapping.h"
#include "owned_handle.h"
#include "stage_failure.h"

#include <windows.h>

#include <memory>
#include <vector>

namespace {

constexpr DWORD kCopyBufferBytes = 1 << 20;
// Attributes a staged file keeps; the rest belong to where it was stored.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                  FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

[[noreturn]] void failRead(const std::wstring& path) {
  failStage(StageOutcome::sourceUnreadable,
            L"cannot read " + path + L": " + systemMessage(GetLastError()));
}

struct Copier {
  explicit Copier(const StageObserver& observer) : observer(observer) {}

  const StageObserver& observer;
  std::vector<char> buffer = std::vector<char>(kCopyBufferBytes);
  WrittenTotals totals;
  FlushQueue flushes;

  // A write may take part of the bytes (a disk about to be full); the rest
  // is written again until the system refuses it.
  void writeAll(HANDLE target, DWORD size, const std::wstring& to) {
    for (DWORD done = 0; done < size;) {
      DWORD written = 0;
      if (!WriteFile(target, buffer.data() + done, size - done, &written, nullptr))
        failWrite(to, GetLastError());
      if (written == 0) {
        failWrite(to, ERROR_DISK_FULL);
      }
      done += written;
    }
  }

  // Copies one file with its attributes and last-write time, and queues its
  // flush.
  void copyFile(const std::wstring& from, const std::wstring& to) {
    // A link put in the file's place since the source was read is opened as
    // itself, and refused. A folder on the way swapped for a link is not
    // seen here: the source is only read, so that reads other files at
    // worst, and the staging stays inside the program folder.
    const UniqueHandle source =
        ownHandle(CreateFileW(from.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION information;
    if (!source || !GetFileInformationByHandle(source.get(), &information))
      failRead(from);
    if (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
      failStage(StageOutcome::sourceHoldsLink, L"a link or junction: " + from);
    const DWORD attributes = information.dwFileAttributes & kKeptAttributes;
    UniqueHandle target =
        ownHandle(CreateFileW(to.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              (attributes ? attributes : FILE_ATTRIBUTE_NORMAL), nullptr));
    if (!target)
      failWrite(to, GetLastError());
    for (;;) {
      DWORD read = 0;
      if (!ReadFile(source.get(), buffer.data(), kCopyBufferBytes, &read, nullptr))
        failRead(from);
      if (read == 0)
        break;
      writeAll(target.get(), read, to);
      totals.bytes += read;
    }
    if (!SetFileTime(target.get(), nullptr, nullptr, &information.ftLastWriteTime))
      failWrite(to, GetLastError());
    flushes.flushAndClose(target.release(), to);
    ++totals.files;
    if (observer)
      observer(StagePoint::fileCopied, totals.files);
  }

  void writeFolder(const StagedNode& node, const std::wstring& folder) {
    if (!CreateDirectoryW(folder.c_str(), nullptr))
      failWrite(folder, GetLastError());
    const std::vector<std::wstring> files = fileNamesOf(node);
    for (const auto& entry : node.children) {
      const StagedNode& child = entry.second;
      if (child.isFolder)
        writeFolder(child, folder + L"\\" + stagedFolderName(child.name, files));
      else
        copyFile(child.sourcePath, folder + L"\\" + child.name);
    }
  }
};

}  // namespace

WrittenTotals writeStagingFolder(const StagedNode& tree,
                                 const std::wstring& folder,
                                 const StageObserver& observer) {
  Copier copier(observer);
  copier.writeFolder(tree, folder);
  // The rename that makes this folder the staging must find every byte on
  // disk, whatever happens to the machine after it.
  copier.flushes.finish();
  return copier.totals;
}
