// starter: the application's launcher, and the host of the embedded browser's
// sub-processes.
#include "abandoned_image.h"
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

// One try at the start module: its main, or why there is none. The failure
// is logged at once; its box is shown at once unless a roll back may still
// let the start go on.
struct StartAttempt {
  EntryPoint entry = nullptr;
  const char* failureBox = nullptr;
  std::string failure;  // the critical line logged
  bool mainMissing = false;
};

void reportStartFailure(const StartAttempt& attempt, bool showBox) {
  // The user sees a failure before it is logged.
  if (showBox)
    MessageBoxA(nullptr, attempt.failureBox, nullptr, MB_OK);
  LOG_CRITICAL(attempt.failure);
}

// Loads the start module from the program folder (a bare or relative name)
// or from the absolute path it names, and looks up its main. Poco reports a
// failed load with error details; the log line carries the library name
// alone.
StartAttempt tryStartModule(const std::string& programDir,
                            const StartModuleChoice& choice,
                            Poco::SharedLibrary& library,
                            bool showFailure) {
  LOG_DEBUG(Poco::format("load dll %s", choice.name));
  StartAttempt attempt;
  const std::string path = ansiToUtf8(choice.name);
  bool loaded = false;
  // Never load a shortened name: a cut "/SD" value could name another library.
  if (choice.fitsBuffer) {
    try {
      loadLibraryFromProgramFolder(path, programDir, library);
      loaded = true;
    } catch (const Poco::Exception&) {
    }
  }
  if (!loaded) {
    attempt.failureBox = kLoadModuleFailedBox;
    attempt.failure = Poco::format("load lib failed: %s", path);
    reportStartFailure(attempt, showFailure);
    return attempt;
  }
  try {
    attempt.entry = entryOf(library);
  } catch (const Poco::Exception& e) {
    attempt.failureBox = kMainMissingBox;
    attempt.failure = Poco::format("get main symbol failed: %s", e.message());
    attempt.mainMissing = true;
    reportStartFailure(attempt, showFailure);
  }
  return attempt;
}

// A start module that failed after this start's update replaced files: the
// previous version is put back and loaded once more. When a file could not be
// put back, the box of the first failure is shown and no mixed version is
// started.
void rollBackAndRetry(const std::string& programDir,
                      const StartModuleChoice& choice,
                      DelayedUpdateDirs& update,
                      Poco::SharedLibrary& startModule,
                      StartAttempt& attempt) {
  // A mapped file cannot be replaced: a module that loaded goes before its
  // file is restored, the only library the launcher ever lets go, and so does
  // what Wine leaves mapped of one that did not load.
  if (startModule.isLoaded())
    startModule.unload();
  unmapAbandonedImages(
      utf8ToUtf16(libraryPathInProgramFolder(ansiToUtf8(choice.name), programDir)));
  if (rollBackDelayedUpdate(update, attempt.failure))
    attempt = tryStartModule(programDir, choice, startModule, true);
  else
    MessageBoxA(nullptr, attempt.failureBox, nullptr, MB_OK);
}

// Loads the start module and calls its main with the log file closed. The
// library stays loaded until the process ends. This start's update is kept
// once main has been found, and rolled back when the module cannot start and
// the update replaced files; a name that cannot be loaded at all (empty, too
// long) tries nothing to roll back for.
int runStartModule(const std::string& programDir,
                   const StartModuleChoice& choice,
                   DelayedUpdateDirs& update,
                   int argc,
                   char** argv) {
  const bool mayRollBack = update.replaced && choice.fitsBuffer && !choice.name.empty();
  if (!mayRollBack)
    confirmDelayedUpdate(update);
  Poco::SharedLibrary startModule;
  StartAttempt attempt = tryStartModule(programDir, choice, startModule, !mayRollBack);
  if (!attempt.entry && mayRollBack)
    rollBackAndRetry(programDir, choice, update, startModule, attempt);
  if (!attempt.entry) {
    if (attempt.mainMissing)
      LOG_DEBUG("start failed");
    return kExitStartModuleUnusable;
  }
  confirmDelayedUpdate(update);
  LOG_DEBUG("start");
  closeStartupLogFile();
  return attempt.entry(argc, argv);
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

  DelayedUpdateDirs update = applyDelayedUpdate(programDir);
  pruneCrashDumps(programFolder);

  const StartModuleChoice choice = chooseStartModule(argc, argv, nullptr);
  if (choice.source == StartModuleSource::missing) {
    // Nothing was loaded, so nothing to roll back for.
    confirmDelayedUpdate(update);
    reportMissingStartModule();
    // This exit leaves the loggers, and the update's other leftovers, as they
    // are.
    awaitStartupLogArchive();
    return kExitNoStartModuleName;
  }

  const int result = runStartModule(programDir, choice, update, argc, argv);
  endStartupLog();
  removeDelayedUpdateLeftovers(update, argv[0]);
  return result;
}
