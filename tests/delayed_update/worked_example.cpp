/*
 * Holds the worked example's data and checks. stage writes the old program files and the staged
 * delayup tree into a ProgramDir. The expect functions check the two possible outcomes afterwards.
 * The line builders give the log each outcome must produce, both starting from one shared prefix.
 * A test calls stage, runs the update, then compares files and log, passing the restored log
 * through withRestoresSorted first.
 */
#include "worked_example.h"

#include "files.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace workedExample {

// Lengths are given because the contents hold NUL bytes, where a C string would stop: "old app" is
// 7 bytes, CR LF makes 9, and NUL and 0x01 make 11.
const std::string kOldApp("old app\r\n\0\x01", 11);
const std::string kOldPng("old png\0\xff", 9);
const std::string kNewApp("new app\0\x7f", 9);
const std::string kNewDll("new dll");
const std::string kNewPng("new png\r\n\0", 10);
const std::string kNewB("new b");

namespace {

// Both kinds of leftover are checked: the delayup staging folder and any backup folder matching
// bk_* in the program directory.
void expectNoUpdateLeft(const e2e::ProgramDir& dir) {
  EXPECT_FALSE(dir.exists(L"delayup"));
  EXPECT_TRUE(e2e::matchingNames(dir.path() + L"bk_*").empty());
}

// The lines up to and with the backup of res\a.png.
std::vector<LogLine> linesToThePng(const std::string& program, const std::string& backup) {
  return {
      debug("begin update files"),
      debug("delayup " + program + "delayup"),
      debug("create bak dir 1 " + backup),
      debug("bak file app.dll"),
      debug("update file app.dll"),
      debug("update file new.dll"),
      debug("create bak dir 1 " + backup + "\\res"),
      debug("bak file a.png"),
  };
}

}  // namespace

void stage(const e2e::ProgramDir& dir) {
  dir.writeFile(L"app.dll", kOldApp);
  dir.writeFile(L"res\\a.png", kOldPng);
  dir.writeFile(L"delayup\\app.dll", kNewApp);
  dir.writeFile(L"delayup\\new.dll", kNewDll);
  dir.writeFile(L"delayup\\res\\a.png", kNewPng);
  dir.writeFile(L"delayup\\res\\b.png", kNewB);
}

void expectApplied(const e2e::ProgramDir& dir) {
  EXPECT_EQ(dir.readFile(L"app.dll"), kNewApp);
  EXPECT_EQ(dir.readFile(L"new.dll"), kNewDll);
  EXPECT_EQ(dir.readFile(L"res\\a.png"), kNewPng);
  EXPECT_EQ(dir.readFile(L"res\\b.png"), kNewB);
  expectNoUpdateLeft(dir);
}

void expectRestored(const e2e::ProgramDir& dir) {
  EXPECT_EQ(dir.readFile(L"app.dll"), kOldApp);
  EXPECT_EQ(dir.readFile(L"res\\a.png"), kOldPng);
  EXPECT_EQ(dir.readFile(L"new.dll"), kNewDll);
  EXPECT_FALSE(dir.exists(L"res\\b.png"));
  expectNoUpdateLeft(dir);
}

std::vector<LogLine> appliedLines(const std::string& program, const std::string& backup) {
  std::vector<LogLine> lines = linesToThePng(program, backup);
  lines.push_back(debug("update file a.png"));
  lines.push_back(debug("update file b.png"));
  return lines;
}

std::vector<LogLine> restoredLines(const std::string& program, const std::string& backup) {
  std::vector<LogLine> lines = linesToThePng(program, backup);
  // Inserting before the last element puts the retry line just ahead of "bak file a.png", so the
  // log reads retry, backup, then the critical failure.
  lines.insert(lines.end() - 1, debug("retry held file a.png"));
  lines.push_back({'C', "update file failed a.png"});
  // app.dll comes first because "\app.dll" sorts before "\res\a.png" by text, the order
  // withRestoresSorted produces.
  lines.push_back(debug("restore file " + backup + "\\app.dll to " + program + "app.dll"));
  lines.push_back(debug("restore file " + backup + "\\res\\a.png to " + program + "res\\a.png"));
  return lines;
}

std::vector<LogLine> withRestoresSorted(std::vector<LogLine> lines) {
  // Walks back from the end over lines starting with "restore file ". For [failed, restore B,
  // restore A], firstRestore stops at index 1 and only the last two lines are sorted. An empty
  // list, or one without restores, comes back unchanged.
  size_t firstRestore = lines.size();
  while (firstRestore > 0 && lines[firstRestore - 1].text.rfind("restore file ", 0) == 0)
    --firstRestore;
  std::sort(lines.begin() + static_cast<std::ptrdiff_t>(firstRestore), lines.end(),
            [](const LogLine& a, const LogLine& b) { return a.text < b.text; });
  return lines;
}

}  // namespace workedExample
