#pragma once

#include <string>

// Converts a narrow string in the ANSI code page to UTF-8. Returns the input
// unchanged when the system cannot convert it.
std::string ansiToUtf8(const std::string& ansi);

// The narrow text in the ANSI code page that the system makes of `text`, as
// it does for a program's command line; a character the code page cannot
// spell becomes its best fit or "?".
std::string utf16ToAnsi(const std::wstring& text);

// UTF-8 (what Poco takes) to UTF-16 (what the wide Win32 calls take), and back.
// Invalid sequences become U+FFFD rather than failing.
std::wstring utf8ToUtf16(const std::string& utf8);
std::string utf16ToUtf8(const std::wstring& utf16);
