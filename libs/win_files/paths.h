#pragma once

#include <string>

// Appends `name` to `base` as Poco paths do; a last file-name component of
// `base` becomes a directory first. "X:\App\" + "delayup" gives
// "X:\App\delayup"; an empty name gives the base with one trailing backslash.
std::string joinPath(const std::string& base, const std::string& name);
