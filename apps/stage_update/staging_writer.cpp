#include "staging_writer.h"

#include "encoding.h"
#include "file_tree.h"
#include "flush_queue.h"
#include "folder_mapping.h"
#include "owned_handle.h"
#include "source_rights.h"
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

// Opens a staged file's bytes relative to the folder held since it was listed,
// as itself, and checks it there: a regular file, no link of any kind, the
// only name of its bytes (another name could be a hard link to a file the
// caller may not read), and from the source only when no one but the
// administrators may change it. The copy reads from this handle.
UniqueHandle openCheckedSource(const StagedNode& file,
                               FILE_BASIC_INFO& information,
                               FILE_STANDARD_INFO& standard) {
  UniqueHandle source;
  try {
    source = openFileToRead(*file.sourceFolder, file.sourceName);
  } catch (const LinkRefusedException&) {
    failStage(StageOutcome::sourceHoldsLink,
              L"a link, or a folder moved since it was listed: " + file.sourcePath);
  } catch (const Poco::Exception& e) {
    failStage(StageOutcome::sourceUnreadable,
              L"cannot read " + file.sourcePath + L": " + utf8ToUtf16(e.displayText()));
  }
  // Not GetFileInformationByHandle: under Wine its volume query costs more
  // than the whole copy of a small file.
  if (!GetFileInformationByHandleEx(source.get(), FileBasicInfo, &information,
                                    sizeof information) ||
      !GetFileInformationByHandleEx(source.get(), FileStandardInfo, &standard, sizeof standard))
    failRead(file.sourcePath);
  if (information.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
    failStage(StageOutcome::sourceHoldsLink, L"a link or junction: " + file.sourcePath);
  if (standard.NumberOfLinks != 1)
    failStage(StageOutcome::sourceHoldsLink,
              L"a hard link (a file with more than one name): " + file.sourcePath);
  if (standard.Directory || GetFileType(source.get()) != FILE_TYPE_DISK)
    failStage(StageOutcome::sourceUnreadable, L"not a regular file: " + file.sourcePath);
  if (file.fromSource)
    requireProtectedSource(source.get(), file.sourcePath);
  return source;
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
  void copyFile(const StagedNode& file, const std::wstring& to) {
    FILE_BASIC_INFO information;
    FILE_STANDARD_INFO standard;
    const UniqueHandle source = openCheckedSource(file, information, standard);
    const DWORD attributes = information.FileAttributes & kKeptAttributes;
    UniqueHandle target =
        ownHandle(CreateFileW(to.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              (attributes ? attributes : FILE_ATTRIBUTE_NORMAL), nullptr));
    if (!target)
      failWrite(to, GetLastError());
    // Nobody writes the file while it is open: its size is the one to copy.
    // Each read asks for no more than is left, since Wine checks every page
    // of the buffer it is given.
    for (LONGLONG left = standard.EndOfFile.QuadPart; left > 0;) {
      const DWORD size = static_cast<DWORD>(left < kCopyBufferBytes ? left : kCopyBufferBytes);
      DWORD read = 0;
      if (!ReadFile(source.get(), buffer.data(), size, &read, nullptr))
        failRead(file.sourcePath);
      if (read == 0) {
        SetLastError(ERROR_HANDLE_EOF);
        failRead(file.sourcePath);
      }
      writeAll(target.get(), read, to);
      totals.bytes += read;
      left -= read;
    }
    FILETIME lastWrite;
    lastWrite.dwLowDateTime = information.LastWriteTime.LowPart;
    lastWrite.dwHighDateTime = static_cast<DWORD>(information.LastWriteTime.HighPart);
    if (!SetFileTime(target.get(), nullptr, nullptr, &lastWrite))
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
        copyFile(child, folder + L"\\" + child.name);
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
