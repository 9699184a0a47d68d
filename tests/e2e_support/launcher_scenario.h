// Shared pieces of the launcher scenarios: a program directory with a start
// module, the start-up log parsed into entries, and texts as the user sees them.
#pragma once

#include "e2e_support.h"
#include "log_line.h"

#include <string>
#include <vector>

namespace launcher {

// A program directory with starter.exe and, unless `module` is empty, a copy
// of that test-bin fixture named velotra.dll.
struct Installation {
  explicit Installation(const std::wstring& tag,
                        const std::wstring& module = L"start_module_fixture.dll");
  e2e::ProgramDir dir;
};

// An entry of log\start.log: its line and when it was written.
struct LogEntry : LogLine {
  std::string timestamp;  // "YYYY-MM-DD hh:mm:ss"
};

struct StartupLog {
  std::string header;  // the channel's "# Log file created/rotated ..." line
  std::vector<LogEntry> entries;
  std::vector<std::string> malformed;  // lines that are neither
};

// Parses log\start.log. The lone "\n" opening entry shows as an entry with an
// empty text followed by an empty line; that line is folded into the entry.
StartupLog parseStartupLog(const std::string& bytes);
std::vector<std::string> entryTexts(const StartupLog& log);
// The entries' texts of log\start.log in `dir`.
std::vector<std::string> logTexts(const e2e::ProgramDir& dir);
bool contains(const std::vector<std::string>& lines, const std::string& line);

// Local time now, formatted as the log's time stamps.
std::string localTimestamp();

// How a MessageBoxA text stored as GBK bytes reads in this process's code page.
std::wstring ansiText(const std::string& gbk);
bool chineseCodePage();
// A MessageBoxA box: GBK text read through this code page (Chinese under
// 936), the system's default caption, one button.
void expectAnsiBox(const e2e::Dialog& dialog, const char* gbk, const wchar_t* chinese);

// The guard mutex name, computed with the system's own MD5.
std::wstring guardNameFor(const std::string& programPath);

// The recorded calls of start_module_fixture.dll in a directory.
struct ModuleCall {
  std::vector<std::string> argv;
  bool logClosed = false;
  std::string guard;    // what the module found trying ZEL_FIXTURE_GUARD, if named
  int backupDirs = -1;  // bk_* entries beside it while it ran
};
std::vector<ModuleCall> moduleCalls(const e2e::ProgramDir& dir);

// A copy of starter.exe in `dir`, named `name`, whose string 10000 (the
// default start-module name) is empty in every language.
std::wstring starterWithoutStartModuleName(const e2e::ProgramDir& dir, const std::wstring& name);

extern const char kGbkMissingModule[];     // 缺少启动模块参数
extern const char kGbkMissingModuleBox[];  // 启动失败：缺少启动模块参数
extern const char kGbkLoadFailedBox[];     // 加载启动模块出错
extern const char kGbkMainMissingBox[];    // 加载主函数main出错

}  // namespace launcher
