// Names the launcher's walk cannot place are refused before anything is
// written; every form Windows takes for a device is one of them.
#include "folder_mapping.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DeviceNames, EveryDeviceFormIsRefused) {
  const wchar_t* const devices[] = {
      L"CON",      L"prn",      L"Aux",        L"nul",           L"COM0",      L"com9",
      L"LPT0",     L"lpt9",     L"COM\u00B9",  L"LPT\u00B2",     L"com\u00B3", L"CONIN$",
      L"conout$",  L"aux.txt",  L"NUL.tar.gz", L"COM\u00B9.txt", L"con .txt",  L"LPT\u00B2 .log",
      L"CONIN$.x", L"prn   .a",
  };
  for (const wchar_t* name : devices) {
    SCOPED_TRACE(::testing::PrintToString(std::wstring(name)));
    EXPECT_FALSE(walkKeepsName(name));
  }
}

TEST(DeviceNames, NamesThatOnlyLookLikeDevicesArePlaced) {
  const wchar_t* const names[] = {L"CONSOLE",  L"COM10", L"LPT",       L"COMx.txt",      L"xcon",
                                  L"con_.txt", L"CONIN", L"COM\u2074", L"auxiliary.dll", L".con"};
  for (const wchar_t* name : names) {
    SCOPED_TRACE(::testing::PrintToString(std::wstring(name)));
    EXPECT_TRUE(walkKeepsName(name));
  }
}

}  // namespace
