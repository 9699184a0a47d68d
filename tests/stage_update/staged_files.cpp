/*
 * Test helpers over a program folder: write a tree of relative-path and content pairs, expect each
 * file's content or absence with one gtest expectation per entry, start the launcher and expect a
 * plain start, and resolve a folder's final path.
 */
#include "staged_files.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace staging {

void writeFiles(const e2e::ProgramDir& dir, const Files& files) {
  for (const auto& file : files)
    dir.writeFile(file.first, file.second);
}

void expectFiles(const e2e::ProgramDir& dir, const Files& files) {
  // Each failure names the file, converted to UTF-8 for the message.
  for (const auto& file : files)
    EXPECT_EQ(dir.readFile(file.first), file.second) << e2e::wideToUtf8(file.first);
}

void expectMissing(const e2e::ProgramDir& dir, const std::vector<std::wstring>& relativePaths) {
  for (const std::wstring& relative : relativePaths)
    EXPECT_FALSE(dir.exists(relative)) << e2e::wideToUtf8(relative);
}

void expectNoStagingLeft(const e2e::ProgramDir& dir) {
  expectMissing(dir, {L"delayup", L"delayup.staging", L"delayup.replaced"});
}

void startApplication(const launcher::Installation& app) {
  // The count is taken before the run, so calls from earlier starts in the same folder do not
  // count; a plain start adds exactly one.
  const size_t callsBefore = launcher::moduleCalls(app.dir).size();
  const e2e::RunResult run = e2e::run(app.dir.starter());
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_TRUE(run.dialogs.empty());
  EXPECT_EQ(launcher::moduleCalls(app.dir).size(), callsBefore + 1);
}

std::wstring finalFolderOf(const std::wstring& folder) {
  HANDLE handle = CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  wchar_t path[MAX_PATH * 2] = {};
  const DWORD length = GetFinalPathNameByHandleW(handle, path, MAX_PATH * 2, 0);
  CloseHandle(handle);
  std::wstring result(path, length);
  // GetFinalPathNameByHandleW yields a path prefixed with \\?\, and those four characters are
  // dropped so the result compares with ordinary paths.
  if (result.rfind(L"\\\\?\\", 0) == 0)
    result.erase(0, 4);
  return result + L"\\";
}

}  // namespace staging
