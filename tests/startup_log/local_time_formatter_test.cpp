// The start-up log's formatter writes what Poco's PatternFormatter writes
// with the same properties, for local times too. Run once more in a zone
// west of UTC with daylight saving time (the *_zone entry), where a wrong
// offset, sign or daylight bias shows.
#include "launcher_scenario.h"
#include "local_time_formatter.h"

#include <Poco/AutoPtr.h>
#include <Poco/Message.h>
#include <Poco/PatternFormatter.h>
#include <Poco/Timestamp.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Properties set in this order on both formatters.
struct FormatterCase {
  std::vector<std::pair<const char*, const char*>> settings;
};

const FormatterCase kCases[] = {
    {{{"pattern", "%Y-%m-%d %H:%M:%S [%p]\t%t"}, {"times", "local"}}},  // the start-up log's own
    {{{"pattern", "%Y-%m-%d %H:%M:%S [%p]\t%t"}, {"times", "UTC"}}},
    {{{"pattern", "%H:%M:%S.%i %w %b %e"}, {"times", "local"}}},
    {{{"pattern", "%Y-%m-%d %H:%M:%S %z %Z"}, {"times", "local"}}},  // prints the zone: Poco shifts
    {{{"pattern", "%E %H:%M:%S"}, {"times", "local"}}},  // seconds since the epoch: Poco shifts
    {{{"pattern", "%L%H:%M:%S"}, {"times", "UTC"}}},     // turns to local time itself
    {{{"pattern", "%L%H:%M:%S"}, {"times", "local"}}},
    // "times" first, then a pattern that prints the zone, then one that does
    // not: who shifts follows each change.
    {{{"times", "local"}, {"pattern", "%H:%M:%S %z"}}},
    {{{"times", "local"}, {"pattern", "%H:%M:%S %z"}, {"pattern", "%H:%M:%S"}}},
    // What comes before a text at the end is made once per second and
    // priority; these differ from that shape in one way each.
    {{{"pattern", "%t"}, {"times", "local"}}},
    {{{"pattern", "%q %l %a%A %h %y %n/%o/%f %W %B%t[4]"}, {"times", "local"}}},
    {{{"pattern", "%Y %t!"}, {"times", "local"}}},          // text not last
    {{{"pattern", "%t %t"}, {"times", "local"}}},           // text twice
    {{{"pattern", "%H:%M:%S.%F %t"}, {"times", "local"}}},  // finer than a second
    {{{"pattern", "%s %P %U:%u %t"}, {"times", "local"}}},  // the message's own
    {{{"pattern", "%%t %[key] %H %t"}, {"times", "local"}}},
    {{{"pattern", "[%p] %t"}, {"times", "local"}, {"priorityNames", "F,C,E,W,N,I,D,T"}}},
    {{{"times", "local"}, {"pattern", "%p %t"}, {"pattern", "%S %p %t"}}},
};

// Messages written at each time: priorities that come back within a second,
// and texts that differ.
const std::pair<Poco::Message::Priority, const char*> kMessages[] = {
    {Poco::Message::PRIO_WARNING, "text"}, {Poco::Message::PRIO_DEBUG, "other\ntext"},
    {Poco::Message::PRIO_WARNING, ""},     {Poco::Message::PRIO_CRITICAL, "critical"},
    {Poco::Message::PRIO_DEBUG, "again"},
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
    Poco::AutoPtr<LocalTimeFormatter> ours = new LocalTimeFormatter;
    Poco::AutoPtr<Poco::PatternFormatter> pocos = new Poco::PatternFormatter;
    std::string trace;
    for (const auto& [name, value] : c.settings) {
      ours->setProperty(name, value);
      pocos->setProperty(name, value);
      trace += std::string(name) + "=" + value + " ";
    }
    SCOPED_TRACE(trace);
    EXPECT_EQ(ours->getProperty("times"), pocos->getProperty("times"));
    EXPECT_EQ(ours->getProperty("pattern"), pocos->getProperty("pattern"));
    for (const Poco::Timestamp& time : messageTimes()) {
      for (const auto& [priority, text] : kMessages) {
        Poco::Message message("source", text, priority);
        message.setTime(time);
        message["key"] = "value";
        EXPECT_EQ(formatted(*ours, message), formatted(*pocos, message))
            << time.epochMicroseconds() << " " << priority;
      }
    }
  }
}

// The local time written is the system's: the time stamp of an entry made
// now is what GetLocalTime gives around it.
TEST(LocalTimeFormatter, LocalTimeIsTheSystemsInThisZone) {
  Poco::AutoPtr<LocalTimeFormatter> ours = new LocalTimeFormatter;
  ours->setProperty("pattern", "%Y-%m-%d %H:%M:%S");
  ours->setProperty("times", "local");
  const std::string before = launcher::localTimestamp();
  const std::string stamp =
      formatted(*ours, Poco::Message("source", "text", Poco::Message::PRIO_DEBUG));
  const std::string after = launcher::localTimestamp();
  EXPECT_GE(stamp, before);
  EXPECT_LE(stamp, after);
}

}  // namespace
