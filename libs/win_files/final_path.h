// The path a file really has: every symbolic link and junction on the way to
// it followed. An elevated program decides where it writes by this, never by
// the name it was handed.
#pragma once

#include <windows.h>

#include <string>

// The final path of the file or directory open in `handle`, in the form the
// wide Win32 calls take ("C:\App\starter.exe", "\\server\share\..."); empty
// when the system cannot tell it.
std::wstring finalPathOf(HANDLE handle);
