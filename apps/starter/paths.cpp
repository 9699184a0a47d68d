#include "paths.h"

#include "encoding.h"

#include <Poco/Path.h>

std::string joinPath(const std::string& base, const std::string& name) {
  Poco::Path joined(base);
  joined.append(Poco::Path(name));
  return joined.toString();
}

std::wstring programNameOf(const std::wstring& commandLine) {
  // A program path cannot hold a quote, so Windows' runtime lets quotes
  // anywhere in the name toggle grouping and knows no escapes there. (Wine's
  // msvcrt reads \" in the name as a quote, a name no file can have.)
  std::wstring name;
  bool quoted = false;
  for (const wchar_t c : commandLine) {
    if (c == L'"') {
      quoted = !quoted;
      continue;
    }
    if (!quoted && (c == L' ' || c == L'\t'))
      break;
    name += c;
  }
  return name;
}

std::string programDirectory(const std::wstring& commandLine) {
  return Poco::Path(utf16ToUtf8(programNameOf(commandLine))).parent().toString();
}
