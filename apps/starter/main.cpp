// starter: the application's launcher, and the host of the embedded browser's
// sub-processes.
#include "busy_box.h"
#include "command_line.h"
#include "crash_dump.h"
#include "dump_pruning.h"
#include "encoding.h"
#include "library_loading.h"
#include "logging.h"
#include "program_folder.h"
#include "startup_log.h"
#include "update_check.h"
#include "delayed_update.h"

#include <Poco/Exception.h>
#include <Poco/Format.h>
#include <Poco/SharedLibrary.h>

#include <windows.h>

#include <string>

namespace {

using EntryPoint = int (*)(int, char**);

constexpr char kCefRuntime[] = "libcef.dll";
constexpr char kRendererLibrary[] = "ZelWebRenderer.dll";
constexpr char kEntryName[] = "main";

// Exit codes of the launcher's own outcomes; otherwise the start module's
// main (or the renderer library's) decides.
constexpr int kExitProgramFolderUnknown = 0;
constexpr int kExitUpdaterRunning = -1;
constexpr int kExitLogNotSetUp = 0;
constexpr int kExitNoStartModuleName = -1;
constexpr int kExitStartModuleUnusable = 0;

// Texts shown through MessageBoxA are GBK (code page 936) bytes.
constexpr char kMissingModuleLog[] =  // 缺少启动模块参数
    "\xc8\xb1\xc9\xd9\xc6\xf4\xb6\xaf\xc4\xa3\xbf\xe9\xb2\xce\xca\xfd";
constexpr char kMissingModuleBox[] =  // 启动失败：缺少启动模块参数
    "\xc6\xf4\xb6\xaf\xca\xa7\xb0\xdc\xa3\xba\xc8\xb1\xc9\xd9\xc6\xf4\xb6\xaf\xc4\xa3\xbf\xe9"
    "\xb2\xce\xca\xfd";
constexpr char kLoadModuleFailedBox[] =  // 加载启动模块出错
    "\xbc\xd3\xd4\xd8\xc6\xf4\xb6\xaf\xc4\xa3\xbf\xe9\xb3\xf6\xb4\xed";
constexpr char kMainMissingBox[] =  // 加载主函数main出错
    "\xbc\xd3\xd4\xd8\xd6\xf7\xba\xaf\xca\xfd"
    "main"
    "\xb3\xf6\xb4\xed";

// Throws Poco::NotFoundException when the library has no "main".
EntryPoint entryOf(Poco::SharedLibrary& library) {
  return reinterpret_cast<EntryPoint>(library.getSymbol(kEntryName));
}

// Hands the process to the renderer library's main. False when the CEF
// runtime or the renderer library cannot be loaded from the program folder,
// the library has no main, or its main throws: the launcher then starts as
// usual. The runtime is loaded first, by full path, so that the renderer
// library's import of it never sets off a search.
bool runSubProcessHost(const std::string& programDir, int argc, char** argv, int& result) {
  try {
    Poco::SharedLibrary runtime;
    loadLibraryFromProgramFolder(kCefRuntime, programDir, runtime);
    Poco::SharedLibrary library;
    loadLibraryFromProgramFolder(kRendererLibrary, programDir, library);
    result = entryOf(library)(argc, argv);
    return true;
  } catch (...) {
    return false;
  }
}

void reportMissingStartModule() {
  LOG_CRITICAL(kMissingModuleLog);
  MessageBoxA(nullptr, kMissingModuleBox, nullptr, MB_OK);
}

// Loads the start module from the program folder (a bare or relative name)
// or from the absolute path it names. Poco reports a failed load with error
// details; the log line carries the library name alone.
bool loadStartModule(const std::string& programDir,
                     const StartModuleChoice& choice,
                     Poco::SharedLibrary& library) {
  const std::string path = ansiToUtf8(choice.name);
  // Never load a shortened name: a cut "/SD" value could name another library.
  if (choice.fitsBuffer) {
    try {
      loadLibraryFromProgramFolder(path, programDir, library);
      return true;
    } catch (const Poco::Exception&) {
    }
  }
  MessageBoxA(nullptr, kLoadModuleFailedBox, nullptr, MB_OK);
  LOG_CRITICAL(Poco::format("load lib failed: %s", path));
  return false;
}

EntryPoint findEntry(Poco::SharedLibrary& library) {
  try {
    return entryOf(library);
  } catch (const Poco::Exception& e) {
    MessageBoxA(nullptr, kMainMissingBox, nullptr, MB_OK);
    LOG_CRITICAL(Poco::format("get main symbol failed: %s", e.message()));
    return nullptr;
  }
}

// Loads the start module and calls its main with the log file closed. The
// library stays loaded until the process ends.
int runStartModule(const std::string& programDir,
                   const StartModuleChoice& choice,
                   int argc,
                   char** argv) {
  LOG_DEBUG(Poco::format("load dll %s", choice.name));
  Poco::SharedLibrary startModule;
  if (!loadStartModule(programDir, choice, startModule))
    return kExitStartModuleUnusable;
  const EntryPoint entry = findEntry(startModule);
  if (!entry) {
    LOG_DEBUG("start failed");
    return kExitStartModuleUnusable;
  }
  LOG_DEBUG("start");
  closeStartupLogFile();
  return entry(argc, argv);
}

}  // namespace

int main(int argc, char** argv) {
  if (!IsDebuggerPresent())
    installCrashDumpFilter();

  // Settled once, before anything waits: an elevated program writes nothing
  // and loads nothing outside a folder proven its own.
  const std::wstring programFolder = runningProgramFolder();
  if (programFolder.empty()) {
    showSystemBusy();
    return kExitProgramFolderUnknown;
  }
  setCrashDumpFolder(programFolder);
  const std::string programDir = utf16ToUtf8(programFolder);

  int rendererResult = 0;
  if (isSubProcessStart(argc, argv) && runSubProcessHost(programDir, argc, argv, rendererResult))
    return rendererResult;

  // Named after argv[0] as the updater names it, whatever the folder.
  if (!checkUpdateGuard(argv[0]))
    return kExitUpdaterRunning;

  if (!setUpStartupLog(programDir))
    return kExitLogNotSetUp;

  const DelayedUpdateDirs update = applyDelayedUpdate(programDir);
  pruneCrashDumps(programFolder);

  const StartModuleChoice choice = chooseStartModule(argc, argv, nullptr);
  if (choice.source == StartModuleSource::missing) {
    reportMissingStartModule();
    // This exit leaves the loggers, and the update's leftovers, as they are.
    awaitStartupLogArchive();
    return kExitNoStartModuleName;
  }

  const int result = runStartModule(programDir, choice, argc, argv);
  endStartupLog();
  removeDelayedUpdateLeftovers(update, argv[0]);
  return result;
}
