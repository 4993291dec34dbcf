#pragma once

// What the program's message box shows, named where the code that decides it
// lives: the widget kit draws the box, the file code below it picks a kind
// without knowing any widget.
namespace vqd {
namespace msgbox {

// The kind picks the box's title and icon; any value not listed shows a warning.
enum Type : int
{
    Warning = 1,
    Tip = 2,
    Error = 3,
    UpgradeFailed = 4,
    UpgradeSucceeded = 5,
    UsbDisconnected = 6,
    ConnectionFailed = 7,
};

// The buttons, named after their captions as (QB_cancel, QB_skip, QB_next);
// an unknown layout shows Notice's.
enum Layout : int
{
    Ok = 0,                 // -, -, 确定
    CancelOk = 1,           // 取消, -, 确定
    NoYes = 2,              // 否, -, 是
    CancelSkipContinue = 3, // 取消, 跳过, 继续
    IgnoreRestore = 4,      // -, 忽略, 恢复出厂
    ClearCancelConfirm = 5, // 清空, 取消 , 确认: closing answers Skip, which is 取消 here
    CancelRetry = 6,        // 取消, -, 重试
    Notice = 7,             // -, -, 确定: short notices that close themselves
    CancelClearData = 8,    // 取消, -, 清空数据: focus starts on 取消; Enter presses the focused one
    EnglishOk = 16,         // -, -, OK
};

// How long most notices stay before they close themselves.
constexpr int CloseAfterMs = 2200;

} // namespace msgbox
} // namespace vqd
