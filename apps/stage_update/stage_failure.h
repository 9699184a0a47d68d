// How a staging step reports a refusal or a failure: the outcome that becomes
// the exit code, and a text for people.
#pragma once

#include "stage_update.h"

#include <string>

struct StageFailure {
  StageOutcome outcome;
  std::wstring message;
};

[[noreturn]] inline void failStage(StageOutcome outcome, const std::wstring& message) {
  throw StageFailure{outcome, message};
}

// The system's text for a Win32 error code, without its line end.
std::wstring systemMessage(unsigned long error);

// A write to `path` refused with `error`: diskFull when the volume is full,
// else cannotWrite.
[[noreturn]] void failWrite(const std::wstring& path, unsigned long error);
