#include "local_time_formatter.h"

#include <Poco/Message.h>
#include <Poco/Timestamp.h>

#include <windows.h>

namespace {

// Offsets lie within a day either way, far inside half this span; one
// outside it is asked for again each time rather than stored.
constexpr long long kOffsetSpan = 1LL << 20;

bool hasDirective(const std::string& pattern, char key) {
  return pattern.find(std::string("%") + key) != std::string::npos;
}

}  // namespace

void LocalTimeFormatter::setProperty(const std::string& name, const std::string& value) {
  if (name == PROP_TIMES)
    localTimes_ = value == "local";
  else
    PatternFormatter::setProperty(name, value);
  if (name == PROP_PATTERN)
    patternNeedsPoco_ = hasDirective(value, 'z') || hasDirective(value, 'Z') ||
                        hasDirective(value, 'E') || hasDirective(value, 'L');
  // Poco makes local times only where this formatter leaves them to it.
  PatternFormatter::setProperty(PROP_TIMES, localTimes_ && !shiftsHere() ? "local" : "UTC");
}

std::string LocalTimeFormatter::getProperty(const std::string& name) const {
  if (name == PROP_TIMES)
    return localTimes_ ? "local" : "UTC";
  return PatternFormatter::getProperty(name);
}

bool LocalTimeFormatter::shiftsHere() const {
  return localTimes_ && !patternNeedsPoco_;
}

long long LocalTimeFormatter::offsetSecondsFor(long long utcSecond) {
  const long long last = lastSecond_.load(std::memory_order_relaxed);
  if (last >= 0 && last / kOffsetSpan == utcSecond)
    return last % kOffsetSpan - kOffsetSpan / 2;
  // Poco's Timezone::utcOffset() plus Timezone::dst(), from one ask.
  TIME_ZONE_INFORMATION zone;
  const DWORD state = GetTimeZoneInformation(&zone);
  long long biasMinutes = zone.Bias;
  if (state == TIME_ZONE_ID_DAYLIGHT)
    biasMinutes += zone.DaylightBias;
  const long long offset = -biasMinutes * 60;
  if (utcSecond >= 0 && offset > -kOffsetSpan / 2 && offset < kOffsetSpan / 2)
    lastSecond_.store(utcSecond * kOffsetSpan + offset + kOffsetSpan / 2,
                      std::memory_order_relaxed);
  return offset;
}

void LocalTimeFormatter::format(const Poco::Message& msg, std::string& text) {
  if (!shiftsHere()) {
    PatternFormatter::format(msg, text);
    return;
  }
  Poco::Message local(msg);
  const Poco::Timestamp utc = msg.getTime();
  local.setTime(utc + offsetSecondsFor(utc.epochTime()) * Poco::Timestamp::resolution());
  PatternFormatter::format(local, text);
}
