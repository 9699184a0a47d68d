// stage-update: stages a folder of new files for the launcher's next start.
#include "stage_command.h"

int main() {
  return runStageCommand(commandArguments());
}
