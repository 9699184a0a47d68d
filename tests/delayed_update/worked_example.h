// The worked example of a staged update, applied both in the test process and
// by the real starter.exe: the program directory holds app.dll and res\a.png;
// staged are app.dll, new.dll, res\a.png and res\b.png. The contents carry
// CR LF, NUL and high bytes, so any text-mode copy shows. What the update
// leaves and logs is written here once, for both.
#pragma once

#include "log_line.h"
#include "program_dir.h"

#include <string>
#include <vector>

namespace workedExample {

// The program directory's files before the update, and the staged ones.
extern const std::string kOldApp;
extern const std::string kOldPng;
extern const std::string kNewApp;
extern const std::string kNewDll;
extern const std::string kNewPng;
extern const std::string kNewB;

void stage(const e2e::ProgramDir& dir);

// Every staged file in place, no staging or backup directory left.
void expectApplied(const e2e::ProgramDir& dir);
// The walk failed at the staged res\a.png: what it had replaced is back,
// new.dll (which had no predecessor) stays, res\b.png never came; no staging
// or backup directory left.
void expectRestored(const e2e::ProgramDir& dir);

// What the update logs; `program` ends with a backslash, `backup` is the
// backup directory the update named in its third line.
std::vector<LogLine> appliedLines(const std::string& program, const std::string& backup);
// The same up to the failure at res\a.png, held for good (retried first),
// then the two restores in the order of withRestoresSorted.
std::vector<LogLine> restoredLines(const std::string& program, const std::string& backup);

// The restores run in no defined order: the lines with their trailing run of
// "restore file" lines sorted by text.
std::vector<LogLine> withRestoresSorted(std::vector<LogLine> lines);

}  // namespace workedExample
