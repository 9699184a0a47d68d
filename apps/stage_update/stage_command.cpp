/*
 * Reads stage-update's arguments, hands the request to stageUpdate, and turns its result into
 * printed text and the process exit code. print chooses console text or UTF-8 by where a stream
 * goes. refuseCommandLine prints the reason and the usage to standard error and returns
 * badCommandLine's value before any staging starts.
 */
#include "stage_command.h"

#include "encoding.h"

#include <windows.h>

#include <shellapi.h>

#include <cwchar>

namespace {

const wchar_t kUsage[] =
    L"usage: stage-update --launcher <starter.exe as the shortcut starts it>\n"
    L"                    --from <folder of new files> [--wait <seconds>]\n"
    L"\n"
    L"Stages the folder's files as the launcher's pending update (delayup in\n"
    L"its program folder); the launcher's next start moves them into place.\n"
    L"An earlier staging not yet applied is kept; a file in both comes from\n"
    L"this one. Waits up to --wait seconds (default 30) for another updater or\n"
    L"for a launcher that is applying a staging.\n"
    L"\n"
    L"exit codes: 0 staged, 1 unexpected failure, 2 bad command line,\n"
    L"  3 launcher not found (or a link, or no program), 4 source missing or\n"
    L"  empty, 5 source and program folder overlap, 6 a link in the source (or\n"
    L"  the source replaced), 7 a name the launcher cannot place, 8 a source\n"
    L"  file cannot be read, 9 disk full, 10 cannot write the program folder,\n"
    L"  11 another updater is staging, 12 a launcher is applying the staging,\n"
    L"  13 others than the administrators may change the source\n"
    L"\n"
    L"The source must be a folder that only SYSTEM, Administrators and\n"
    L"TrustedInstaller may change: its files are run elevated at the next start.\n";

// A console gets UTF-16 text as is; a pipe or a file gets UTF-8.
void print(DWORD stream, const std::wstring& text) {
  HANDLE handle = GetStdHandle(stream);
  if (!handle || handle == INVALID_HANDLE_VALUE)
    return;
  DWORD mode = 0;
  DWORD written = 0;
  // A redirected stream can still be a character device such as NUL; only one whose console mode
  // can be read gets WriteConsoleW, and the rest get UTF-8 bytes through WriteFile.
  if (GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode)) {
    WriteConsoleW(handle, text.c_str(), static_cast<DWORD>(text.size()), &written, nullptr);
    return;
  }
  const std::string bytes = utf16ToUtf8(text);
  WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

int refuseCommandLine(const std::wstring& reason) {
  print(STD_ERROR_HANDLE, L"stage-update: " + reason + L"\n\n" + kUsage);
  return static_cast<int>(StageOutcome::badCommandLine);
}

bool readSeconds(const std::wstring& text, unsigned& seconds) {
  // Only digits are accepted, at most six, so the value is at most 999999 and wcstoul cannot
  // overflow; a sign, a space or an empty value is refused.
  if (text.empty() || text.size() > 6 ||
      text.find_first_not_of(L"0123456789") != std::wstring::npos)
    return false;
  seconds = static_cast<unsigned>(std::wcstoul(text.c_str(), nullptr, 10));
  return true;
}

std::wstring summaryOf(const StageResult& result) {
  std::wstring line = L"staged " + std::to_wstring(result.files) + L" files, " +
                      std::to_wstring(result.bytes) + L" bytes in " + result.stagingFolder;
  // The kept count appears only when it is nonzero, as in "staged 12 files, 4096 bytes in ... (2
  // of them from an earlier staging)".
  if (result.filesKept)
    line += L" (" + std::to_wstring(result.filesKept) + L" of them from an earlier staging)";
  return line + L"\n";
}

}  // namespace

int runStageCommand(const std::vector<std::wstring>& arguments, const StageObserver& observer) {
  StageRequest request;
  bool launcherGiven = false;
  bool sourceGiven = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::wstring& option = arguments[i];
    // Help is honoured only where an option is expected, and it ends the run with the staged value
    // whatever else is given; in "--from --help", --help is taken as the folder.
    if (option == L"--help" || option == L"-h" || option == L"/?") {
      print(STD_OUTPUT_HANDLE, kUsage);
      return static_cast<int>(StageOutcome::staged);
    }
    if (option != L"--launcher" && option != L"--from" && option != L"--wait")
      return refuseCommandLine(L"unknown argument " + option);
    if (i + 1 == arguments.size())
      return refuseCommandLine(option + L" needs a value");
    // A repeated option overwrites the earlier value.
    const std::wstring& value = arguments[++i];
    if (option == L"--launcher") {
      request.launcherPath = value;
      launcherGiven = true;
    } else if (option == L"--from") {
      request.sourceFolder = value;
      sourceGiven = true;
    } else if (!readSeconds(value, request.waitSeconds)) {
      return refuseCommandLine(L"--wait takes a whole number of seconds, not " + value);
    }
  }
  if (!launcherGiven || !sourceGiven)
    return refuseCommandLine(L"--launcher and --from are both needed");

  // Failures inside staging come back as an outcome and a message rather than as exceptions, and
  // only that message goes to standard error.
  const StageResult result = stageUpdate(request, observer);
  if (result.outcome == StageOutcome::staged)
    print(STD_OUTPUT_HANDLE, summaryOf(result));
  else
    print(STD_ERROR_HANDLE, L"stage-update: " + result.message + L"\n");
  return static_cast<int>(result.outcome);
}

std::vector<std::wstring> commandArguments() {
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::wstring> arguments;
  // Index 0 is the program name; when the command line cannot be split, words is null and the list
  // stays empty.
  for (int i = 1; words && i < count; ++i)
    arguments.emplace_back(words[i]);
  LocalFree(words);
  return arguments;
}
