/*
 * Wraps Win32 file calls for tests: whole-file reads, existence checks, pattern listings and a
 * recursive snapshot of a folder. treeOf walks the folder through addTree. addTree reads each file
 * with readFile and shortens its content through contentSummary, so two snapshots compare as plain
 * maps.
 */
#include "files.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

namespace e2e {

std::string readFile(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return {};
  std::string bytes;
  char buffer[65536];
  DWORD got = 0;
  // Reads in 64 KiB chunks until ReadFile reports zero bytes at end of file or fails; after a
  // mid-way error, whatever was read so far is returned.
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
    bytes.append(buffer, got);
  CloseHandle(file);
  return bytes;
}

bool fileExists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool isDirectory(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring folderOf(const std::wstring& path) {
  return path.substr(0, path.find_last_of(L'\\') + 1);
}

std::vector<std::wstring> matchingNames(const std::wstring& pattern) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found = {};
  HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE)
    return names;
  // The first match is pushed before FindNextFileW, since FindFirstFileW already filled found; "."
  // and ".." are kept whenever the pattern matches them.
  do
    names.push_back(found.cFileName);
  while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

std::vector<std::wstring> entryNamesIn(const std::wstring& folder) {
  const bool endsInBackslash = !folder.empty() && folder.back() == L'\\';
  std::vector<std::wstring> names;
  // Only "*" is added when the folder already ends in a backslash, so "C:\p" and "C:\p\" both
  // search C:\p\*.
  for (const std::wstring& name : matchingNames(folder + (endsInBackslash ? L"*" : L"\\*")))
    if (name != L"." && name != L"..")
      names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

// Short texts as they are; others as their length and FNV-1a hash, so a
// difference reads well in a test's output.
std::string contentSummary(const std::string& bytes) {
  // Content of up to 64 bytes with no NUL reads as text; a 9-byte content holding a NUL becomes
  // "<9 bytes, " followed by 16 hex digits of hash.
  if (bytes.size() <= 64 && bytes.find('\0') == std::string::npos)
    return bytes;
  unsigned long long hash = 14695981039346656037ull;
  for (const unsigned char byte : bytes)
    hash = (hash ^ byte) * 1099511628211ull;
  char summary[64];
  std::snprintf(summary, sizeof summary, "<%zu bytes, %016llx>", bytes.size(), hash);
  return summary;
}

void addTree(const std::wstring& folder,
             const std::wstring& relative,
             std::map<std::wstring, std::string>& tree) {
  WIN32_FIND_DATAW found = {};
  HANDLE search = FindFirstFileW((folder + relative + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE)
    return;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..")
      continue;
    const std::wstring path = relative + name;
    // The reparse test comes before the directory test, so a junction, which also carries the
    // directory attribute, is recorded as <link> and never descended into.
    if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
      tree[path] = "<link>";
    } else if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      tree[path] = "<dir>";
      // Recursion keeps keys relative, with backslashes: res, then res\a.png.
      addTree(folder, path + L"\\", tree);
    } else {
      tree[path] = contentSummary(readFile(folder + path));
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

}  // namespace

std::map<std::wstring, std::string> treeOf(const std::wstring& folder) {
  std::map<std::wstring, std::string> tree;
  addTree(folder, L"", tree);
  return tree;
}

}  // namespace e2e
