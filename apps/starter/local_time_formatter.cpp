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

// Directives whose output depends on nothing but the entry's second and
// priority.
bool lastsASecond(char key) {
  return std::string("wWbBdefmnoyYHhaAMSpql").find(key) != std::string::npos;
}

// Whether `pattern`, read as Poco's PatternFormatter reads it, ends with the
// message text (%t) and has nothing before it that depends on more than the
// entry's second and priority.
bool textComesLast(const std::string& pattern) {
  bool textSeen = false;
  bool literalAfterText = false;
  for (size_t at = 0; at < pattern.size(); ++at) {
    if (pattern[at] != '%') {
      literalAfterText = literalAfterText || textSeen;
      continue;
    }
    if (++at == pattern.size())
      break;
    const char key = pattern[at];
    if (key == '[' || textSeen || (key != 't' && !lastsASecond(key)))
      return false;
    textSeen = key == 't';
    // "%x[...]": a width, which none of these keys uses.
    if (at + 1 < pattern.size() && pattern[at + 1] == '[') {
      const size_t close = pattern.find(']', at + 2);
      at = close == std::string::npos ? pattern.size() - 1 : close;
    }
  }
  return textSeen && !literalAfterText;
}

}  // namespace

void LocalTimeFormatter::setProperty(const std::string& name, const std::string& value) {
  if (name == PROP_TIMES)
    localTimes_ = value == "local";
  else
    PatternFormatter::setProperty(name, value);
  if (name == PROP_PATTERN) {
    patternNeedsPoco_ = hasDirective(value, 'z') || hasDirective(value, 'Z') ||
                        hasDirective(value, 'E') || hasDirective(value, 'L');
    textComesLast_ = textComesLast(value);
  }
  {
    // Any property may change what comes before the text.
    std::lock_guard<std::mutex> lock(headsMutex_);
    heads_.fill(std::nullopt);
  }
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

void LocalTimeFormatter::appendHead(const Poco::Message& msg,
                                    const Poco::Timestamp& localTime,
                                    std::string& text) {
  const Poco::Timestamp::TimeVal micros = localTime.epochMicroseconds();
  const Poco::Timestamp::TimeVal perSecond = Poco::Timestamp::resolution();
  // Whole seconds, rounded down also before 1970.
  const long long second = micros / perSecond - (micros % perSecond < 0 ? 1 : 0);
  const size_t priority = static_cast<size_t>(msg.getPriority()) % heads_.size();
  std::lock_guard<std::mutex> lock(headsMutex_);
  if (second != headsSecond_) {
    heads_.fill(std::nullopt);
    headsSecond_ = second;
  }
  std::optional<std::string>& head = heads_[priority];
  if (!head) {
    Poco::Message bare(msg.getSource(), std::string(), msg.getPriority());
    bare.setTime(localTime);
    head.emplace();
    PatternFormatter::format(bare, *head);
  }
  text += *head;
}

void LocalTimeFormatter::format(const Poco::Message& msg, std::string& text) {
  if (!shiftsHere()) {
    PatternFormatter::format(msg, text);
    return;
  }
  const Poco::Timestamp utc = msg.getTime();
  const Poco::Timestamp localTime =
      utc + offsetSecondsFor(utc.epochTime()) * Poco::Timestamp::resolution();
  if (textComesLast_) {
    appendHead(msg, localTime, text);
    text += msg.getText();
    return;
  }
  Poco::Message local(msg);
  local.setTime(localTime);
  PatternFormatter::format(local, text);
}
