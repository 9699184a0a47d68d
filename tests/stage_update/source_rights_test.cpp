// Who may change a source, judged on security descriptors built here: Wine
// keeps Unix mode bits only, so it cannot show most of these.
#include "source_rights.h"

#include <sddl.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// An account of this machine that is none of the trusted ones.
const wchar_t kUser[] = L"S-1-5-21-1-2-3-1001";
const wchar_t kCaller[] = L"S-1-5-21-1-2-3-1002";
const wchar_t kTrustedInstaller[] =
    L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";

std::shared_ptr<void> descriptorOf(const std::wstring& sddl) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  EXPECT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                                   &descriptor, nullptr))
      << GetLastError();
  return std::shared_ptr<void>(descriptor, &LocalFree);
}

std::shared_ptr<void> sidOf(const std::wstring& text) {
  PSID sid = nullptr;
  EXPECT_TRUE(ConvertStringSidToSidW(text.c_str(), &sid));
  return std::shared_ptr<void>(sid, &LocalFree);
}

struct Case {
  const char* what;
  std::wstring sddl;
  bool callerTrusted;  // the caller's own account counts as trusted
  bool accepted;
};

const std::wstring kAdminsOnly = L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";

TEST(SourceRights, OnlySystemAdministratorsAndTrustedInstallerMayChangeTheSource) {
  const Case cases[] = {
      {"owned by Administrators, only SYSTEM and Administrators", L"O:BA" + kAdminsOnly, false,
       true},
      {"owned by SYSTEM", L"O:SY" + kAdminsOnly, false, true},
      {"owned by TrustedInstaller, as system files are",
       L"O:" + std::wstring(kTrustedInstaller) + kAdminsOnly + L"(A;;FA;;;" + kTrustedInstaller +
           L")",
       false, true},
      {"everyone may read and run", L"O:BA" + kAdminsOnly + L"(A;OICI;0x1200a9;;;WD)", false, true},
      {"a denial for users", L"O:BA" + kAdminsOnly + L"(D;;FA;;;BU)", false, true},
      {"creator owner's full control, for what is created later",
       L"O:BA" + kAdminsOnly + L"(A;OICIIO;FA;;;CO)", false, true},
      {"everyone may write, as Wine shows a world-writable folder",
       L"O:BA" + kAdminsOnly + L"(A;OICI;0x1301ff;;;WD)", false, false},
      {"users may add files and folders, as a folder made in ProgramData inherits",
       L"O:BA" + kAdminsOnly + L"(A;CI;0x116;;;BU)", false, false},
      {"users may delete it", L"O:BA" + kAdminsOnly + L"(A;;SD;;;BU)", false, false},
      {"users may change its rights", L"O:BA" + kAdminsOnly + L"(A;;WD;;;BU)", false, false},
      {"users may take it over", L"O:BA" + kAdminsOnly + L"(A;;WO;;;BU)", false, false},
      {"an account may delete what is in the folder",
       L"O:BA" + kAdminsOnly + L"(A;;0x40;;;" + kUser + L")", false, false},
      {"an account may write through a generic right",
       L"O:BA" + kAdminsOnly + L"(A;;GW;;;" + kUser + L")", false, false},
      {"owned by an account, which may always change the rights",
       L"O:" + std::wstring(kUser) + kAdminsOnly, false, false},
      {"no access list: everyone has every right", L"O:BA", false, false},
      {"an empty access list", L"O:BAD:P", false, true},
      {"the caller's own account may write, not trusted",
       L"O:BA" + kAdminsOnly + L"(A;OICI;FA;;;" + kCaller + L")", false, false},
      {"the caller's own account may write, trusted",
       L"O:BA" + kAdminsOnly + L"(A;OICI;FA;;;" + kCaller + L")", true, true},
      {"owned by the caller, not trusted", L"O:" + std::wstring(kCaller) + kAdminsOnly, false,
       false},
      {"owned by the caller, trusted", L"O:" + std::wstring(kCaller) + kAdminsOnly, true, true},
      {"the caller trusted, another account may write",
       L"O:" + std::wstring(kCaller) + kAdminsOnly + L"(A;;FA;;;" + kUser + L")", true, false},
  };
  const std::shared_ptr<void> caller = sidOf(kCaller);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::shared_ptr<void> descriptor = descriptorOf(c.sddl);
    if (!descriptor)
      continue;
    const std::wstring who =
        whoElseMayChange(descriptor.get(), c.callerTrusted ? caller.get() : nullptr);
    EXPECT_EQ(who.empty(), c.accepted) << ::testing::PrintToString(who);
  }
}

}  // namespace
