// The launcher's delayed update on a staged tree, logging into log\start.log
// through the launcher's own start-up log set-up. Times applyDelayedUpdate as
// it ships (walk, restore when the walk fails, removals) without its settle
// wait, together with the removal of the backup directory that a start does
// once its start module has started, and prints the elapsed seconds.
//   bench_launcher <program dir> <backup dir name> [flush]
// The backup directory is the launcher's own bk_<seconds>; the name is taken
// for the floor's sake only. With "noflush" the channel does not flush after
// every line.
#include "startup_log.h"
#include "delayed_update.h"

#include <Poco/File.h>
#include <Poco/FormattingChannel.h>
#include <Poco/Logger.h>

#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc < 3)
    return 2;
  const std::string program = std::string(argv[1]) + "\\";
  const bool flush = argc < 4 || std::string(argv[3]) != "noflush";

  if (!setUpStartupLog(program))
    return 1;
  if (!flush) {
    Poco::Channel::Ptr formatting = Poco::Logger::root().getChannel();
    static_cast<Poco::FormattingChannel&>(*formatting).getChannel()->setProperty("flush", "false");
  }

  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  DelayedUpdateDirs dirs = applyDelayedUpdate(program, 0);
  confirmDelayedUpdate(dirs);
  QueryPerformanceCounter(&end);
  std::printf("%.6f\n", double(end.QuadPart - start.QuadPart) / frequency.QuadPart);
  endStartupLog();
  const bool cleanedUp = !Poco::File(dirs.updateDir).exists() &&
                         (dirs.backupDir.empty() || !Poco::File(dirs.backupDir).exists());
  return cleanedUp && !dirs.keepBackupDir ? 0 : 1;
}
