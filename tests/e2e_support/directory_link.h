// Makes `link` a directory link to `target` (both absolute): a
// junction where the platform supports them, else, under Wine, a Unix
// symbolic link, which Wine shows as a directory reparse point. Returns
// false when neither works.
#pragma once

#include <string>

bool makeDirectoryLink(const std::wstring& link, const std::wstring& target);

// Makes `link` a symbolic link to the file `target` (both absolute): under
// Wine a Unix symbolic link, which Wine shows as the file it leads to, else a
// Windows one. Returns false when that fails.
bool makeFileLink(const std::wstring& link, const std::wstring& target);

// Moves the folder `path` aside (to "<path>.moved") and puts a directory link
// to `target` in its place. False when either fails.
bool swapForDirectoryLink(const std::wstring& path, const std::wstring& target);
