// Crash dumps: a process that dies of an unhandled exception leaves a
// minidump dmp\YYYYMMDD-hhmmss.dmp in the program folder (dump_names.h), which
// only SYSTEM and the administrators may read (dump_rights.h).
#pragma once

#include <string>

// Installs the process's top-level exception filter and keeps stack for it
// to run on after a stack overflow: with a debugger attached at crash time the exception is
// left to it, otherwise a dump is written and the process ends.
void installCrashDumpFilter();

// Where dumps go and which DbgHelp.dll writes them, decided once the program
// folder (Win32 path, trailing backslash) is known, so that nothing is worked
// out from names at crash time: dmp below that folder, and the folder's own
// DbgHelp.dll when it has one, else the system directory's. Until this is
// called, no dump is written.
void setCrashDumpFolder(const std::wstring& programFolder);
