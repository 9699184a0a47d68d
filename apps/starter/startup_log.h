// The start-up log: log\start.log below the program directory, written
// through the root logger, from its set-up to its end.
#pragma once

#include <string>

// Builds formatter -> formatting channel -> file channel on the root logger
// and writes the opening entries. On failure the user is told the system is
// busy and false comes back.
bool setUpStartupLog(const std::string& programDir);

// Closes log\start.log before the start module runs, so that the application
// and other launchers can write it. The channel stays attached: a later entry
// would open the file again.
void closeStartupLogFile();

// Ends the log: releases the loggers, then waits until an archive that a
// rotation of this start is still compressing in the background is complete,
// at most `archiveWaitMilliseconds`, so that the process does not end in the
// middle of it. A plain archive that was there before this start's log opened
// is not waited for. When the limit passes, the file channel is kept alive:
// destroying it would wait for the compressor without a limit, and the next
// rotation compresses a left plain archive.
void endStartupLog(long archiveWaitMilliseconds = 5000);

// The same bounded wait for this start's archive, for an early exit that
// leaves the loggers, and with them the open file, to the end of the process.
void awaitStartupLogArchive(long archiveWaitMilliseconds = 5000);
