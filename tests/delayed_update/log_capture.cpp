/*
 * Tags each message with a letter for its priority, runs the hook, then stores the line or throws
 * once `writableLines` lines are stored; LogCapture attaches a fresh channel to the root logger.
 */
#include "log_capture.h"

#include <Poco/Exception.h>

void CaptureChannel::log(const Poco::Message& message) {
  char priority = '?';
  switch (message.getPriority()) {
    case Poco::Message::PRIO_DEBUG:
      priority = 'D';
      break;
    case Poco::Message::PRIO_WARNING:
      priority = 'W';
      break;
    case Poco::Message::PRIO_CRITICAL:
      priority = 'C';
      break;
    default:
      break;
  }
  // The hook runs before the limit check, so it also sees a line that then throws.
  if (hook)
    hook(message.getText());
  // With `writableLines` 2, the third line throws and is not stored.
  if (lines.size() >= writableLines)
    throw Poco::WriteFileException("log\\start.log");
  lines.push_back({priority, message.getText()});
}

LogCapture::LogCapture() : channel_(new CaptureChannel) {
  Poco::Logger::root().setChannel(channel_);
  Poco::Logger::root().setLevel("trace");
}

LogCapture::~LogCapture() {
  Poco::Logger::root().setChannel(nullptr);
}
