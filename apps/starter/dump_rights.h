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

// Both descriptors. They are constant data laid out in the system's
// self-relative form, so nothing is built and no library is loaded at a start
// for them, and they stay valid until the process ends, for the crash filter.
DumpRights dumpRights();
