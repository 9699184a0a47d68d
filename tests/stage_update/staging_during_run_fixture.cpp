// A start module that runs stage-update.exe while the application runs, as an
// updater started from within the application would. stage-update.exe and
// the folder to stage are named in ZEL_STAGE_UPDATE_EXE and ZEL_STAGE_FROM;
// its exit code goes to staged_during_run.txt beside the launcher.
#include <windows.h>

#include <string>

namespace {

std::wstring variable(const wchar_t* name) {
  wchar_t value[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH);
  return length > 0 && length < MAX_PATH ? value : L"";
}

}  // namespace

extern "C" __declspec(dllexport) int main(int, char**) {
  wchar_t launcher[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, launcher, MAX_PATH);
  const std::wstring exe = variable(L"ZEL_STAGE_UPDATE_EXE");
  // A backslash before the closing quote would escape it.
  std::wstring from = variable(L"ZEL_STAGE_FROM");
  while (!from.empty() && from.back() == L'\\')
    from.pop_back();
  std::wstring commandLine =
      L"\"" + exe + L"\" --launcher \"" + launcher + L"\" --from \"" + from + L"\"";
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  DWORD code = 999;
  if (CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                     nullptr, nullptr, &startup, &process)) {
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
  }
  std::wstring result(launcher);
  result = result.substr(0, result.find_last_of(L'\\') + 1) + L"staged_during_run.txt";
  HANDLE file = CreateFileW(result.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  const std::string text = std::to_string(code);
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
  return 0;
}
