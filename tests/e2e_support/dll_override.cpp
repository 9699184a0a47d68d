/*
 * Writes a Wine per-program DLL override value when constructed and deletes that value when
 * destroyed, leaving the key itself in place.
 */
#include "dll_override.h"

namespace e2e {

WineDllOverride::WineDllOverride(const std::wstring& program,
                                 const std::wstring& dll,
                                 const std::wstring& order)
    : dll_(dll) {
  // The key sits under HKEY_CURRENT_USER, so only this user's runs of that program see it.
  const std::wstring key = L"Software\\Wine\\AppDefaults\\" + program + L"\\DllOverrides";
  RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key_,
                  nullptr);
  RegSetValueExW(key_, dll.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(order.c_str()),
                 static_cast<DWORD>((order.size() + 1) * sizeof(wchar_t)));
}

WineDllOverride::~WineDllOverride() {
  RegDeleteValueW(key_, dll_.c_str());
  RegCloseKey(key_);
}

}  // namespace e2e
