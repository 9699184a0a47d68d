// Who may read crash dumps. A dump holds the memory of an elevated process, so
// the dump folder and each dump file get rights of their own: full control
// for SYSTEM and the Administrators group, nothing inherited from the program
// folder, nobody else.
#pragma once

#include <windows.h>

struct DumpRights {
  SECURITY_ATTRIBUTES folder;  // passed on to what is created in it
  SECURITY_ATTRIBUTES file;
};

// Builds both descriptors; false when the system cannot. They are never
// freed: the crash filter may use them at any moment until the process ends.
bool buildDumpRights(DumpRights& rights);
