// The small volume that run_on_small_volume.sh mounts for a test run.
#pragma once

#include <string>

namespace e2e {

// The volume named in ZEL_SMALL_VOLUME, as a Windows path with a trailing
// backslash; empty when none was mounted for this run.
std::wstring smallVolume();

}  // namespace e2e
