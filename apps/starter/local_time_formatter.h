// The start-up log's formatter: Poco's PatternFormatter, writing the same
// text, except that for local times it asks the system for the zone's offset
// once per second of the entries' time instead of twice per entry, and, for a
// pattern that ends with the message text and otherwise prints only the
// time to the second and the priority, makes what comes before the text
// once per second and priority. Under Wine each ask costs about as much as
// the rest of an entry, and the delayed update writes an entry for every
// file it moves.
#pragma once

#include <Poco/PatternFormatter.h>

#include <array>
#include <atomic>
#include <mutex>
#include <optional>
#include <string>

class LocalTimeFormatter : public Poco::PatternFormatter {
 public:
  void format(const Poco::Message& msg, std::string& text) override;
  void setProperty(const std::string& name, const std::string& value) override;
  std::string getProperty(const std::string& name) const override;

 private:
  // Whether this formatter makes the local time, by shifting the entry's
  // time, rather than Poco: not for a pattern that prints the zone (%z, %Z)
  // or the time since the epoch (%E), which a shifted time would change, or
  // that turns to local time itself (%L).
  bool shiftsHere() const;
  // Seconds to add to UTC for local time, as Poco reckons it: the zone's
  // bias, and its daylight bias while daylight saving time is in effect.
  long long offsetSecondsFor(long long utcSecond);
  // Appends what the pattern writes before the text of `msg`, made at
  // `localTime`: made once per second and priority.
  void appendHead(const Poco::Message& msg, const Poco::Timestamp& localTime, std::string& text);

  bool localTimes_ = false;
  bool patternNeedsPoco_ = false;
  bool textComesLast_ = false;  // and all before it lasts a second
  std::mutex headsMutex_;
  long long headsSecond_ = 0;                        // the local second the heads were made for
  std::array<std::optional<std::string>, 9> heads_;  // by priority
  // The last second asked about with its offset, in one word so that
  // threads logging at once read a matching pair:
  // second * kOffsetSpan + offset + kOffsetSpan / 2; -1 when none yet.
  std::atomic<long long> lastSecond_{-1};
};
