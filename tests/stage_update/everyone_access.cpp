#include "everyone_access.h"

#include <windows.h>

#include <aclapi.h>

bool letEveryoneChange(const std::wstring& path) {
  PACL current = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                            nullptr, &current, nullptr, &descriptor) != ERROR_SUCCESS)
    return false;
  EXPLICIT_ACCESSW everyone = {};
  everyone.grfAccessPermissions = GENERIC_ALL;
  everyone.grfAccessMode = GRANT_ACCESS;
  everyone.grfInheritance = NO_INHERITANCE;
  BuildTrusteeWithNameW(&everyone.Trustee, const_cast<wchar_t*>(L"EVERYONE"));
  PACL changed = nullptr;
  const bool done = SetEntriesInAclW(1, &everyone, current, &changed) == ERROR_SUCCESS &&
                    SetNamedSecurityInfoW(const_cast<wchar_t*>(path.c_str()), SE_FILE_OBJECT,
                                          DACL_SECURITY_INFORMATION, nullptr, nullptr, changed,
                                          nullptr) == ERROR_SUCCESS;
  LocalFree(changed);
  LocalFree(descriptor);
  return done;
}
