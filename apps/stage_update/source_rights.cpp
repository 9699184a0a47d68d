#include "source_rights.h"

#include "stage_failure.h"

#include <sddl.h>

#include <memory>
#include <vector>

namespace {

// Rights that change a file or a folder: its bytes, what the folder holds,
// the object itself gone or renamed, its rights, its owner.
constexpr ACCESS_MASK kChangingRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA |
                                        FILE_DELETE_CHILD | DELETE | WRITE_DAC | WRITE_OWNER |
                                        GENERIC_WRITE | GENERIC_ALL | MAXIMUM_ALLOWED;

bool isWellKnown(PSID sid, WELL_KNOWN_SID_TYPE type) {
  return IsWellKnownSid(sid, type) != FALSE;
}

bool isTrustedInstaller(PSID sid) {
  // NT SERVICE\TrustedInstaller: S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464.
  static const DWORD kSubAuthorities[] = {80,         956008885,  3418522649,
                                          1831038044, 1853292631, 2271478464};
  SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
  if (!IsValidSid(sid) || *GetSidSubAuthorityCount(sid) != 6 ||
      memcmp(GetSidIdentifierAuthority(sid), &nt, sizeof nt) != 0)
    return false;
  for (DWORD i = 0; i < 6; ++i) {
    if (*GetSidSubAuthority(sid, i) != kSubAuthorities[i])
      return false;
  }
  return true;
}

bool isTrusted(PSID sid, PSID trustedCaller) {
  return isWellKnown(sid, WinLocalSystemSid) || isWellKnown(sid, WinBuiltinAdministratorsSid) ||
         isTrustedInstaller(sid) || (trustedCaller && EqualSid(sid, trustedCaller));
}

std::wstring accountName(PSID sid) {
  wchar_t name[256] = {};
  wchar_t domain[256] = {};
  DWORD nameSize = 256;
  DWORD domainSize = 256;
  SID_NAME_USE use;
  std::wstring text;
  if (LookupAccountSidW(nullptr, sid, name, &nameSize, domain, &domainSize, &use))
    text = domain[0] ? std::wstring(domain) + L"\\" + name : std::wstring(name);
  wchar_t* sidText = nullptr;
  if (ConvertSidToStringSidW(sid, &sidText)) {
    text += text.empty() ? std::wstring(sidText) : L" (" + std::wstring(sidText) + L")";
    LocalFree(sidText);
  }
  return text.empty() ? L"an unknown account" : text;
}

// The account that runs this process counts as trusted where none of its
// processes runs with less than its full rights: without a split token
// (UAC off, a service account, an account that is no administrator), and
// under Wine, whose one Unix user owns every file. An administrator's
// elevated process does not trust its own account: the same account's
// unelevated processes could write what it may write.
bool callerAccountTrusted() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  if (ntdll && GetProcAddress(ntdll, "wine_get_version"))
    return true;
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
    return false;
  TOKEN_ELEVATION_TYPE type = TokenElevationTypeFull;
  DWORD size = 0;
  const BOOL known = GetTokenInformation(token, TokenElevationType, &type, sizeof type, &size);
  CloseHandle(token);
  return known && type != TokenElevationTypeFull;
}

// The caller's account when it counts as trusted, else empty.
std::shared_ptr<void> trustedCallerSid() {
  if (!callerAccountTrusted())
    return nullptr;
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
    return nullptr;
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::shared_ptr<void> buffer(operator new(size ? size : 1), [](void* p) { operator delete(p); });
  const BOOL read = GetTokenInformation(token, TokenUser, buffer.get(), size, &size);
  CloseHandle(token);
  if (!read)
    return nullptr;
  return std::shared_ptr<void>(buffer, static_cast<TOKEN_USER*>(buffer.get())->User.Sid);
}

}  // namespace

std::wstring whoElseMayChange(PSECURITY_DESCRIPTOR descriptor, PSID trustedCaller) {
  PSID owner = nullptr;
  BOOL defaulted = FALSE;
  if (!GetSecurityDescriptorOwner(descriptor, &owner, &defaulted) || !owner)
    return L"it has no owner";
  // An owner may always change the rights.
  if (!isTrusted(owner, trustedCaller))
    return L"its owner " + accountName(owner) + L" may change its rights";
  BOOL present = FALSE;
  PACL dacl = nullptr;
  if (!GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted))
    return L"its rights cannot be read";
  if (!present || !dacl)
    return L"it has no access list: everyone may change it";
  for (DWORD i = 0; i < dacl->AceCount; ++i) {
    ACE_HEADER* header = nullptr;
    if (!GetAce(dacl, i, reinterpret_cast<void**>(&header)))
      return L"its rights cannot be read";
    // Denials only take rights away; inherit-only entries apply to what is
    // created in a folder later, which is judged itself.
    if (header->AceType == ACCESS_DENIED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE))
      continue;
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE)
      return L"it has an access entry of a kind stage-update does not judge";
    const auto* allowed = reinterpret_cast<const ACCESS_ALLOWED_ACE*>(header);
    PSID sid = const_cast<DWORD*>(&allowed->SidStart);
    if ((allowed->Mask & kChangingRights) && !isTrusted(sid, trustedCaller))
      return accountName(sid) + L" may change it";
  }
  return std::wstring();
}

void requireProtectedSource(HANDLE handle, const std::wstring& path) {
  static const std::shared_ptr<void> caller = trustedCallerSid();
  constexpr SECURITY_INFORMATION kWanted = OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
  // Most descriptors fit: one call to the system, not one for the size first.
  std::vector<unsigned char> descriptor(1024);
  DWORD needed = 0;
  BOOL read = GetKernelObjectSecurity(handle, kWanted, descriptor.data(),
                                      static_cast<DWORD>(descriptor.size()), &needed);
  if (!read && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
    descriptor.resize(needed);
    read = GetKernelObjectSecurity(handle, kWanted, descriptor.data(), needed, &needed);
  }
  if (!read)
    failStage(StageOutcome::sourceUnreadable,
              L"cannot read the rights of " + path + L": " + systemMessage(GetLastError()));
  const std::wstring who = whoElseMayChange(descriptor.data(), caller.get());
  if (!who.empty())
    failStage(StageOutcome::sourceUnprotected,
              path + L" is not protected: " + who +
                  L". Only SYSTEM, Administrators and TrustedInstaller may change the source");
}
