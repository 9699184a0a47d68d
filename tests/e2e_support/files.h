// Reading and finding files by wide path, sharing whatever a running program
// may hold open.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace e2e {

// Bytes of a file, empty when it cannot be read.
std::string readFile(const std::wstring& path);
bool fileExists(const std::wstring& path);
bool isDirectory(const std::wstring& path);
// The folder part of a path, with its trailing backslash.
std::wstring folderOf(const std::wstring& path);
// Names of the entries that match a FindFirstFile pattern ("dir\\*.dmp").
std::vector<std::wstring> matchingNames(const std::wstring& pattern);
// Names of the entries of `folder` (with or without a trailing backslash),
// sorted, without "." and "..".
std::vector<std::wstring> entryNamesIn(const std::wstring& folder);

// Everything below `folder` (trailing backslash), by relative path: a file's
// content (a short text as it is, else its length and hash), "<dir>" for a
// directory, "<link>" for a link, which is not followed.
// Two equal trees mean nothing was created, moved or written there.
std::map<std::wstring, std::string> treeOf(const std::wstring& folder);

}  // namespace e2e
