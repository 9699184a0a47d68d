// stage-update's staging against a bare Win32 copy of the same tree, in turns
// in one process: the library's stageUpdate (guard, checks, copy with every
// file flushed, rename into place) and a loop of CreateDirectoryW and
// CopyFileW. Each run starts from no staging; removals are not timed. Prints
// the medians and their ratio.
//   bench_stage_update <work folder> [files] [folders] [bytes per file] [runs]
#include "file_tree.h"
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

// The floor: the tree copied as it is, nothing checked, nothing flushed.
bool bareCopy(const std::wstring& from, const std::wstring& to) {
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
    copied = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                 ? bareCopy(from + L"\\" + name, to + L"\\" + name)
                 : CopyFileW((from + L"\\" + name).c_str(), (to + L"\\" + name).c_str(), TRUE) != 0;
  } while (copied && FindNextFileW(search, &found));
  FindClose(search);
  return copied;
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
  writeFile(program + L"\\starter.exe", "launcher");
  makeSourceTree(source, files, folders, bytes);

  StageRequest request;
  request.launcherPath = program + L"\\starter.exe";
  request.sourceFolder = source;
  std::vector<double> staged, copied;
  for (int run = 0; run < runs; ++run) {
    // Alternate which side goes first.
    for (int side = 0; side < 2; ++side) {
      LARGE_INTEGER start;
      QueryPerformanceCounter(&start);
      if ((side + run) % 2 == 0) {
        const StageResult result = stageUpdate(request);
        staged.push_back(secondsSince(start));
        if (result.outcome != StageOutcome::staged) {
          std::fprintf(stderr, "staging failed: %ls\n", result.message.c_str());
          return 1;
        }
        removeTree(openDirectory(program), L"delayup");
      } else {
        const bool ok = bareCopy(source, copy);
        copied.push_back(secondsSince(start));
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
  std::printf("%d files in %d folders, %zu bytes each, %d runs per side\n", files, folders, bytes,
              runs);
  std::printf("stage-update %8.3f s\nCopyFileW    %8.3f s\nratio        %8.2f\n", median(staged),
              median(copied), median(staged) / median(copied));
  return 0;
}
