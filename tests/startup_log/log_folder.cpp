/*
 * Collects the names matching log\* in a program directory into a sorted set, skipping "." and
 * "..".
 */
#include "log_folder.h"

#include "files.h"

std::set<std::wstring> logFolderNames(const e2e::ProgramDir& dir) {
  std::set<std::wstring> names;
  for (const std::wstring& name : e2e::matchingNames(dir / L"log\\*"))
    if (name != L"." && name != L"..")
      names.insert(name);
  return names;
}
