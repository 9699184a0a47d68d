// Who may change the files that stage-update copies. The launcher runs them
// elevated at its next start, so they may come only from a source that no
// one but SYSTEM, the Administrators and TrustedInstaller can write, delete,
// or change the rights or owner of.
#pragma once

#include <windows.h>

#include <string>

// Who else than the trusted accounts may change what `descriptor` guards,
// for people ("Everyone may write or delete it"); empty when nobody may.
// `trustedCaller`, when not null, is one more account counted as trusted.
// An access control entry this cannot judge counts against the descriptor.
std::wstring whoElseMayChange(PSECURITY_DESCRIPTOR descriptor, PSID trustedCaller);

// Refuses (sourceUnprotected) the file or folder open in `handle` (with
// READ_CONTROL) when others may change it; `path` is for the message.
void requireProtectedSource(HANDLE handle, const std::wstring& path);
