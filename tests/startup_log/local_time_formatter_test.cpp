// The start-up log's formatter writes what Poco's PatternFormatter writes
// with the same properties, for local times too. Run once more in a zone
// west of UTC with daylight saving time (the *_zone entry), where a wrong
// offset, sign or daylight bias shows.
#include "local_time_formatter.h"

#include <Poco/AutoPtr.h>
#include <Poco/Message.h>
#include <Poco/PatternFormatter.h>
#include <Poco/Timestamp.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

namespace {

struct FormatterCase {
  const char* pattern;
  const char* times;
};

constexpr FormatterCase kCases[] = {
    {"%Y-%m-%d %H:%M:%S [%p]\t%t", "local"},  // the start-up log's own
    {"%Y-%m-%d %H:%M:%S [%p]\t%t", "UTC"},
    {"%H:%M:%S.%i %w %b %e", "local"},
    {"%Y-%m-%d %H:%M:%S %z %Z", "local"},  // prints the zone: Poco shifts
    {"%E %H:%M:%S", "local"},              // seconds since the epoch: Poco shifts
    {"%L%H:%M:%S", "UTC"},                 // turns to local time itself
    {"%L%H:%M:%S", "local"},
};

// Message times: now, and times around second and day boundaries, in an
// order that returns to a second asked about before.
std::vector<Poco::Timestamp> messageTimes() {
  const Poco::Timestamp now;
  const Poco::Timestamp::TimeVal second = Poco::Timestamp::resolution();
  const Poco::Timestamp::TimeVal wholeSecond = now.epochMicroseconds() / second * second;
  const Poco::Timestamp::TimeVal day = 86400 * second;
  std::vector<Poco::Timestamp> times = {now};
  for (const Poco::Timestamp::TimeVal t :
       {wholeSecond - 1, wholeSecond, wholeSecond + second - 1, wholeSecond - 1, wholeSecond - day,
        wholeSecond + 183 * day, Poco::Timestamp::TimeVal(0)})
    times.push_back(Poco::Timestamp(t));
  return times;
}

std::string formatted(Poco::Formatter& formatter, const Poco::Message& message) {
  std::string text;
  formatter.format(message, text);
  return text;
}

TEST(LocalTimeFormatter, WritesWhatPocosPatternFormatterWrites) {
  for (const FormatterCase& c : kCases) {
    SCOPED_TRACE(std::string(c.pattern) + " / " + c.times);
    Poco::AutoPtr<LocalTimeFormatter> ours = new LocalTimeFormatter;
    Poco::AutoPtr<Poco::PatternFormatter> pocos = new Poco::PatternFormatter;
    for (Poco::Formatter* formatter :
         {static_cast<Poco::Formatter*>(ours.get()), static_cast<Poco::Formatter*>(pocos.get())}) {
      formatter->setProperty("pattern", c.pattern);
      formatter->setProperty("times", c.times);
    }
    EXPECT_EQ(ours->getProperty("times"), pocos->getProperty("times"));
    EXPECT_EQ(ours->getProperty("pattern"), pocos->getProperty("pattern"));
    for (const Poco::Timestamp& time : messageTimes()) {
      Poco::Message message("source", "text", Poco::Message::PRIO_WARNING);
      message.setTime(time);
      EXPECT_EQ(formatted(*ours, message), formatted(*pocos, message)) << time.epochMicroseconds();
    }
  }
}

// The properties may come in either order: "times" first, then a pattern
// that prints the zone, still writes the zone of local time.
TEST(LocalTimeFormatter, TimesSetBeforeThePatternCount) {
  Poco::AutoPtr<LocalTimeFormatter> ours = new LocalTimeFormatter;
  Poco::AutoPtr<Poco::PatternFormatter> pocos = new Poco::PatternFormatter;
  for (const char* pattern : {"%H:%M:%S %z", "%H:%M:%S"}) {
    for (Poco::Formatter* formatter :
         {static_cast<Poco::Formatter*>(ours.get()), static_cast<Poco::Formatter*>(pocos.get())}) {
      formatter->setProperty("times", "local");
      formatter->setProperty("pattern", pattern);
    }
    const Poco::Message message("source", "text", Poco::Message::PRIO_DEBUG);
    EXPECT_EQ(formatted(*ours, message), formatted(*pocos, message)) << pattern;
  }
}

// The local time written is the system's: the time stamp of an entry made
// now is what GetLocalTime gives around it.
TEST(LocalTimeFormatter, LocalTimeIsTheSystemsInThisZone) {
  Poco::AutoPtr<LocalTimeFormatter> ours = new LocalTimeFormatter;
  ours->setProperty("pattern", "%Y-%m-%d %H:%M");
  ours->setProperty("times", "local");
  const auto minuteNow = [] {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u", now.wYear, now.wMonth, now.wDay,
                  now.wHour, now.wMinute);
    return std::string(text);
  };
  const std::string before = minuteNow();
  const std::string stamp =
      formatted(*ours, Poco::Message("source", "text", Poco::Message::PRIO_DEBUG));
  const std::string after = minuteNow();
  EXPECT_GE(stamp, before);
  EXPECT_LE(stamp, after);
}

}  // namespace
