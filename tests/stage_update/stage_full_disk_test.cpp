// stage-update.exe with the program folder on a small volume that the new
// files do not fit on: refused as a full disk, the earlier staging kept, no
// side folder left. Run through run_on_small_volume.sh, which mounts a tmpfs
// and names it in ZEL_SMALL_VOLUME.
#include "e2e_support.h"
#include "stage_run.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void writeBytes(const std::wstring& path, size_t size) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  const std::string chunk(1 << 20, 's');
  for (size_t left = size; left > 0;) {
    const DWORD part = static_cast<DWORD>(left < chunk.size() ? left : chunk.size());
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, chunk.data(), part, &written, nullptr));
    left -= part;
  }
  CloseHandle(file);
}

TEST(StageUpdateFullDisk, StagingThatDoesNotFitIsRefusedAndLeavesTheEarlierOne) {
  const std::wstring volume = e2e::smallVolume();
  if (volume.empty())
    GTEST_SKIP() << "no small volume mounted (run through run_on_small_volume.sh)";
  const std::wstring program = volume + L"app\\";
  ASSERT_TRUE(CreateDirectoryW(program.c_str(), nullptr));
  ASSERT_TRUE(CopyFileW((e2e::shippedBinDir() + L"starter.exe").c_str(),
                        (program + L"starter.exe").c_str(), TRUE));
  ASSERT_TRUE(CreateDirectoryW((program + L"delayup").c_str(), nullptr));
  writeBytes(program + L"delayup\\earlier.dll", 1000);

  // Small files first, so the disk fills up in the middle of the staging.
  const e2e::ProgramDir source = e2e::ProgramDir::withoutStarter(L"src");
  source.writeFile(L"a.dll", "a");
  source.writeFile(L"b.dll", "b");
  writeBytes(source / L"c.dat", 48u << 20);

  const staging::StageRun run = staging::stage(program + L"starter.exe", source.path());
  EXPECT_EQ(run.exitCode, 9u) << run.errors;
  EXPECT_NE(run.errors.find("stage-update: cannot write "), std::string::npos) << run.errors;
  EXPECT_EQ(e2e::entryNamesIn(program), (std::vector<std::wstring>{L"delayup", L"starter.exe"}));
  EXPECT_EQ(e2e::entryNamesIn(program + L"delayup\\"), (std::vector<std::wstring>{L"earlier.dll"}));
}

}  // namespace
