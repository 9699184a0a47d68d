#pragma once

#include <string>

// Converts a narrow string in the ANSI code page to UTF-8. Returns the input
// unchanged when the system cannot convert it.
std::string ansiToUtf8(const std::string& ansi);

// UTF-8 (what Poco takes) to UTF-16 (what the wide Win32 calls take), and back.
// Invalid sequences become U+FFFD rather than failing.
std::wstring utf8ToUtf16(const std::string& utf8);
std::string utf16ToUtf8(const std::wstring& utf16);
