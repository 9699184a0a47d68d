// Names as the file system compares them: letter case aside.
#pragma once

#include <string>

// `text` with its letters in one case, as the file system compares names.
std::wstring foldedName(const std::wstring& text);

// Whether the file system takes the two names, or paths, for the same.
bool sameFileName(const std::wstring& a, const std::wstring& b);
