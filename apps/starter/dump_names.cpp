#include "dump_names.h"

#include <algorithm>
#include <tuple>

namespace {

bool isDigit(wchar_t c) {
  return c >= L'0' && c <= L'9';
}

bool allDigits(const std::wstring& text, size_t from, size_t count) {
  return std::all_of(text.begin() + from, text.begin() + from + count, isDigit);
}

// ".dmp" in any letter case: the file system ignores it too.
bool endsWithDumpExtension(const std::wstring& name) {
  if (name.size() < 4)
    return false;
  std::wstring extension = name.substr(name.size() - 4);
  std::transform(extension.begin(), extension.end(), extension.begin(), [](wchar_t c) {
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
  });
  return extension == L".dmp";
}

}  // namespace

bool parseDumpName(const std::wstring& name, DumpName& dump) {
  constexpr size_t kStampLength = 15;  // YYYYMMDD-hhmmss
  if (!endsWithDumpExtension(name) || name.size() < kStampLength + 4)
    return false;
  if (!allDigits(name, 0, 8) || name[8] != L'-' || !allDigits(name, 9, 6))
    return false;
  const std::wstring rest = name.substr(kStampLength, name.size() - kStampLength - 4);
  int sameSecond = 0;
  if (!rest.empty()) {
    // "-1" to "-99", as the writer spells them: no sign, no leading zero.
    if (rest.size() < 2 || rest.size() > 3 || rest[0] != L'-' || rest[1] == L'0' ||
        !allDigits(rest, 1, rest.size() - 1))
      return false;
    sameSecond = std::stoi(rest.substr(1));
  }
  dump.stamp = name.substr(0, kStampLength);
  dump.sameSecond = sameSecond;
  return true;
}

std::vector<std::wstring> dumpsBeyondNewest(const std::vector<std::wstring>& names, size_t keep) {
  struct Dump {
    DumpName parsed;
    std::wstring name;
  };
  std::vector<Dump> dumps;
  for (const std::wstring& name : names) {
    Dump dump;
    if (parseDumpName(name, dump.parsed)) {
      dump.name = name;
      dumps.push_back(std::move(dump));
    }
  }
  // Newest first. The stamp's digits are fixed in width, so their text order
  // is their time order; the name breaks the tie of ".dmp" against ".DMP".
  std::sort(dumps.begin(), dumps.end(), [](const Dump& a, const Dump& b) {
    return std::tie(b.parsed.stamp, b.parsed.sameSecond, b.name) <
           std::tie(a.parsed.stamp, a.parsed.sameSecond, a.name);
  });
  std::vector<std::wstring> older;
  for (size_t i = keep; i < dumps.size(); ++i)
    older.push_back(dumps[i].name);
  return older;
}
