/*
 * Parses a channel file into records and reads values out of them. Each line becomes one record.
 * Its first word is the kind, each key=value word becomes a field, and a bare word becomes the
 * detail. Text fields hold UTF-16 code units as four hex digits each, with an optional "u:"
 * prefix. messagesIn rebuilds process messages from "message" records, recordsOf filters by kind
 * and detail, and describeProblems gathers error-like records into one text.
 */
#include "channel_reader.h"

#include "files.h"
#include "text.h"

#include <cstdlib>
#include <sstream>

namespace {

// UTF-16 code units as UTF-8, for failure messages.
std::string utf8(const std::u16string& units) {
  return e2e::wideToUtf8(std::wstring(units.begin(), units.end()));
}

}  // namespace

std::string ChannelRecord::field(const std::string& key) const {
  auto found = fields.find(key);
  // A missing key and an empty value both give an empty string.
  return found == fields.end() ? std::string() : found->second;
}

int ChannelRecord::number(const std::string& key) const {
  // A missing or non-numeric field gives 0.
  return std::atoi(field(key).c_str());
}

std::u16string ChannelRecord::text(const std::string& key) const {
  return decodeUnits(field(key));
}

std::u16string decodeUnits(const std::string& hex) {
  std::u16string units;
  // Only a leading "u:" is skipped; a string shorter than two characters simply compares unequal.
  const size_t start = hex.compare(0, 2, "u:") == 0 ? 2 : 0;
  // Reads whole four-digit groups only, so "00480069" gives units 0x0048 and 0x0069, and a
  // trailing partial group such as the "1" in "00411" is dropped.
  for (size_t i = start; i + 4 <= hex.size(); i += 4)
    units.push_back(static_cast<char16_t>(std::strtoul(hex.substr(i, 4).c_str(), nullptr, 16)));
  return units;
}

std::u16string stringArgument(const std::string& argument) {
  const std::string prefix = "string:";
  if (argument.compare(0, prefix.size(), prefix) != 0)
    return u"<not a string: " + std::u16string(argument.begin(), argument.end()) + u">";
  return decodeUnits(argument.substr(prefix.size()));
}

std::vector<ChannelRecord> readChannel(const std::wstring& file) {
  std::vector<ChannelRecord> records;
  std::istringstream in(e2e::readFile(file));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    ChannelRecord record;
    // An empty line leaves kind empty, and the record is still kept.
    words >> record.kind;
    std::string word;
    while (words >> word) {
      const size_t equals = word.find('=');
      if (equals == std::string::npos)
        record.detail = word;
      else
        record.fields[word.substr(0, equals)] = word.substr(equals + 1);
    }
    records.push_back(record);
  }
  return records;
}

std::vector<ProcessMessage> messagesIn(const std::vector<ChannelRecord>& records) {
  std::vector<ProcessMessage> messages;
  for (const ChannelRecord& record : recordsOf(records, "message")) {
    ProcessMessage message;
    message.browser = record.number("browser");
    message.context = record.number("context");
    message.name = record.text("name");
    message.size = record.number("size");
    // The size field decides how many argN fields are read; an absent arg gives an empty string,
    // and size 0 or below gives none.
    for (int i = 0; i < message.size; ++i)
      message.arguments.push_back(record.field("arg" + std::to_string(i)));
    messages.push_back(message);
  }
  return messages;
}

std::vector<ChannelRecord> recordsOf(const std::vector<ChannelRecord>& records,
                                     const std::string& kind,
                                     const std::string& detail) {
  std::vector<ChannelRecord> found;
  for (const ChannelRecord& record : records) {
    // An empty detail matches records of that kind with any detail.
    if (record.kind == kind && (detail.empty() || record.detail == detail))
      found.push_back(record);
  }
  return found;
}

std::string describeProblems(const std::vector<ChannelRecord>& records) {
  std::string text;
  for (const ChannelRecord& record : records) {
    // A load-failed record carries its text in "page"; the other two kinds use "text".
    if (record.kind == "script-error" || record.kind == "console" || record.kind == "load-failed")
      text += record.kind + ": " +
              utf8(record.text(record.kind == "load-failed" ? "page" : "text")) + "\n";
  }
  return text;
}
