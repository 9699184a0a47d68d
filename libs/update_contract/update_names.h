// The names the launcher and an updater both use in the program folder.
#pragma once

#include <string>

// The staging an updater fills and the launcher applies at its next start.
constexpr wchar_t kUpdateDirName[] = L"delayup";

// The side folders a staging uses next to "delayup"; the launcher never
// treats them as a staging. The new staging while it is built:
constexpr wchar_t kStagingSideFolder[] = L"delayup.staging";
// The earlier staging while it is swapped out:
constexpr wchar_t kReplacedSideFolder[] = L"delayup.replaced";

// The launcher's start-up log. A launcher holds it, shared with nobody, while
// it applies a staging, so an updater holding it keeps launchers out.
constexpr wchar_t kLauncherLogFolder[] = L"log";
constexpr wchar_t kLauncherLogFile[] = L"start.log";

// "log\start.log": the launcher's log relative to the program folder.
std::wstring launcherLogPath();
