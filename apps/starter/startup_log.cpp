#include "startup_log.h"

#include "busy_box.h"
#include "encoding.h"
#include "local_time_formatter.h"
#include "logging.h"
#include "paths.h"
#include "update_names.h"

#include <Poco/AutoPtr.h>
#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/FileChannel.h>
#include <Poco/FormattingChannel.h>
#include <Poco/Logger.h>
#include <Poco/PatternFormatter.h>

#include <windows.h>

namespace {

// The launcher's own references to the formatter and the file channel, kept
// from the set-up to the end of the log: the file channel is needed again to
// close the file before the start module runs.
struct StartupLogState {
  Poco::AutoPtr<Poco::PatternFormatter> formatter;
  Poco::AutoPtr<Poco::FileChannel> fileChannel;
  // The plain newest archive as it was before the log opened: one left by a
  // launcher that ended during its compression is nobody's to wait for.
  bool plainArchiveBefore = false;
  FILETIME plainArchiveWrittenBefore = {};
};

StartupLogState& state() {
  static StartupLogState log;
  return log;
}

// True with the last-write time when `utf8Path` exists.
bool lastWriteOf(const std::string& utf8Path, FILETIME& lastWrite) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(utf8ToUtf16(utf8Path).c_str(), GetFileExInfoStandard, &data))
    return false;
  lastWrite = data.ftLastWriteTime;
  return true;
}

// A rotation renames the current log to the plain newest archive, so a plain
// archive of this start has another last-write time than one left from before.
bool isPlainArchiveOfThisStart(const StartupLogState& log, const std::string& plainArchive) {
  FILETIME lastWrite;
  if (!lastWriteOf(plainArchive, lastWrite))
    return false;
  return !log.plainArchiveBefore ||
         CompareFileTime(&lastWrite, &log.plainArchiveWrittenBefore) != 0;
}

// One attribute query answers both "exists" and "is a directory".
bool isDirectory(const std::string& utf8Path) {
  const DWORD attributes = GetFileAttributesW(utf8ToUtf16(utf8Path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The newest archive stays a plain file until its ".gz" is complete; the
// compressor removes it last. False when the limit passed first.
bool awaitArchive(const StartupLogState& log, long limitMilliseconds) {
  const std::string plainArchive = log.fileChannel->path() + ".0";
  constexpr long kPollMilliseconds = 5;
  for (long waited = 0; isPlainArchiveOfThisStart(log, plainArchive); waited += kPollMilliseconds) {
    if (waited >= limitMilliseconds)
      return false;
    Sleep(kPollMilliseconds);
  }
  return true;
}

}  // namespace

bool setUpStartupLog(const std::string& programDir) {
  StartupLogState& log = state();
  try {
    log.formatter = new LocalTimeFormatter;
    log.formatter->setProperty("pattern", "%Y-%m-%d %H:%M:%S [%p]\t%t");
    log.formatter->setProperty("times", "local");

    log.fileChannel = new Poco::FileChannel;
    log.fileChannel->setProperty("path", programDir + utf16ToUtf8(launcherLogPath()));
    log.fileChannel->setProperty("rotation", "daily");
    log.fileChannel->setProperty("times", "local");
    log.fileChannel->setProperty("archive", "number");
    log.fileChannel->setProperty("purgeCount", "2");
    log.fileChannel->setProperty("compress", "true");

    const std::string logDir = joinPath(programDir, utf16ToUtf8(kLauncherLogFolder));
    if (!isDirectory(logDir))
      Poco::File(logDir).createDirectories();

    Poco::Logger& root = Poco::Logger::root();
    Poco::AutoPtr<Poco::FormattingChannel> formatting(
        new Poco::FormattingChannel(log.formatter, log.fileChannel));
    root.setChannel(formatting);
    root.setLevel("trace");

    log.plainArchiveBefore =
        lastWriteOf(log.fileChannel->path() + ".0", log.plainArchiveWrittenBefore);

    // These entries decide whether the start may go on, so what the channel
    // throws here ends the set-up.
    STARTER_LOG_OR_THROW(debug, "\n");
    STARTER_LOG_OR_THROW(debug, std::string(53, '='));
    STARTER_LOG_OR_THROW(debug, "logger initialized");
    return true;
  } catch (const Poco::Exception&) {
    showSystemBusy();
    log = StartupLogState();
    return false;
  }
}

void closeStartupLogFile() {
  StartupLogState& log = state();
  if (!log.fileChannel)
    return;
  try {
    log.fileChannel->close();
  } catch (...) {
  }
}

void endStartupLog(long archiveWaitMilliseconds) {
  Poco::Logger::shutdown();
  awaitStartupLogArchive(archiveWaitMilliseconds);
}

void awaitStartupLogArchive(long archiveWaitMilliseconds) {
  StartupLogState& log = state();
  if (log.fileChannel && !awaitArchive(log, archiveWaitMilliseconds))
    log.fileChannel->duplicate();
  log = StartupLogState();
}
