// The start-up log's purge by count ("purgeCount" 2), Poco's own code run in
// this process: an archive still being compressed in the background (the
// plain archive and its growing ".gz" are one archive, and neither is
// purged), and files that vanish between the folder listing and the purge's
// use of them.
#include "e2e_support.h"
#include "log_folder.h"

#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/PurgeStrategy.h>
#include <Poco/Timestamp.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

struct ArchiveFile {
  std::wstring name;
  int ageMinutes;  // last modified this long ago
};

constexpr int kDay = 24 * 60;

// The log folder of a fresh directory with start.log and `archives`.
void writeLogFolder(const e2e::ProgramDir& dir, const std::vector<ArchiveFile>& archives) {
  dir.makeDir(L"log");
  dir.writeFile(L"log\\start.log", "current\r\n");
  for (const ArchiveFile& file : archives) {
    dir.writeFile(L"log\\" + file.name, "archive");
    Poco::File(dir.utf8Path(L"log\\" + file.name))
        .setLastModified(Poco::Timestamp() - Poco::Timestamp::TimeDiff(file.ageMinutes) * 60 *
                                                 Poco::Timestamp::resolution());
  }
}

// The file channel swallows what the purge throws: a throw is a purge that
// stopped half-way.
void purgeStartupLog(const e2e::ProgramDir& dir) {
  try {
    Poco::PurgeByCountStrategy(2).purge(dir.utf8Path(L"log\\start.log"));
  } catch (const Poco::Exception& e) {
    ADD_FAILURE() << "the purge stopped: " << e.displayText();
  }
}

TEST(LogArchivePurge, KeepsTwoArchivesCountingOneBeingCompressedOnce) {
  struct PurgeCase {
    const char* what;
    std::vector<ArchiveFile> before;
    std::set<std::wstring> after;
  };
  const std::vector<PurgeCase> cases = {
      {"an archive being compressed: plain file and partial .gz",
       {{L"start.log.0", 1},
        {L"start.log.0.gz", 0},
        {L"start.log.1.gz", kDay},
        {L"start.log.2.gz", 2 * kDay}},
       {L"start.log", L"start.log.0", L"start.log.0.gz", L"start.log.1.gz"}},
      {"an archive waiting for the compressor",
       {{L"start.log.0", 1}, {L"start.log.1.gz", kDay}, {L"start.log.2.gz", 2 * kDay}},
       {L"start.log", L"start.log.0", L"start.log.1.gz"}},
      {"all archives compressed",
       {{L"start.log.0.gz", 0}, {L"start.log.1.gz", kDay}, {L"start.log.2.gz", 2 * kDay}},
       {L"start.log", L"start.log.0.gz", L"start.log.1.gz"}},
  };
  for (const PurgeCase& c : cases) {
    SCOPED_TRACE(c.what);
    const e2e::ProgramDir dir = e2e::ProgramDir::withoutStarter(L"purge");
    writeLogFolder(dir, c.before);

    purgeStartupLog(dir);

    EXPECT_EQ(logFolderNames(dir), c.after);
  }
}

// Poco is linked into this program, so the purge's calls to the system go
// through this program's import table. Replacing two entries there lets a
// test change the folder at the one moment that matters, after the listing
// and just before the purge first looks at a given file, which no timing
// could arrange reliably.
enum class Look {
  ModificationTime,  // GetFileAttributesExW, which File::getLastModified calls
  Removal,           // GetFileAttributesW, which File::remove calls before deleting
};

// Points this program's imports of `function` at `replacement`; returns what
// they pointed at, or null when the program does not import it.
void* replaceImport(const char* function, void* replacement) {
  auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  void* original = nullptr;
  for (auto* module = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
       module->Name != 0; ++module) {
    const auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(
        base + (module->OriginalFirstThunk ? module->OriginalFirstThunk : module->FirstThunk));
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->FirstThunk);
    for (; names->u1.AddressOfData != 0; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
        continue;
      const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0)
        continue;
      DWORD protection;
      VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &protection);
      if (!original)
        original = reinterpret_cast<void*>(slots->u1.Function);
      slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
      VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, protection, &protection);
    }
  }
  return original;
}

struct PendingChange {
  Look look;
  std::wstring fileName;
  std::function<void()> change;
};
PendingChange* pendingChange = nullptr;
decltype(&GetFileAttributesExW) systemGetFileAttributesExW = nullptr;
decltype(&GetFileAttributesW) systemGetFileAttributesW = nullptr;

void changeBeforeLookingAt(Look look, const wchar_t* path) {
  if (!pendingChange || pendingChange->look != look)
    return;
  const std::wstring full = path;
  const std::wstring suffix = L"\\" + pendingChange->fileName;
  if (full.size() < suffix.size() || full.compare(full.size() - suffix.size(), suffix.size(), suffix) != 0)
    return;
  PendingChange* once = pendingChange;
  pendingChange = nullptr;
  once->change();
}

BOOL WINAPI getFileAttributesExBeforeChange(LPCWSTR path, GET_FILEEX_INFO_LEVELS level, LPVOID info) {
  changeBeforeLookingAt(Look::ModificationTime, path);
  return systemGetFileAttributesExW(path, level, info);
}

DWORD WINAPI getFileAttributesBeforeChange(LPCWSTR path) {
  changeBeforeLookingAt(Look::Removal, path);
  return systemGetFileAttributesW(path);
}

// While it lives, `change` runs once, just before the first `look` at the
// file named `fileName`.
class ChangeBeforeFirstLook {
 public:
  ChangeBeforeFirstLook(Look look, std::wstring fileName, std::function<void()> change)
      : pending_{look, std::move(fileName), std::move(change)} {
    systemGetFileAttributesExW = reinterpret_cast<decltype(&GetFileAttributesExW)>(replaceImport(
        "GetFileAttributesExW", reinterpret_cast<void*>(&getFileAttributesExBeforeChange)));
    systemGetFileAttributesW = reinterpret_cast<decltype(&GetFileAttributesW)>(replaceImport(
        "GetFileAttributesW", reinterpret_cast<void*>(&getFileAttributesBeforeChange)));
    pendingChange = &pending_;
  }
  ~ChangeBeforeFirstLook() {
    pendingChange = nullptr;
    replaceImport("GetFileAttributesExW", reinterpret_cast<void*>(systemGetFileAttributesExW));
    replaceImport("GetFileAttributesW", reinterpret_cast<void*>(systemGetFileAttributesW));
  }
  ChangeBeforeFirstLook(const ChangeBeforeFirstLook&) = delete;
  ChangeBeforeFirstLook& operator=(const ChangeBeforeFirstLook&) = delete;

  bool hooked() const { return systemGetFileAttributesExW && systemGetFileAttributesW; }
  bool happened() const { return pendingChange != &pending_; }

 private:
  PendingChange pending_;
};

// A file that vanishes after the listing is not counted, and the purge goes
// on with the rest: the newest two archives stay, whatever moment it vanished.
TEST(LogArchivePurge, GoesOnPastAFileThatVanishedAfterTheListing) {
  enum class Change { CompressionFinishes, OtherProcessDeletes };
  struct VanishCase {
    const char* what;
    std::vector<ArchiveFile> before;
    Look look;
    std::wstring file;
    Change change;
    std::set<std::wstring> after;
  };
  const std::vector<ArchiveFile> fourCompressed = {{L"start.log.0.gz", 0},
                                                   {L"start.log.1.gz", kDay},
                                                   {L"start.log.2.gz", 2 * kDay},
                                                   {L"start.log.3.gz", 3 * kDay}};
  const std::vector<VanishCase> cases = {
      // What the daily rotation met: the archive of this rotation was still
      // plain when listed and compressed when its time was asked for.
      {"the compressor finishes the newest archive",
       {{L"start.log.0", 1}, {L"start.log.1.gz", kDay}, {L"start.log.2.gz", 2 * kDay}},
       Look::ModificationTime,
       L"start.log.0",
       Change::CompressionFinishes,
       {L"start.log", L"start.log.0.gz", L"start.log.1.gz"}},
      {"another process purges an archive before its time is read",
       fourCompressed,
       Look::ModificationTime,
       L"start.log.1.gz",
       Change::OtherProcessDeletes,
       {L"start.log", L"start.log.0.gz", L"start.log.2.gz"}},
      {"the oldest archive vanishes just before its removal",
       fourCompressed,
       Look::Removal,
       L"start.log.3.gz",
       Change::OtherProcessDeletes,
       {L"start.log", L"start.log.0.gz", L"start.log.1.gz"}},
  };
  for (const VanishCase& c : cases) {
    SCOPED_TRACE(c.what);
    const e2e::ProgramDir dir = e2e::ProgramDir::withoutStarter(L"vanish");
    writeLogFolder(dir, c.before);
    const std::wstring path = dir / (L"log\\" + c.file);

    {
      ChangeBeforeFirstLook vanish(c.look, c.file, [&] {
        if (c.change == Change::CompressionFinishes)
          dir.writeFile(L"log\\" + c.file + L".gz", "compressed");
        ASSERT_TRUE(DeleteFileW(path.c_str()));
      });
      ASSERT_TRUE(vanish.hooked()) << "this program does not import the file attribute calls";

      purgeStartupLog(dir);

      ASSERT_TRUE(vanish.happened()) << "the purge never looked at " << e2e::wideToUtf8(c.file);
    }
    EXPECT_EQ(logFolderNames(dir), c.after);
  }
}

}  // namespace
