// The dump folder kept to the newest dumps, and the rights dumps get: what a
// dump's name is, which dumps a start deletes, and the descriptors built for
// the folder and the files.
#include "directory_link.h"
#include "dump_names.h"
#include "dump_pruning.h"
#include "dump_rights.h"
#include "files.h"
#include "program_dir.h"
#include "text.h"

#include <windows.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Each case is a name and the verdict expected of parseDumpName. The accepted ones are an
// eight-digit date, a hyphen, six digits, then optionally a hyphen and a number from 1 to 99 with
// no leading zero, then .dmp in either case. Zero, a leading zero, three digits, an empty or
// non-digit suffix, other separators, a short date, a letter O for a zero, extra text before or
// after, or a missing stamp are all refused.
TEST(DumpName, OnlyTheWritersNamesAreDumps) {
  const struct {
    const wchar_t* name;
    bool isDump;
    // The defaults let a refused case give only its name and false.
    const wchar_t* stamp = nullptr;
    int sameSecond = 0;
  } cases[] = {
      {L"20190307-090502.dmp", true, L"20190307-090502", 0},
      {L"20190307-090502-1.dmp", true, L"20190307-090502", 1},
      {L"20190307-090502-99.dmp", true, L"20190307-090502", 99},
      {L"20190307-090502-10.DMP", true, L"20190307-090502", 10},
      {L"20190307-090502-0.dmp", false},
      {L"20190307-090502-07.dmp", false},
      {L"20190307-090502-100.dmp", false},
      {L"20190307-090502-.dmp", false},
      {L"20190307-090502-x.dmp", false},
      {L"20190307-090502+1.dmp", false},
      {L"20190307_090502.dmp", false},
      {L"2019037-090502.dmp", false},
      {L"20190307-0905021.dmp", false},
      {L"2019O307-090502.dmp", false},
      {L"20190307-090502.dmp.txt", false},
      {L"20190307-090502.dm", false},
      {L"notes 20190307-090502.dmp", false},
      {L"report.dmp", false},
      {L".dmp", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(e2e::wideToUtf8(c.name));
    DumpName parsed;
    // ASSERT_EQ ends the whole test at the first wrong verdict, so stamp and sameSecond are only
    // compared for a name both sides accept as a dump.
    ASSERT_EQ(parseDumpName(c.name, parsed), c.isDump);
    if (c.isDump) {
      EXPECT_EQ(parsed.stamp, c.stamp);
      EXPECT_EQ(parsed.sameSecond, c.sameSecond);
    }
  }
}

// Thirty dumps, one second apart, listed in no order; the newest second has
// three dumps, whose numbers sort as numbers ("-10" after "-9").
std::vector<std::wstring> thirtyDumps() {
  // 27 names for seconds 30 to 56 of 23:59, then three for the next second, 30 dumps in all.
  std::vector<std::wstring> names;
  for (int second = 0; second < 27; ++second)
    names.push_back(L"20240131-2359" + std::to_wstring(30 + second) + L".dmp");
  names.push_back(L"20240201-000000-10.dmp");
  names.push_back(L"20240201-000000.dmp");
  names.push_back(L"20240201-000000-9.dmp");
  // Reversing the first fifteen puts seconds 44 down to 30 ahead of 45 to 56, so the function must
  // do its own ordering.
  std::reverse(names.begin(), names.begin() + 15);
  return names;
}

TEST(DumpName, TheOldestBeyondTheNewestTenAreChosenByTimeThenNumber) {
  std::vector<std::wstring> names = thirtyDumps();
  names.push_back(L"readme.txt");
  names.push_back(L"20240201-000001.dmp.part");
  // Keeping ten keeps the three dumps of 20240201-000000 and seconds 50 to 56, so seconds 30 to 49
  // come back; readme.txt and the .dmp.part name are not dumps and are never returned.
  std::vector<std::wstring> older = dumpsBeyondNewest(names, 10);
  // Sorted here because the test does not check the order of the returned list.
  std::sort(older.begin(), older.end());
  std::vector<std::wstring> expected;
  for (int second = 0; second < 20; ++second)
    expected.push_back(L"20240131-2359" + std::to_wstring(30 + second) + L".dmp");
  EXPECT_EQ(older, expected);

  // Of the newest second, the plain name is its first dump.
  const std::vector<std::wstring> newestSecond = {L"20240201-000000-10.dmp", L"20240201-000000.dmp",
                                                  L"20240201-000000-9.dmp"};
  // Within a second the order is plain, -9, -10, so keeping two keeps -9 and -10 and returns the
  // plain name; keeping one returns both -9 and the plain name.
  EXPECT_EQ(dumpsBeyondNewest(newestSecond, 2), std::vector<std::wstring>{L"20240201-000000.dmp"});
  EXPECT_EQ(dumpsBeyondNewest(newestSecond, 1),
            (std::vector<std::wstring>{L"20240201-000000-9.dmp", L"20240201-000000.dmp"}));
  // a.dmp does not parse, so there is a single dump and nothing lies beyond the newest one.
  EXPECT_TRUE(dumpsBeyondNewest({L"a.dmp", L"20240201-000000.dmp"}, 1).empty());
}

class DumpFolder : public ::testing::Test {
 protected:
  DumpFolder() : program(e2e::ProgramDir::withoutStarter(L"dumps")) {}
  e2e::ProgramDir program;
};

// The read-only 20200101-000001.dmp is the oldest of 31 dumps and is absent from the expected
// names, so the test expects it deleted despite the attribute. The folder of the same pattern
// stays.
TEST_F(DumpFolder, AStartKeepsTheNewestTenDumpsAndEverythingElse) {
  for (const std::wstring& name : thirtyDumps())
    program.writeFile(L"dmp\\" + name, e2e::wideToUtf8(name));
  program.writeFile(L"dmp\\readme.txt", "not a dump");
  program.writeFile(L"dmp\\20200101-000000.dmp.txt", "not a dump");
  // Named like old dumps, but a folder and a read-only file a user made.
  program.writeFile(L"dmp\\20200101-000000.dmp\\inside.txt", "a folder's file");
  program.writeFile(L"dmp\\20200101-000001.dmp", "an old read-only dump");
  const std::wstring readOnly = program / L"dmp\\20200101-000001.dmp";
  SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);

  pruneCrashDumps(program.path());

  std::vector<std::wstring> expected = {L"20200101-000000.dmp", L"20200101-000000.dmp.txt",
                                        L"readme.txt"};
  for (int second = 50; second < 57; ++second)
    expected.push_back(L"20240131-2359" + std::to_wstring(second) + L".dmp");
  for (const wchar_t* newest :
       {L"20240201-000000.dmp", L"20240201-000000-9.dmp", L"20240201-000000-10.dmp"})
    expected.push_back(newest);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(e2e::entryNamesIn(program / L"dmp"), expected);
  // The folder named like a dump is neither entered nor emptied.
  EXPECT_EQ(program.readFile(L"dmp\\20200101-000000.dmp\\inside.txt"), "a folder's file");
  // A kept dump still holds what was written to it.
  EXPECT_EQ(program.readFile(L"dmp\\20240201-000000-10.dmp"), "20240201-000000-10.dmp");
}

TEST_F(DumpFolder, TenDumpsOrNoFolderLeaveEverythingAsItIs) {
  // Without a dmp folder, pruning creates none.
  pruneCrashDumps(program.path());
  EXPECT_FALSE(program.exists(L"dmp"));
  for (int second = 0; second < 10; ++second)
    program.writeFile(L"dmp\\20240131-2359" + std::to_wstring(10 + second) + L".dmp", "dump");
  const auto before = e2e::treeOf(program.path());
  // Exactly ten dumps leave nothing beyond the newest ten, so the whole tree must compare equal.
  pruneCrashDumps(program.path());
  EXPECT_EQ(e2e::treeOf(program.path()), before);
  // No program folder: nothing in the current directory is looked at.
  pruneCrashDumps(L"");
}

TEST_F(DumpFolder, ADumpHeldOpenStaysAndTheOthersGo) {
  for (const std::wstring& name : thirtyDumps())
    program.writeFile(L"dmp\\" + name, e2e::wideToUtf8(name));
  const std::wstring held = program / L"dmp\\20240131-235930.dmp";
  // Sharing only reading, without FILE_SHARE_DELETE, makes deleting this oldest dump fail while
  // the handle is open.
  HANDLE handle =
      CreateFileW(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  pruneCrashDumps(program.path());
  CloseHandle(handle);
  // The ten newest plus the one that could not be deleted.
  EXPECT_EQ(e2e::entryNamesIn(program / L"dmp").size(), 11u);
  EXPECT_TRUE(program.exists(L"dmp\\20240131-235930.dmp"));
}

// The deletion is an elevated one: a dump folder that is a link leads
// elsewhere, and nothing there is deleted.
TEST_F(DumpFolder, ADumpFolderThatIsALinkIsNotFollowed) {
  const auto elsewhere = e2e::ProgramDir::withoutStarter(L"dumps-elsewhere");
  for (const std::wstring& name : thirtyDumps())
    elsewhere.writeFile(name, e2e::wideToUtf8(name));
  // Where the link cannot be made, the test is skipped, not failed.
  if (!makeDirectoryLink(program / L"dmp", elsewhere.path().substr(0, elsewhere.path().size() - 1)))
    GTEST_SKIP() << "no directory links on this platform";
  pruneCrashDumps(program.path());
  // All thirty dumps in the link's target are still there.
  EXPECT_EQ(e2e::entryNamesIn(elsewhere.path()).size(), 30u);
}

// --- rights ---------------------------------------------------------------------

std::vector<BYTE> wellKnownSid(WELL_KNOWN_SID_TYPE type) {
  // The buffer is sized for the largest SID; CreateWellKnownSid writes the real size back, and the
  // resize trims the vector so it compares byte for byte with SIDs copied out of ACEs.
  std::vector<BYTE> sid(SECURITY_MAX_SID_SIZE);
  DWORD size = static_cast<DWORD>(sid.size());
  EXPECT_TRUE(CreateWellKnownSid(type, nullptr, sid.data(), &size));
  sid.resize(size);
  return sid;
}

// sid stays empty and mask stays 0 for ACE types other than allowed and denied.
struct Entry {
  std::vector<BYTE> sid;
  BYTE type = 0;
  BYTE flags = 0;
  ACCESS_MASK mask = 0;
};

// The entries of a descriptor's DACL; `present` false when it has none.
std::vector<Entry> daclOf(PSECURITY_DESCRIPTOR descriptor, bool& present) {
  std::vector<Entry> entries;
  BOOL hasDacl = FALSE;
  BOOL defaulted = FALSE;
  PACL dacl = nullptr;
  // present is false when the call fails, when the descriptor has no DACL, or when its DACL
  // pointer is null.
  present = GetSecurityDescriptorDacl(descriptor, &hasDacl, &dacl, &defaulted) && hasDacl && dacl;
  if (!present)
    return entries;
  for (DWORD i = 0; i < dacl->AceCount; ++i) {
    ACE_HEADER* header = nullptr;
    // An unreadable ACE is left out, which the caller's count of entries then catches.
    if (!GetAce(dacl, i, reinterpret_cast<void**>(&header)))
      continue;
    Entry entry;
    entry.type = header->AceType;
    entry.flags = header->AceFlags;
    // Allowed and denied ACEs share one layout, a header, a mask, then the SID starting at
    // SidStart, so one cast reads both; GetLengthSid gives how many bytes to copy.
    if (header->AceType == ACCESS_ALLOWED_ACE_TYPE || header->AceType == ACCESS_DENIED_ACE_TYPE) {
      auto* ace = reinterpret_cast<ACCESS_ALLOWED_ACE*>(header);
      PSID sid = &ace->SidStart;
      entry.mask = ace->Mask;
      entry.sid.assign(static_cast<BYTE*>(sid), static_cast<BYTE*>(sid) + GetLengthSid(sid));
    }
    entries.push_back(entry);
  }
  return entries;
}

// The descriptor in the system's own notation, every part it may hold.
std::wstring writtenOut(PSECURITY_DESCRIPTOR descriptor) {
  wchar_t* text = nullptr;
  // The string is allocated by the system and freed with LocalFree; on failure the placeholder
  // text never equals an expected string.
  if (!ConvertSecurityDescriptorToStringSecurityDescriptorW(
          descriptor, SDDL_REVISION_1,
          OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION |
              SACL_SECURITY_INFORMATION,
          &text, nullptr))
    return L"(unreadable)";
  const std::wstring written(text);
  LocalFree(text);
  return written;
}

bool controlHas(PSECURITY_DESCRIPTOR descriptor, SECURITY_DESCRIPTOR_CONTROL bit) {
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  // Any set bit of `bit` makes the result true; a failed call gives false.
  return GetSecurityDescriptorControl(descriptor, &control, &revision) && (control & bit);
}

TEST(DumpRights, SystemAndAdministratorsOnlyNothingInherited) {
  const DumpRights rights = dumpRights();
  const std::vector<BYTE> system = wellKnownSid(WinLocalSystemSid);
  const std::vector<BYTE> administrators = wellKnownSid(WinBuiltinAdministratorsSid);
  const struct {
    const char* what;
    const SECURITY_ATTRIBUTES& attributes;
    BYTE inheritance;
    // In SDDL, D:P is a protected DACL, A an allow entry, FA full file access, SY the local
    // system, BA the built-in Administrators, and OICI inheritance by files and subfolders.
    const wchar_t* written;  // as the system writes it: no owner, group or SACL
  } cases[] = {
      {"folder", rights.folder, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE,
       L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)"},
      {"file", rights.file, 0, L"D:P(A;;FA;;;SY)(A;;FA;;;BA)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.attributes.nLength, sizeof(SECURITY_ATTRIBUTES));
    // Handles opened with these attributes are not inherited by child processes.
    EXPECT_FALSE(c.attributes.bInheritHandle);
    PSECURITY_DESCRIPTOR descriptor = c.attributes.lpSecurityDescriptor;
    ASSERT_NE(descriptor, nullptr);
    EXPECT_TRUE(IsValidSecurityDescriptor(descriptor));
    EXPECT_EQ(writtenOut(descriptor), c.written);
    // Nothing from the program folder's rights comes through.
    EXPECT_TRUE(controlHas(descriptor, SE_DACL_PROTECTED));
    bool present = false;
    const std::vector<Entry> entries = daclOf(descriptor, present);
    ASSERT_TRUE(present) << "no DACL would let everybody in";
    // Exactly two entries, SYSTEM first and Administrators second; any other user or group gets no
    // access.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].sid, system);
    EXPECT_EQ(entries[1].sid, administrators);
    for (const Entry& entry : entries) {
      EXPECT_EQ(entry.type, ACCESS_ALLOWED_ACE_TYPE);
      EXPECT_EQ(entry.mask, static_cast<ACCESS_MASK>(FILE_ALL_ACCESS));
      // The folder's entries pass to files and subfolders created in it; the file's carry no
      // inheritance flags.
      EXPECT_EQ(entry.flags, c.inheritance);
    }
  }
}

}  // namespace
