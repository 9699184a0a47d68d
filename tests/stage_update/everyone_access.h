// Rights given to everyone on a file or folder, as a world-writable download
// folder has them; under Wine that is its Unix mode bits for others.
#pragma once

#include <string>

// Grants everyone every right on the file or folder at `path`.
bool letEveryoneChange(const std::wstring& path);
