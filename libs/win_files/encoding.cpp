/*
 * Converts text between the ANSI code page, UTF-16 and UTF-8: the ANSI conversions use the Win32
 * converters, and the UTF-8 ones use Poco.
 */
#include "encoding.h"

#include <Poco/UnicodeConverter.h>

#include <windows.h>

#include <vector>

std::string ansiToUtf8(const std::string& ansi) {
  // Each Win32 conversion is called twice, once for the length and once to fill; with -1 the
  // length counts the terminating null, which the final string stops at.
  const int wideLength = MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, nullptr, 0);
  if (wideLength <= 0)
    return ansi;
  std::vector<wchar_t> wide(static_cast<size_t>(wideLength));
  if (MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, wide.data(), wideLength) == 0)
    return ansi;

  const int utf8Length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), -1, nullptr, 0, nullptr, nullptr);
  if (utf8Length <= 0)
    return ansi;
  std::vector<char> utf8(static_cast<size_t>(utf8Length));
  if (WideCharToMultiByte(CP_UTF8, 0, wide.data(), -1, utf8.data(), utf8Length, nullptr, nullptr) ==
      0)
    return ansi;
  return std::string(utf8.data());
}

std::string utf16ToAnsi(const std::wstring& text) {
  // An empty input returns at once, because the explicit length of zero would fail; with an
  // explicit length no terminator is counted or written.
  if (text.empty())
    return std::string();
  const int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  // A failed size query gives 0 and so an empty result.
  std::string ansi(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), &ansi[0], size,
                      nullptr, nullptr);
  return ansi;
}

std::wstring utf8ToUtf16(const std::string& utf8) {
  std::wstring utf16;
  Poco::UnicodeConverter::toUTF16(utf8, utf16);
  return utf16;
}

std::string utf16ToUtf8(const std::wstring& utf16) {
  std::string utf8;
  Poco::UnicodeConverter::toUTF8(utf16, utf8);
  return utf8;
}
