// Message boxes: a drawn modal box with an icon, the text (wrapped to the box) and its buttons,
// over its owner (which is disabled meanwhile) or over whatever shows when there is none.
//
// A hook, when set, replaces the drawn box: the script runner logs each box and answers it from
// its queue, tests record them. The hook runs on the thread that called MessageBoxW.
#pragma once
#include <string>
#include <vector>

#include "platform/types.h"

enum : UINT {
    MB_OK = 0x0000, MB_OKCANCEL = 0x0001, MB_ABORTRETRYIGNORE = 0x0002, MB_YESNOCANCEL = 0x0003,
    MB_YESNO = 0x0004, MB_RETRYCANCEL = 0x0005, MB_TYPEMASK = 0x000F,
    MB_ICONHAND = 0x0010, MB_ICONERROR = MB_ICONHAND, MB_ICONSTOP = MB_ICONHAND,
    MB_ICONQUESTION = 0x0020, MB_ICONEXCLAMATION = 0x0030, MB_ICONWARNING = MB_ICONEXCLAMATION,
    MB_ICONASTERISK = 0x0040, MB_ICONINFORMATION = MB_ICONASTERISK, MB_ICONMASK = 0x00F0,
    MB_DEFBUTTON1 = 0x0000, MB_DEFBUTTON2 = 0x0100, MB_DEFBUTTON3 = 0x0200,
    MB_APPLMODAL = 0x0000, MB_SYSTEMMODAL = 0x1000, MB_TASKMODAL = 0x2000,
    MB_SETFOREGROUND = 0x10000, MB_TOPMOST = 0x40000,
};

// Returns the button chosen (IDOK, IDCANCEL, IDYES, IDNO, ...); Escape (the Back key) answers
// IDCANCEL or IDNO where the box has one, Enter the default button. 0 for a text longer than
// PLATFORM_UI_TEXT_MAX. Null text or caption show as empty ("Error" for a null caption).
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

// The hook: its result is MessageBoxW's. Null removes it.
typedef int (*PlatformMessageBoxHook)(HWND owner, const wchar_t *text, const wchar_t *caption,
                                      UINT type);
void PlatformSetMessageBoxHook(PlatformMessageBoxHook hook);
PlatformMessageBoxHook PlatformGetMessageBoxHook();

// Names for logs: "error", "warning", "information", "question", "none"; "ok", "okcancel",
// "yesno", "yesnocancel", "retrycancel", "abortretryignore".
const char *PlatformMessageBoxIconName(UINT type);
const char *PlatformMessageBoxButtonsName(UINT type);
// The buttons of a box in order (IDOK ...), and its first one (the answer when none is queued).
std::vector<int> PlatformMessageBoxButtons(UINT type);
int PlatformMessageBoxFirstButton(UINT type);

// A ready-made recorder for tests: installs itself as the hook; every box is kept, and answered
// from the queue (else with its first button).
struct PlatformMessageBoxRecord {
    std::wstring text;
    std::wstring caption;
    UINT type;
    HWND owner;
    int answer;
};
void PlatformStartMessageBoxRecorder();
void PlatformStopMessageBoxRecorder();
void PlatformQueueMessageBoxAnswer(int id);
const std::vector<PlatformMessageBoxRecord> &PlatformRecordedMessageBoxes();
void PlatformClearRecordedMessageBoxes();
