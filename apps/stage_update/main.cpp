// stage-update: stages a folder of new files for the launcher's next start.
#include "stage_command.h"

#include <windows.h>

int main() {
  // It runs elevated, often from a download folder: a DLL loaded from here on
  // comes from the system folder, never from beside the program or the
  // current directory.
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  return runStageCommand(commandArguments());
}
