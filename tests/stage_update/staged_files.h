// Trees of small files written, compared and applied by the real launcher.
#pragma once

#include "launcher_scenario.h"

#include <string>
#include <utility>
#include <vector>

namespace staging {

// Relative path -> content.
using Files = std::vector<std::pair<std::wstring, std::string>>;

void writeFiles(const e2e::ProgramDir& dir, const Files& files);
void expectFiles(const e2e::ProgramDir& dir, const Files& files);
void expectMissing(const e2e::ProgramDir& dir, const std::vector<std::wstring>& relativePaths);

// No "delayup" and none of its side folders in the program folder.
void expectNoStagingLeft(const e2e::ProgramDir& dir);

// Starts the launcher as a user does and expects a plain start.
void startApplication(const launcher::Installation& app);

// A folder's path as the system names it, links followed (trailing backslash).
std::wstring finalFolderOf(const std::wstring& folder);

}  // namespace staging
