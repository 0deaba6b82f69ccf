// Platform-internal: what the parts of the UI kit share (start-up, sizes, fonts, colours, the
// message filter and the modal loop).
#pragma once
#include <functional>
#include <string>

#include "platform/gdi.h"
#include "platform/text.h"
#include "platform/window.h"

// Registers the control classes and installs the message filter; idempotent. Every public entry
// point of the kit calls it, so a program needs no start-up call.
void PlatformUiInit();

// Pixels at 96 dpi scaled to the screen's dpi (at least 1 for a nonzero size).
int UiScale(int pixels96);
int UiDpi();

// The kit's fonts (shared, never deleted by callers): the default GUI font and its bold form.
HFONT UiFont();
HFONT UiBoldFont();
// The font a control was given with WM_SETFONT, else UiFont().
HFONT UiFontOf(HWND hwnd);

// Colours of the handheld look.
const COLORREF kUiWhite = RGB(255, 255, 255);
const COLORREF kUiBlack = RGB(0, 0, 0);
const COLORREF kUiBarColour = RGB(0x2E, 0x3D, 0x52);      // soft-key bar and title strip
const COLORREF kUiBarPressed = RGB(0x4E, 0x6A, 0x8E);
const COLORREF kUiBarGreyText = RGB(0x8A, 0x96, 0xA6);
const COLORREF kUiGreyText = RGB(0x80, 0x80, 0x80);
const COLORREF kUiFrame = RGB(0x50, 0x50, 0x50);
const COLORREF kUiFaceColour = RGB(0xE4, 0xE8, 0xEE);      // push buttons, scroll bar track
COLORREF UiHighlight();
COLORREF UiHighlightText();

// Private messages of the kit's controls, posted by the script actions: a selection as the user
// makes it (wParam the index), the activation of a list view's focused row, the focus given to an
// edit with its whole text selected.
enum : UINT { kUiMsgUserSelect = 0x07E0, kUiMsgUserActivate = 0x07E1, kUiMsgUserFocus = 0x07E2 };

// Posts a command as the user's choice gives it, followed by a WM_NULL: a loop that checks its
// flags once it has the next message (the file browser's) sees at once what the command did.
void UiPostCommand(HWND target, UINT command, LPARAM lParam);
// Posts just the WM_NULL (after a notification that was sent).
void UiPostWake(HWND target);

// Runs the calling thread's messages (get, translate, dispatch) until done() holds. done() is
// asked after every message and whenever the thread had nothing to do, so a flag set by the
// script runner's command is seen. A WM_QUIT is posted again and ends the loop: false.
// A quit request (quit_request.h) runs cancel() once, which should end the loop as Cancel
// would; if done() still does not hold, or there is no cancel(), the loop ends: false.
bool UiModalLoop(const std::function<bool()> &done, const std::function<void()> &cancel = nullptr);
// The quit request's canceller: Cancel posted to the thread's open modeless dialogs.
bool UiCancelDialogsForQuit();

// Parts of the message filter, asked in this order before a message is dispatched; each returns
// true when it consumed the message.
bool UiMenuFilter(const MSG *msg);      // an open menu takes keys and the stylus
bool UiGestureFilter(const MSG *msg);   // a tap-and-hold in progress keeps the stylus
bool UiComboFilter(const MSG *msg);     // an open drop-down list takes keys and outside taps
bool UiMessageBoxFilter(const MSG *msg); // keys of an open message box
bool UiSoftKeyFilter(const MSG *msg);   // VK_TSOFT1 / VK_TSOFT2
bool UiDialogFilter(const MSG *msg);    // keys of the modal dialogs

// Closes an open drop-down list (a menu or a modal loop is starting).
void UiCloseDroppedCombo();

// Class registration of each part (called once by PlatformUiInit).
void UiRegisterMenuClasses();
void UiRegisterMenuBarClass();
void UiRegisterDialogClasses();
void UiRegisterStaticClass();
void UiRegisterButtonClass();
void UiRegisterComboClass();
void UiRegisterEditClass();
void UiRegisterListViewClass();
void UiRegisterMessageBoxClass();

// The screen in pixels, and the area menus and drop-down lists may cover (above the soft-key row).
RECT UiScreenRect();
RECT UiMenuArea();

// Copies `text` into a buffer of maxCount characters (always terminated, cut if needed); returns
// the characters copied.
int UiCopyText(const std::wstring &text, wchar_t *buffer, int maxCount);
// Length of a NUL-terminated text, stopping once it exceeds `limit` (then limit + 1).
size_t UiBoundedLength(const wchar_t *text, size_t limit);
