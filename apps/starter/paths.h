#pragma once

#include <string>

// Appends `name` to `base` as Poco paths do; a last file-name component of
// `base` becomes a directory first. "X:\App\" + "delayup" gives
// "X:\App\delayup"; an empty name gives the base with one trailing backslash.
std::string joinPath(const std::string& base, const std::string& name);

// The program name at the start of a command line, split off as the C
// runtime splits argv[0]: double quotes group blanks and are dropped, a blank
// or tab outside quotes ends it, and a backslash is an ordinary character.
std::wstring programNameOf(const std::wstring& commandLine);

// The directory part of the program name on the launcher's own UTF-16
// command line (GetCommandLineW), as UTF-8 with a trailing backslash; empty
// when the name has no directory part. Unlike the ANSI argv[0] it keeps
// folder names that the ANSI code page cannot spell.
std::string programDirectory(const std::wstring& commandLine);
