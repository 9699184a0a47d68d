// The box that tells the user the system is busy and the start is given up.
#pragma once

// MessageBoxW "系统正忙，请稍候再试！", caption "提示", no owner, MB_OK.
void showSystemBusy();
