#include "paths.h"

#include <gtest/gtest.h>

namespace {

struct JoinCase {
  const char* base;
  const char* name;
  const char* expected;
};

TEST(JoinPath, AppendsNameAsPocoPaths) {
  const JoinCase cases[] = {
      {"X:\\App\\", "delayup", "X:\\App\\delayup"},
      {"X:\\App\\delayup", "res", "X:\\App\\delayup\\res"},
      {"X:\\App\\", "", "X:\\App\\"},
      {"X:\\App", "", "X:\\App\\"},
      {"X:\\App\\", "log", "X:\\App\\log"},
      {"", "log", "log"},
      {"", "delayup", "delayup"},
      {"X:\\App\\app.dll", "x", "X:\\App\\app.dll\\x"},  // file-name component becomes a directory
      {"X:\\App\\", "bk_1565000000", "X:\\App\\bk_1565000000"},
      {"rel\\dir\\", "a.png", "rel\\dir\\a.png"},
      {"X:/App/", "delayup", "X:\\App\\delayup"},
  };
  for (const JoinCase& c : cases)
    EXPECT_EQ(joinPath(c.base, c.name), c.expected) << c.base << " + " << c.name;
}

struct CommandLineCase {
  const wchar_t* commandLine;
  const wchar_t* expected;
};

// The rules of the C runtime's argv[0]: whatever lies outside quotes up to
// the first blank or tab, quotes dropped, backslashes kept as they are.
TEST(ProgramNameOf, SplitsTheProgramNameAsTheRuntimeSplitsArgv0) {
  const CommandLineCase cases[] = {
      {L"\"C:\\Program Files\\App\\starter.exe\" --type=renderer \"a b\"",
       L"C:\\Program Files\\App\\starter.exe"},
      {L"C:\\App\\starter.exe /SDother.dll", L"C:\\App\\starter.exe"},
      {L"C:\\App\\starter.exe\t/SDother.dll", L"C:\\App\\starter.exe"},
      {L"\"C:\\a b\\starter.exe\"\tx", L"C:\\a b\\starter.exe"},
      {L"C:\\App\\starter.exe", L"C:\\App\\starter.exe"},
      {L"\"C:\\a b\\starter.exe\" ", L"C:\\a b\\starter.exe"},
      {L"starter.exe", L"starter.exe"},
      {L"sub dir\\starter.exe", L"sub"},  // unquoted: the blank ends it
      {L"..\\app\\starter.exe x", L"..\\app\\starter.exe"},
      {L"\\\\server\\share\\starter.exe x", L"\\\\server\\share\\starter.exe"},
      {L"C:/App/starter.exe", L"C:/App/starter.exe"},
      {L"", L""},
      {L"\"\" x", L""},
      {L" starter.exe x", L""},  // a leading blank gives an empty name
      {L"\tstarter.exe", L""},
      // Quotes anywhere in the name group and are dropped; the name ends only
      // at a blank outside them.
      {L"\"C:\\a b\\starter\".exe x", L"C:\\a b\\starter.exe"},
      {L"C:\\a\"b c\"\\starter.exe x", L"C:\\ab c\\starter.exe"},
      {L"\"C:\\a b\\starter.exe\"x y", L"C:\\a b\\starter.exex"},
      {L"\"\"C:\\App\\starter.exe x", L"C:\\App\\starter.exe"},
      {L"\"C:\\a b\\starter.exe", L"C:\\a b\\starter.exe"},  // never closed
      // A backslash escapes nothing in the name, a trailing one included.
      {L"C:\\App\\ x", L"C:\\App\\"},
      {L"\"C:\\a b\\\" x", L"C:\\a b\\"},
      {L"\"C:\\a b\\\"\\starter.exe x", L"C:\\a b\\\\starter.exe"},
      {L"C:\\App\\\\starter.exe x", L"C:\\App\\\\starter.exe"},
      // Other control characters and wide blanks do not end it.
      {L"C:\\App\\st\varter.exe x", L"C:\\App\\st\varter.exe"},
      {L"C:\\\x3000\\starter.exe x", L"C:\\\x3000\\starter.exe"},
      // Characters no ANSI code page may hold pass unchanged.
      {L"\"C:\\\U0001F600 \xd55c\xae00 \x4e2d\x6587\\starter.exe\" x",
       L"C:\\\U0001F600 \xd55c\xae00 \x4e2d\x6587\\starter.exe"},
  };
  for (const CommandLineCase& c : cases) {
    EXPECT_EQ(programNameOf(c.commandLine), c.expected)
        << ::testing::PrintToString(std::wstring(c.commandLine));
  }
}

struct DirectoryCase {
  const wchar_t* commandLine;
  const char* expected;
};

TEST(ProgramDirectory, IsTheDirectoryOfTheProgramNameInUtf8WithTrailingBackslash) {
  const DirectoryCase cases[] = {
      {L"X:\\App\\starter.exe", "X:\\App\\"},
      {L"\"X:\\App\\starter.exe\" --type=renderer", "X:\\App\\"},
      {L"X:/App/starter.exe", "X:\\App\\"},
      {L"\"C:\\Program Files\\App\\starter.exe\" x", "C:\\Program Files\\App\\"},
      {L"starter.exe", ""},
      {L"starter.exe /SDother.dll", ""},
      // No name at all (a command line that starts with a blank): Poco makes
      // the parent of an empty path "..", as for an empty argv[0].
      {L"", "..\\"},
      {L" starter.exe", "..\\"},
      {L"sub\\starter.exe", "sub\\"},
      {L".\\starter.exe", ""},  // Poco drops "." components
      {L"..\\app\\starter.exe", "..\\app\\"},
      {L"\\\\server\\share\\app\\starter.exe", "\\\\server\\share\\app\\"},
      {L"\"C:\\a b\\\"\\starter.exe", "C:\\a b\\"},
      {L"\"C:\\\U0001F600\\starter.exe\"", "C:\\\xf0\x9f\x98\x80\\"},
      {L"C:\\\xd55c\xae00\\\x4e2d\x6587\\starter.exe",
       "C:\\\xed\x95\x9c\xea\xb8\x80\\\xe4\xb8\xad\xe6\x96\x87\\"},
  };
  for (const DirectoryCase& c : cases) {
    EXPECT_EQ(programDirectory(c.commandLine), c.expected)
        << ::testing::PrintToString(std::wstring(c.commandLine));
  }
}

}  // namespace
