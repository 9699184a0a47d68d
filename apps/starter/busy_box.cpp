/*
 * Shows the busy message in a box with no owner and returns once it is closed.
 */
#include "busy_box.h"

#include <windows.h>

void showSystemBusy() {
  MessageBoxW(nullptr, L"系统正忙，请稍候再试！", L"提示", MB_OK);
}
