#pragma once

#include <string>

// Appends `name` to `base` as Poco paths do; a last file-name component of
// `base` becomes a directory first. "X:\App\" + "delayup" gives
// "X:\App\delayup"; an empty name gives the base with one trailing backslash.
std::string joinPath(const std::string& base, const std::string& name);

// Whether `path` begins with `prefix`, letter for letter.
bool startsWith(const std::wstring& path, const std::wstring& prefix);

// Whether anything (a file, a folder, a link) stands at `path`.
bool pathExists(const std::wstring& path);
