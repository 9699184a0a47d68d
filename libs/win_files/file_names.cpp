/*
 * Compares names letter case aside, by uppercasing both with CharUpperBuffW and comparing exactly.
 */
#include "file_names.h"

#include <windows.h>

std::wstring foldedName(const std::wstring& text) {
  std::wstring folded = text;
  if (!folded.empty())
    CharUpperBuffW(&folded[0], static_cast<DWORD>(folded.size()));
  return folded;
}

bool sameFileName(const std::wstring& a, const std::wstring& b) {
  return foldedName(a) == foldedName(b);
}
