/*
 * Describes the About box as a table of controls in code and runs it with its own dialog
 * procedure. The template has to be registered before the box is run, because DialogBoxParamW asks
 * for it by the number DIALOG_ABOUT. The icon's handle is loaded at WM_INITDIALOG, drawn at
 * WM_PAINT and freed at WM_DESTROY.
 */
#include "app/about_box.h"

#include "app/main_window.h"
#include "platform/win.h"
#include "resources/program_resources.h"

const wchar_t kAboutNameAndVersion[] = L"Satrova 1.0";
const wchar_t kAboutDisclaimer[] = L"Use at your own risk.";

namespace {

// Pixels of the icon's top-left corner (the icon is 32 x 32); the texts, in dialog units, start
// to its right and below it.
const int kIconX = 8;
const int kIconY = 8;

// Both texts have to end inside the 144 units of the template's width: 36 + 100 = 136 and 6 + 132
// = 138.
const PlatformDialogControlResource kAboutControls[] = {
    {L"STATIC", kAboutNameAndVersion, IDC_ABOUT_NAME, WS_VISIBLE | SS_LEFT, 0, 36, 10, 100, 10},
    {L"STATIC", kAboutDisclaimer, IDC_ABOUT_DISCLAIMER, WS_VISIBLE | SS_LEFT, 0, 6, 36, 132, 10},
};

// Null while no box is open or when the bitmap could not be loaded; painting then skips the icon.
HBITMAP aboutIcon = nullptr;

void PaintIcon(HWND dialog) {
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint run even without an icon: they validate the window, and without them
    // WM_PAINT would keep coming.
    HDC dc = BeginPaint(dialog, &ps);
    // The icon's magenta background lets the dialog's white show through.
    if (aboutIcon) TransparentImage(dc, kIconX, kIconY, 32, 32, aboutIcon, 0, 0, 32, 32, RGB(255, 0, 255));
    EndPaint(dialog, &ps);
}

INT_PTR AboutProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG: {
        SHINITDLGINFO info = {SHIDIM_FLAGS, dialog, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN};
        SHInitDialog(&info);
        aboutIcon = LoadBitmapW(programInstance, MAKEINTRESOURCEW(PROGRAM_ICON));
        return TRUE;
    }
    case WM_PAINT: PaintIcon(dialog); return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    case WM_DESTROY:
        if (aboutIcon) DeleteObject(aboutIcon);
        aboutIcon = nullptr;
        return FALSE;
    default: return FALSE;
    }
}

}  // namespace

void RegisterAboutBox() {
    const PlatformDialogResource about = {kProgramCaption, 0, 0, 0, 0, 144, 100, kAboutControls,
                                          static_cast<int>(sizeof kAboutControls / sizeof kAboutControls[0])};
    PlatformRegisterDialogResource(DIALOG_ABOUT, &about);
}

void RunAboutBox(HWND owner) { DialogBoxParamW(programInstance, MAKEINTRESOURCEW(DIALOG_ABOUT), owner, AboutProc, 0); }
