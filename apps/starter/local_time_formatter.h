// The start-up log's formatter: Poco's PatternFormatter, writing the same
// text, except that for local times it asks the system for the zone's offset
// once per second of the entries' time instead of twice per entry. Under Wine
// each ask costs about as much as the rest of an entry, and the delayed
// update writes an entry for every file it moves.
#pragma once

#include <Poco/PatternFormatter.h>

#include <atomic>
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

  bool localTimes_ = false;
  bool patternNeedsPoco_ = false;
  // The last second asked about with its offset, in one word so that
  // threads logging at once read a matching pair:
  // second * kOffsetSpan + offset + kOffsetSpan / 2; -1 when none yet.
  std::atomic<long long> lastSecond_{-1};
};
