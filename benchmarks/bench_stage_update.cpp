// stage-update's staging against two floors copying the same tree, in turns
// in one process: the library's stageUpdate (guard, checks, copy with every
// file flushed, rename into place); a bare loop of CreateDirectoryW and
// CopyFileW; and the same loop with stage-update's durability, each copy
// opened again for writing and flushed with as many flushes in flight as
// stage-update has (its own flush queue), into a side folder renamed into
// place at the end. Each run starts from no staging; removals are not timed.
// Prints the medians and both ratios.
//   bench_stage_update <work folder> [files] [folders] [bytes per file] [runs]
#include "file_tree.h"
#include "flush_queue.h"
#include "stage_failure.h"
#include "stage_update.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void writeFile(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "cannot write %ls\n", path.c_str());
    std::exit(1);
  }
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

void makeSourceTree(const std::wstring& source, int files, int folders, size_t bytes) {
  CreateDirectoryW(source.c_str(), nullptr);
  for (int d = 0; d < folders; ++d)
    CreateDirectoryW((source + L"\\d" + std::to_wstring(d)).c_str(), nullptr);
  const std::string content(bytes, 'x');
  for (int f = 0; f < files; ++f)
    writeFile(
        source + L"\\d" + std::to_wstring(f % folders) + L"\\f" + std::to_wstring(f) + L".dat",
        content);
}

// The tree copied as it is, nothing checked; each copy handed to `flushes`
// when there is one.
bool copyTree(const std::wstring& from, const std::wstring& to, FlushQueue* flushes) {
  if (!CreateDirectoryW(to.c_str(), nullptr))
    return false;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((from + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE)
    return false;
  bool copied = true;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..")
      continue;
    const std::wstring target = to + L"\\" + name;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      copied = copyTree(from + L"\\" + name, target, flushes);
      continue;
    }
    copied = CopyFileW((from + L"\\" + name).c_str(), target.c_str(), TRUE) != 0;
    if (copied && flushes) {
      HANDLE copy =
          CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
      copied = copy != INVALID_HANDLE_VALUE;
      if (copied)
        flushes->flushAndClose(copy, target);
    }
  } while (copied && FindNextFileW(search, &found));
  FindClose(search);
  return copied;
}

// The bare floor: nothing flushed.
bool bareCopy(const std::wstring& from, const std::wstring& to) {
  return copyTree(from, to, nullptr);
}

// The flushed floor: every copy on disk before one rename puts the folder in
// place, as a staging is.
bool flushedCopy(const std::wstring& from, const std::wstring& to) {
  const std::wstring side = to + L".side";
  try {
    FlushQueue flushes;
    if (!copyTree(from, side, &flushes))
      return false;
    flushes.finish();
  } catch (const StageFailure&) {
    return false;
  }
  return MoveFileExW(side.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
}

double secondsSince(const LARGE_INTEGER& start) {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return double(now.QuadPart - start.QuadPart) / double(frequency.QuadPart);
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: bench_stage_update <work folder> [files] [folders] [bytes] [runs]\n");
    return 2;
  }
  const std::wstring work = argv[1];
  const int files = argc > 2 ? _wtoi(argv[2]) : 10000;
  const int folders = argc > 3 ? _wtoi(argv[3]) : 100;
  const size_t bytes = argc > 4 ? static_cast<size_t>(_wtoi(argv[4])) : 4096;
  const int runs = argc > 5 ? _wtoi(argv[5]) : 5;
  if (files <= 0 || folders <= 0 || runs <= 0) {
    std::fprintf(stderr, "files, folders and runs are positive numbers\n");
    return 2;
  }

  const std::wstring source = work + L"\\src";
  const std::wstring program = work + L"\\app";
  const std::wstring copy = work + L"\\copy";
  CreateDirectoryW(work.c_str(), nullptr);
  CreateDirectoryW(program.c_str(), nullptr);
  // stage-update asks for a Windows program as the launcher: this one will do.
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  if (!CopyFileW(self, (program + L"\\starter.exe").c_str(), FALSE)) {
    std::fprintf(stderr, "cannot place a launcher: %lu\n", GetLastError());
    return 1;
  }
  makeSourceTree(source, files, folders, bytes);

  StageRequest request;
  request.launcherPath = program + L"\\starter.exe";
  request.sourceFolder = source;
  enum Side { staging, bare, flushed, sides };
  std::vector<double> seconds[sides];
  for (int run = 0; run < runs; ++run) {
    // Each side takes each place in the order in turn.
    for (int turn = 0; turn < sides; ++turn) {
      const Side side = static_cast<Side>((turn + run) % sides);
      LARGE_INTEGER start;
      QueryPerformanceCounter(&start);
      if (side == staging) {
        const StageResult result = stageUpdate(request);
        seconds[side].push_back(secondsSince(start));
        if (result.outcome != StageOutcome::staged) {
          std::fprintf(stderr, "staging failed: %ls\n", result.message.c_str());
          return 1;
        }
        removeTree(openDirectory(program), L"delayup");
      } else {
        const bool ok = side == bare ? bareCopy(source, copy) : flushedCopy(source, copy);
        seconds[side].push_back(secondsSince(start));
        if (!ok) {
          std::fprintf(stderr, "copy failed: %lu\n", GetLastError());
          return 1;
        }
        removeTree(openDirectory(work), L"copy");
      }
    }
  }
  removeTree(openDirectory(work), L"app");
  removeTree(openDirectory(work), L"src");
  RemoveDirectoryW(work.c_str());
  const double staged = median(seconds[staging]);
  std::printf("%d files in %d folders, %zu bytes each, %d runs per side\n", files, folders, bytes,
              runs);
  std::printf("stage-update               %8.3f s\n", staged);
  std::printf("CopyFileW                  %8.3f s\n", median(seconds[bare]));
  std::printf("CopyFileW, flushed         %8.3f s\n", median(seconds[flushed]));
  std::printf("ratio to the bare copy     %8.2f\n", staged / median(seconds[bare]));
  std::printf("ratio to the flushed copy  %8.2f\n", staged / median(seconds[flushed]));
  return 0;
}
