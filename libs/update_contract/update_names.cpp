/*
 * Joins the log folder and file names into the launcher's relative log path.
 */
#include "update_names.h"

std::wstring launcherLogPath() {
  return std::wstring(kLauncherLogFolder) + L"\\" + kLauncherLogFile;
}
