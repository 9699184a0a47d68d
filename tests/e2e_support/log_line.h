// A line of the start-up log as the tests compare it: its priority by first
// letter ('D'ebug, 'W'arning, 'C'ritical) and its text; as read back from
// log\start.log (launcher::LogEntry) or captured from the logger.
#pragma once

#include <ostream>
#include <string>

struct LogLine {
  char priority;
  std::string text;
  bool operator==(const LogLine& other) const {
    return priority == other.priority && text == other.text;
  }
};

inline std::ostream& operator<<(std::ostream& out, const LogLine& line) {
  return out << line.priority << ' ' << line.text;
}

inline LogLine debug(const std::string& text) {
  return {'D', text};
}
