// The real starter.exe with its program directory on a small volume that is
// full: start.log has room left in its last block for a few lines only, so
// the log fills up somewhere in the walk. Lines that cannot be written are
// dropped; the update, the start module and the clean-up go on. Run through
// run_on_small_volume.sh, which mounts a tmpfs and names it in
// ZEL_SMALL_VOLUME.
#include "e2e_support.h"
#include "launcher_scenario.h"
#include "worked_example.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The volume's allocation unit: a file grows into a new one only while free
// blocks are left.
constexpr size_t kBlock = 4096;

// Sets %TMP% of this process while it lives.
class TmpOverride {
 public:
  explicit TmpOverride(const std::wstring& directory) {
    wchar_t previous[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(L"TMP", previous, MAX_PATH);
    hadPrevious_ = length > 0 && length < MAX_PATH;
    previous_ = previous;
    SetEnvironmentVariableW(L"TMP", directory.c_str());
  }
  ~TmpOverride() { SetEnvironmentVariableW(L"TMP", hadPrevious_ ? previous_.c_str() : nullptr); }

 private:
  bool hadPrevious_ = false;
  std::wstring previous_;
};

// A program directory on `volume` (temporary directories go below %TMP%);
// the programs started later see %TMP% as it was.
launcher::Installation installOn(const std::wstring& volume, const std::wstring& tag) {
  const TmpOverride tmp(volume);
  return launcher::Installation(tag);
}

// Grows one file until the volume refuses even a single byte; freed when the
// object goes.
class VolumeFiller {
 public:
  explicit VolumeFiller(const std::wstring& path) : path_(path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    const std::string chunk(1 << 20, 'f');
    for (size_t size = chunk.size(); size > 0; size /= 8) {
      DWORD written = 0;
      while (WriteFile(file, chunk.data(), static_cast<DWORD>(size), &written, nullptr) &&
             written == size) {
      }
    }
    CloseHandle(file);
  }
  ~VolumeFiller() { free(); }
  void free() { DeleteFileW(path_.c_str()); }

 private:
  std::wstring path_;
};

bool hasFreeBlock(const std::wstring& directory) {
  const std::wstring probe = directory + L"probe";
  HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  const bool wrote =
      file != INVALID_HANDLE_VALUE && WriteFile(file, "x", 1, &written, nullptr) && written == 1;
  if (file != INVALID_HANDLE_VALUE)
    CloseHandle(file);
  DeleteFileW(probe.c_str());
  return wrote;
}

// A start-up log of an earlier start, padded so that its last block has
// `room` bytes left.
std::string logWithRoom(std::string log, size_t room) {
  size_t padding = (2 * kBlock - room - log.size() % kBlock) % kBlock;
  if (padding < 2)
    padding += kBlock;
  return log + std::string(padding - 2, '.') + "\r\n";
}

// The worked example's starting point again in `dir`, whatever an earlier
// start left there. Files are written over in place rather than deleted:
// Wine reports a process ended while its Unix side may still hold the files
// it had mapped or open, and a file deleted then gives its blocks back only
// once that side is gone, which may be after the volume was filled for the
// next start. new.dll and res\b.png, which go, were only ever renamed by a
// launcher.
void restartWorkedExample(const e2e::ProgramDir& dir) {
  DeleteFileW((dir / L"new.dll").c_str());
  DeleteFileW((dir / L"res\\b.png").c_str());
  workedExample::stage(dir);
}

// Either the whole worked example is in place, or the previous files are back.
void expectOldOrNewVersions(const e2e::ProgramDir& dir) {
  using namespace workedExample;
  if (dir.readFile(L"app.dll") == kNewApp) {
    EXPECT_EQ(dir.readFile(L"new.dll"), kNewDll);
    EXPECT_EQ(dir.readFile(L"res\\a.png"), kNewPng);
    EXPECT_EQ(dir.readFile(L"res\\b.png"), kNewB);
  } else {
    EXPECT_EQ(dir.readFile(L"app.dll"), kOldApp);
    EXPECT_EQ(dir.readFile(L"res\\a.png"), kOldPng);
    EXPECT_FALSE(dir.exists(L"res\\b.png"));
  }
}

TEST(DelayedUpdateFullDisk, LogFillingUpDuringTheWalkEndsNothing) {
  const std::wstring volume = e2e::smallVolume();
  if (volume.empty())
    GTEST_SKIP() << "no small volume mounted (run through run_on_small_volume.sh)";
  // One installation for every start: its starter.exe and start module are
  // never deleted while the test fills the volume.
  const launcher::Installation app = installOn(volume, L"fulldisk");
  ASSERT_EQ(e2e::run(app.dir.starter()).exitCode, 0u);
  const std::string earlierLog = app.dir.readFile(L"log\\start.log");
  ASSERT_FALSE(earlierLog.empty());

  bool filledDuringTheWalk = false;
  // The set-up's opening entries take some 160 bytes; the walk logs ten lines
  // of 40 to 130 bytes, then "load dll" and "start" follow. Too little room
  // for the opening entries fails the set-up as ever.
  for (size_t room = 100; room <= 1000; room += 75) {
    SCOPED_TRACE("room for " + std::to_string(room) + " bytes in start.log");
    restartWorkedExample(app.dir);
    app.dir.writeFile(L"log\\start.log", logWithRoom(earlierLog, room));
    // The start module's record goes into a block it already has.
    app.dir.writeFile(L"start_module_calls.txt", "\n");
    VolumeFiller filler(volume + L"filler");
    ASSERT_FALSE(hasFreeBlock(volume));

    const e2e::RunResult full = e2e::run(app.dir.starter());
    ASSERT_FALSE(full.timedOut);
    EXPECT_EQ(full.exitCode, 0u);
    const bool setUp = full.dialogs.empty();
    if (setUp) {
      EXPECT_EQ(launcher::moduleCalls(app.dir).size(), 1u);
      EXPECT_FALSE(app.dir.exists(L"delayup"));
    } else {
      EXPECT_LT(room, 200u) << "busy box: " << e2e::wideToUtf8(full.dialogs[0].text);
      EXPECT_TRUE(launcher::moduleCalls(app.dir).empty());
    }
    expectOldOrNewVersions(app.dir);
    if (setUp && !launcher::contains(launcher::logTexts(app.dir), "update file b.png")) {
      EXPECT_EQ(app.dir.readFile(L"res\\b.png"), workedExample::kNewB);
      filledDuringTheWalk = true;
    }

    filler.free();
    const e2e::RunResult next = e2e::run(app.dir.starter());
    ASSERT_FALSE(next.timedOut);
    EXPECT_EQ(next.exitCode, 0u);
    EXPECT_TRUE(next.dialogs.empty());
    EXPECT_EQ(launcher::moduleCalls(app.dir).size(), setUp ? 2u : 1u);
    expectOldOrNewVersions(app.dir);
    EXPECT_FALSE(app.dir.exists(L"delayup"));
    EXPECT_TRUE(e2e::matchingNames(app.dir.path() + L"bk_*").empty());
  }
  EXPECT_TRUE(filledDuringTheWalk) << "the log never filled up during the walk";
}

}  // namespace
