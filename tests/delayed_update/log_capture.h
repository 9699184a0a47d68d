// Captures the root logger's messages; an optional hook runs inside the
// logging call, i.e. at that exact moment of the walk. The capture can stand
// for a log that fills up: after a given number of lines every further line
// throws, as a file channel on a full disk does.
#pragma once

#include "log_line.h"

#include <Poco/AutoPtr.h>
#include <Poco/Channel.h>
#include <Poco/Logger.h>
#include <Poco/Message.h>

#include <functional>
#include <string>
#include <vector>

class CaptureChannel : public Poco::Channel {
 public:
  void log(const Poco::Message& message) override;
  std::vector<LogLine> lines;  // the lines written
  std::function<void(const std::string&)> hook;
  size_t writableLines = static_cast<size_t>(-1);
};

// Attaches a fresh capture to the root logger at level trace.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  std::vector<LogLine>& lines() { return channel_->lines; }
  // The hook sees every line, also one that then fails.
  void onText(std::function<void(const std::string&)> hook) { channel_->hook = std::move(hook); }
  // Lines after the first `count` throw Poco::WriteFileException.
  void failAfter(size_t count) { channel_->writableLines = count; }

 private:
  Poco::AutoPtr<CaptureChannel> channel_;
};
