/*
 * Counts, in the runtime's record file, lines that start with the 23 characters "hook
 * browser-destroyed ", and among them those whose number after " references=" parses as 1. An
 * unopenable file leaves every field 0.
 */
#include "browser_references.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

browser_reference_report read_browser_references(const wchar_t* channel_path) {
  browser_reference_report report = {0, 0, 0};
  char line[1024];
  FILE* file = _wfopen(channel_path, L"r");
  if (!file)
    return report;
  report.readable = 1;
  while (fgets(line, sizeof line, file)) {
    const char* references;
    /* A line longer than the buffer is read in pieces; only a piece that begins a line can match
       this prefix. */
    if (strncmp(line, "hook browser-destroyed ", 23) != 0)
      continue;
    ++report.browsers;
    references = strstr(line, " references=");
    /* The 12 skipped characters are " references=" itself; strtol stops at the first non-digit, so
       "references=1 more" counts as 1. */
    if (references && strtol(references + 12, NULL, 10) == 1)
      ++report.browsers_balanced;
  }
  fclose(file);
  return report;
}
