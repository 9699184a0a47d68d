/*
 * Helpers for launcher tests: preparing an installation, reading start.log and the start module's
 * call records, and building values to compare against. parseStartupLog splits the log into a
 * header, entries and malformed lines, and logTexts reduces that to entry texts. guardNameFor
 * derives a name from the program path by MD5. starterWithoutStartModuleName makes a copy of the
 * starter whose start-module string is empty.
 */
#include "launcher_scenario.h"

#include <wincrypt.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <sstream>

namespace launcher {

const char kGbkMissingModule[] = "\xc8\xb1\xc9\xd9\xc6\xf4\xb6\xaf\xc4\xa3\xbf\xe9\xb2\xce\xca\xfd";
const char kGbkMissingModuleBox[] =
    "\xc6\xf4\xb6\xaf\xca\xa7\xb0\xdc\xa3\xba\xc8\xb1\xc9\xd9\xc6\xf4\xb6\xaf\xc4\xa3\xbf\xe9"
    "\xb2\xce\xca\xfd";
const char kGbkLoadFailedBox[] = "\xbc\xd3\xd4\xd8\xc6\xf4\xb6\xaf\xc4\xa3\xbf\xe9\xb3\xf6\xb4\xed";
const char kGbkMainMissingBox[] =
    "\xbc\xd3\xd4\xd8\xd6\xf7\xba\xaf\xca\xfd"
    "main"
    "\xb3\xf6\xb4\xed";

Installation::Installation(const std::wstring& tag, const std::wstring& module) : dir(tag) {
  // An empty module leaves the installation without velotra.dll; otherwise the given test module
  // is copied under that name.
  if (!module.empty())
    dir.copyIn(e2e::testBinDir() + module, L"velotra.dll");
}

StartupLog parseStartupLog(const std::string& bytes) {
  static const std::regex entryShape(
      R"(^(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d) \[(Debug|Warning|Critical)\]\t(.*)$)");
  StartupLog log;
  std::vector<std::string> lines = e2e::splitCrLf(bytes);
  // Only logs of two bytes or more are checked for the final CR LF; a missing one is recorded as a
  // marker line in malformed.
  if (!bytes.empty() && bytes.size() >= 2 && bytes.compare(bytes.size() - 2, 2, "\r\n") != 0)
    log.malformed.push_back("<no CRLF at the end>");
  bool foldEmptyLine = false;
  for (const std::string& line : lines) {
    std::smatch match;
    if (log.entries.empty() && log.header.empty() &&
        line.rfind("# Log file created/rotated ", 0) == 0) {
      log.header = line;
    } else if (std::regex_match(line, match, entryShape)) {
      // The level is kept as its first letter, D, W or C.
      log.entries.push_back({{match[2].str()[0], match[3]}, match[1]});
      foldEmptyLine = match[3].length() == 0;
    } else if (line.empty() && foldEmptyLine) {
      log.entries.back().text = "\n";
      foldEmptyLine = false;
    } else {
      log.malformed.push_back(line);
    }
  }
  return log;
}

std::vector<std::string> entryTexts(const StartupLog& log) {
  std::vector<std::string> texts;
  for (const LogEntry& entry : log.entries)
    texts.push_back(entry.text);
  return texts;
}

std::vector<std::string> logTexts(const e2e::ProgramDir& dir) {
  return entryTexts(parseStartupLog(dir.readFile(L"log\\start.log")));
}

bool contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string localTimestamp() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  char text[32];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", now.wYear, now.wMonth, now.wDay,
                now.wHour, now.wMinute, now.wSecond);
  return text;
}

std::wstring ansiText(const std::string& gbk) {
  // The length includes the terminator, which the resize drops; an empty input gives length 1 and
  // an empty result.
  const int length = MultiByteToWideChar(CP_ACP, 0, gbk.c_str(), -1, nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, gbk.c_str(), -1, &wide[0], length);
  wide.resize(wide.size() - 1);
  return wide;
}

bool chineseCodePage() {
  return GetACP() == 936;
}

void expectAnsiBox(const e2e::Dialog& dialog, const char* gbk, const wchar_t* chinese) {
  EXPECT_EQ(dialog.text, ansiText(gbk));
  // The bytes are always checked through the current ANSI code page, and the wide text is checked
  // too only under code page 936.
  if (chineseCodePage()) {
    EXPECT_EQ(dialog.text, chinese);
  }
  // The caption must differ from that literal, and the box must offer a single button.
  EXPECT_NE(dialog.caption, L"提示");
  EXPECT_EQ(dialog.buttons.size(), 1u);
}

std::wstring guardNameFor(const std::string& programPath) {
  std::string text = programPath + "_update";
  // Backslashes become underscores and only ASCII capitals are lowered: C:\Prog\starter.exe gives
  // c:_prog_starter.exe_update.
  for (char& c : text) {
    if (c == '\\')
      c = '_';
    else if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  // The bytes are read as ANSI text and hashed as UTF-8, so non-ASCII path bytes hash by their
  // code-page meaning.
  const std::string utf8 = e2e::wideToUtf8(ansiText(text));

  HCRYPTPROV provider = 0;
  HCRYPTHASH hash = 0;
  BYTE digest[16] = {};
  DWORD size = sizeof digest;
  if (!CryptAcquireContextW(&provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT) ||
      !CryptCreateHash(provider, CALG_MD5, 0, 0, &hash) ||
      !CryptHashData(hash, reinterpret_cast<const BYTE*>(utf8.data()),
                     static_cast<DWORD>(utf8.size()), 0) ||
      !CryptGetHashParam(hash, HP_HASHVAL, digest, &size, 0)) {
    // A failure marks the test failed; the handles are still released below and a hex string is
    // still returned.
    ADD_FAILURE() << "CryptoAPI MD5 failed: " << GetLastError();
  }
  if (hash)
    CryptDestroyHash(hash);
  if (provider)
    CryptReleaseContext(provider, 0);
  std::wstring hex;
  // Each byte becomes two lowercase hex digits, giving a 32-character name.
  for (BYTE b : digest) {
    wchar_t pair[3];
    swprintf(pair, 3, L"%02x", b);
    hex += pair;
  }
  return hex;
}

std::wstring starterWithoutStartModuleName(const e2e::ProgramDir& dir, const std::wstring& name) {
  const std::wstring stripped = dir / name;
  EXPECT_TRUE(CopyFileW(dir.starter().c_str(), stripped.c_str(), FALSE));
  // Strings 10000..10015 form block 626 of the string table; empty it in
  // every language (16 zero-length strings).
  const LPCWSTR stringTable = MAKEINTRESOURCEW(6);
  const LPCWSTR block = MAKEINTRESOURCEW(10000 / 16 + 1);
  // Every language the block is stored in is collected, so that each one is replaced below.
  std::vector<WORD> languages;
  HMODULE image = LoadLibraryExW(stripped.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  EXPECT_NE(image, nullptr);
  EnumResourceLanguagesW(
      image, stringTable, block,
      [](HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR found) -> BOOL {
        reinterpret_cast<std::vector<WORD>*>(found)->push_back(language);
        return TRUE;
      },
      reinterpret_cast<LONG_PTR>(&languages));
  FreeLibrary(image);
  EXPECT_FALSE(languages.empty());
  HANDLE update = BeginUpdateResourceW(stripped.c_str(), FALSE);
  EXPECT_NE(update, nullptr);
  for (WORD language : languages) {
    // UpdateResourceW only queues each replacement; EndUpdateResourceW writes them all into the
    // copy.
    static char emptyBlock[32] = {};
    EXPECT_TRUE(
        UpdateResourceW(update, stringTable, block, language, emptyBlock, sizeof emptyBlock));
  }
  EXPECT_TRUE(EndUpdateResourceW(update, FALSE));
  image = LoadLibraryExW(stripped.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  char moduleName[100] = {};
  EXPECT_EQ(LoadStringA(image, 10000, moduleName, 100), 0) << moduleName;
  FreeLibrary(image);
  return stripped;
}

std::vector<ModuleCall> moduleCalls(const e2e::ProgramDir& dir) {
  std::vector<ModuleCall> calls;
  std::istringstream records(dir.readFile(L"start_module_calls.txt"));
  std::string line;
  while (std::getline(records, line)) {
    // Each "call" line opens a new record. Lines before the first one are skipped, and the argv,
    // log_closed, guard and backup_dirs lines fill the newest record.
    if (line == "call")
      calls.emplace_back();
    else if (calls.empty())
      continue;
    else if (line.rfind("argv[", 0) == 0)
      calls.back().argv.push_back(line.substr(line.find("]=") + 2));
    else if (line.rfind("log_closed=", 0) == 0)
      calls.back().logClosed = line == "log_closed=1";
    else if (line.rfind("guard=", 0) == 0)
      calls.back().guard = line.substr(6);
    else if (line.rfind("backup_dirs=", 0) == 0)
      calls.back().backupDirs = std::stoi(line.substr(12));
  }
  return calls;
}

}  // namespace launcher
