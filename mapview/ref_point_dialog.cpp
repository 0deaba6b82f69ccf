/*
 * Runs the dialog that edits one reference point of the map's calibration, the one
 * keyState.refPointPickIndex selects. OnInitDialog fills the controls from that point, and until
 * OK whatever is typed or inserted lives only in the controls. OnOk writes it back together with
 * the image position of the view centre, saves the points and recalibrates; Cancel just closes.
 * ComputeRefPointDialogLayout works out the rectangles from numbers alone, and LayOut applies them
 * at the start and on WM_SIZE.
 */
#include "mapview/ref_point_dialog.h"

#include <cwchar>

#include "shell/key_state.h"
#include "shell/program_window.h"
#include "shell/menu_bar.h"
#include "mapmodel/calibration.h"
#include "mapmodel/dms.h"
#include "mapmodel/map_state.h"
#include "mapmodel/ref_point_file.h"
#include "mapview/track_reader.h"
#include "shell/screen_metrics.h"
#include "gps/serial_link.h"
#include "platform/win.h"
#include "shell/view_font.h"

namespace {

// The eight inputs the check box enables.
const int kInputs[8] = {IDC_LAT_DEGREES, IDC_LAT_MINUTES, IDC_LAT_SECONDS, IDC_LAT_HEMISPHERE,
                        IDC_LON_DEGREES, IDC_LON_MINUTES, IDC_LON_SECONDS, IDC_LON_HEMISPHERE};

// Characters read from each field: 19, the longitude seconds 9.
enum { FIELD_CHARS = 20, LON_SECONDS_CHARS = 10 };

// A control does not own the font WM_SETFONT gives it, so both are kept here until WM_DESTROY.
HFONT normalFont = nullptr;
HFONT boldFont = nullptr;

void LoadText(UINT id, wchar_t *buffer, int size) { LoadStringW(GetModuleHandleW(nullptr), id, buffer, size); }

void AddEntry(HWND dialog, int id, UINT stringId) {
    wchar_t text[32];
    LoadText(stringId, text, 32);
    SendDlgItemMessageW(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

void Select(HWND dialog, int id, int entry) { SendDlgItemMessageW(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(entry), 0); }

// Entry 1 is south or west. Anything else counts as 0, north or east, including the CB_ERR of a
// list with no selection.
int Selected(HWND dialog, int id) { return SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0) == 1 ? 1 : 0; }

void EnableInputs(HWND dialog, BOOL enable) {
    for (int id : kInputs) EnableWindow(GetDlgItem(dialog, id), enable);
}

void ShowField(HWND dialog, int id, double value) {
    wchar_t text[64];
    FormatDmsField(value, text, 64);
    SetDlgItemTextW(dialog, id, text);
}

// One coordinate into its three fields and its hemisphere list.
void ShowDms(HWND dialog, const int ids[3], int list, Dms dms) {
    ShowField(dialog, ids[0], dms.degrees);
    ShowField(dialog, ids[1], dms.minutes);
    ShowField(dialog, ids[2], dms.seconds);
    Select(dialog, list, dms.hemisphere);
}

const int kLatFields[3] = {IDC_LAT_DEGREES, IDC_LAT_MINUTES, IDC_LAT_SECONDS};
const int kLonFields[3] = {IDC_LON_DEGREES, IDC_LON_MINUTES, IDC_LON_SECONDS};

// The count passed to GetDlgItemTextW includes the NUL, so longitude seconds of 12.3456789 are
// read as 12.345678. secondsChars must not exceed FIELD_CHARS, the size of the buffer.
double ReadCoordinate(HWND dialog, const int ids[3], int list, int secondsChars) {
    wchar_t degrees[FIELD_CHARS], minutes[FIELD_CHARS], seconds[FIELD_CHARS];
    GetDlgItemTextW(dialog, ids[0], degrees, FIELD_CHARS);
    GetDlgItemTextW(dialog, ids[1], minutes, FIELD_CHARS);
    GetDlgItemTextW(dialog, ids[2], seconds, secondsChars);
    return DmsToDegrees(degrees, minutes, seconds, Selected(dialog, list));
}

void CreateFonts(HWND dialog) {
    const LOGFONTW normal = ViewFontDescription(screenMetrics.LayoutUnit, FW_NORMAL);
    const LOGFONTW bold = ViewFontDescription(screenMetrics.LayoutUnit, FW_BOLD);
    normalFont = CreateFontIndirectW(&normal);
    boldFont = CreateFontIndirectW(&bold);
    const int normalIds[] = {IDC_LAT_HEMISPHERE, IDC_LON_HEMISPHERE, IDC_LAT_DEGREES, IDC_LAT_MINUTES,
                             IDC_LAT_SECONDS,    IDC_LON_DEGREES,    IDC_LON_MINUTES, IDC_LON_SECONDS};
    for (int id : normalIds) SendDlgItemMessageW(dialog, id, WM_SETFONT, reinterpret_cast<WPARAM>(normalFont), TRUE);
    // Walks a range of ids, so the label ids must stay consecutive, and an id put between them
    // gets this font too.
    for (int id = IDC_LAT_DEGREE_LABEL; id <= IDC_LAT_HEMISPHERE_LABEL; id++)
        SendDlgItemMessageW(dialog, id, WM_SETFONT, reinterpret_cast<WPARAM>(normalFont), TRUE);
    for (int id : {IDC_REF_ENABLED, IDC_LAT_GROUP, IDC_LON_GROUP})
        SendDlgItemMessageW(dialog, id, WM_SETFONT, reinterpret_cast<WPARAM>(boldFont), TRUE);
}

void DeleteFonts() {
    if (normalFont) DeleteObject(normalFont);
    if (boldFont) DeleteObject(boldFont);
    normalFont = boldFont = nullptr;
}

void LayOut(HWND dialog) {
    RECT client = {0, 0, 0, 0};
    GetClientRect(dialog, &client);
    HDC dc = GetDC(dialog);
    HFONT previous = nullptr;
    // Measured with a font made here, since a WM_SIZE may arrive before CreateFonts has run. The
    // width found sets the label column of every row.
    HFONT font = CreateViewFont(dc, screenMetrics.LayoutUnit, 700, &previous);
    SIZE second = {0, 0};
    GetTextExtentPoint32W(dc, L"Second:", 7, &second);
    ReleaseViewFont(dc, font, previous);
    ReleaseDC(dialog, dc);
    const RefPointDialogLayout layout = ComputeRefPointDialogLayout(screenMetrics.LayoutUnit, client, second.cx);
    for (int i = 0; i < REF_DIALOG_CONTROLS; i++) {
        const RECT &r = layout.rects[i];
        MoveWindow(GetDlgItem(dialog, layout.ids[i]), r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    }
}

void OnInitDialog(HWND dialog) {
    SHINITDLGINFO info = {SHIDIM_FLAGS, dialog, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN};
    SHInitDialog(&info);
    CreateDialogMenuBar(dialog, MENU_REF_POINT_DIALOG);
    // The order is a rule: an entry's index is the hemisphere number ShowDms selects and OnOk
    // reads back, 0 for north and east, 1 for south and west. The lists must be filled before
    // anything is selected.
    AddEntry(dialog, IDC_LAT_HEMISPHERE, IDS_NORTH);
    AddEntry(dialog, IDC_LAT_HEMISPHERE, IDS_SOUTH);
    AddEntry(dialog, IDC_LON_HEMISPHERE, IDS_EAST);
    AddEntry(dialog, IDC_LON_HEMISPHERE, IDS_WEST);
    Select(dialog, IDC_LAT_HEMISPHERE, 0);
    Select(dialog, IDC_LON_HEMISPHERE, 0);

    const MapPoint &point = calibration.ReferencePoints[keyState.refPointPickIndex];
    ShowDms(dialog, kLatFields, IDC_LAT_HEMISPHERE, DegreesToDms(point.latitude));
    ShowDms(dialog, kLonFields, IDC_LON_HEMISPHERE, DegreesToDms(point.longitude));
    CheckDlgButton(dialog, IDC_REF_ENABLED, point.valid ? BST_CHECKED : BST_UNCHECKED);
    // CheckDlgButton sends no BN_CLICKED, so OnCommand does not run and the inputs have to be
    // matched to the box here.
    EnableInputs(dialog, point.valid ? TRUE : FALSE);

    wchar_t label[64], text[80];
    LoadText(IDS_ENABLE_REF_POINT, label, 64);
    std::swprintf(text, 80, L"%ls %d", label, keyState.refPointPickIndex + 1);
    SetDlgItemTextW(dialog, IDC_REF_ENABLED, text);
    CreateFonts(dialog);
    LayOut(dialog);
}

// Ticks the box if needed, then overwrites all eight inputs: with the fix while the link runs and
// has a valid one, otherwise with zeros, north and east.
void InsertGpsCoordinates(HWND dialog) {
    if (IsDlgButtonChecked(dialog, IDC_REF_ENABLED) != BST_CHECKED) {
        CheckDlgButton(dialog, IDC_REF_ENABLED, BST_CHECKED);
        EnableInputs(dialog, TRUE);
    }
    if (LinkRunning() && LinkValidFix()) {
        ShowDms(dialog, kLatFields, IDC_LAT_HEMISPHERE, DegreesToDmsTruncated(mapModel.FixOnWorld.latitude));
        ShowDms(dialog, kLonFields, IDC_LON_HEMISPHERE, DegreesToDmsTruncated(mapModel.FixOnWorld.longitude));
    } else {
        ShowDms(dialog, kLatFields, IDC_LAT_HEMISPHERE, Dms{0, 0, 0, 0});
        ShowDms(dialog, kLonFields, IDC_LON_HEMISPHERE, Dms{0, 0, 0, 0});
    }
}

void OnOk(HWND dialog) {
    MapPoint &point = calibration.ReferencePoints[keyState.refPointPickIndex];
    // The coordinates are stored even when the box is clear; only `valid` records its state.
    point.latitude = ReadCoordinate(dialog, kLatFields, IDC_LAT_HEMISPHERE, FIELD_CHARS);
    point.longitude = ReadCoordinate(dialog, kLonFields, IDC_LON_HEMISPHERE, LON_SECONDS_CHARS);
    point.valid = IsDlgButtonChecked(dialog, IDC_REF_ENABLED) == BST_CHECKED ? 1 : 0;
    // Taken before RecalibrateMap, because a failure there puts the saved view centre back and the
    // picked spot would be lost.
    point.imageX = mapModel.MapViewCentrePoint.imageX;
    point.imageY = mapModel.MapViewCentrePoint.imageY;
    SaveReferencePoints(dialog);
    if (!RecalibrateMap(mainWindow)) mapModel.MapViewCentrePoint = mapModel.SavedViewCentrePoint;
    mapModel.RefPointPickMode = 0;
    keyState.arrowKeyMode = 0;
    EndDialog(dialog, IDOK);
}

BOOL OnCommand(HWND dialog, int id, int code) {
    switch (id) {
    case IDC_REF_ENABLED:
        if (code == BN_CLICKED) EnableInputs(dialog, IsDlgButtonChecked(dialog, IDC_REF_ENABLED) == BST_CHECKED);
        return TRUE;
    case CMD_INSERT_GPS_COORD: InsertGpsCoordinates(dialog); return TRUE;
    case IDOK: OnOk(dialog); return TRUE;
    case CMD_DIALOG_CANCEL:
    case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
    default: return FALSE;
    }
}

}  // namespace

// TRUE from WM_INITDIALOG lets the dialog manager set the focus. FALSE leaves a message to its
// default handling as well, so WM_SIZE and WM_DESTROY only add a step.
INT_PTR RefPointDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG: OnInitDialog(dialog); return TRUE;
    case WM_SIZE: LayOut(dialog); return FALSE;
    case WM_COMMAND: return OnCommand(dialog, LOWORD(wParam), HIWORD(wParam));
    case WM_SETTINGCHANGE:
        if (wParam == SETTINGCHANGE_RESET) {
            HandToMainWindow(dialog, WM_SETTINGCHANGE, wParam, 0);
            InvalidateRect(dialog, nullptr, TRUE);
        }
        return FALSE;
    case WM_DESTROY: DeleteFonts(); return FALSE;
    default: return FALSE;
    }
}

INT_PTR RunSetRefPointDialog(HWND owner) {
    RegisterRefPointDialogResources();
    const INT_PTR result = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(DIALOG_REF_POINT), owner,
                                           RefPointDialogProc, 0);
    // DialogBoxParamW returns 0 or -1 when it cannot create the dialog; the caller sees either as
    // a cancel.
    return result == IDOK ? IDOK : IDCANCEL;
}

// Derives the horizontal measures from u, the client width and the label width lw. With u 16,
// width 240 and lw 50, the groups run from 12 to 228, labels start at 24 and inputs run from 90 to
// 216: left and right margins match, and one u separates label and input.
RefPointDialogLayout ComputeRefPointDialogLayout(int u, RECT client, int lw) {
    const int iw = client.right - client.left - 4 * u - lw;
    const int gw = u / 2 + client.right - 2 * u - client.left;
    const int gx = u - u / 4, lx = 3 * u / 2, ix = lw + 5 * u / 2;
    RefPointDialogLayout l = {};
    int n = 0;
    // Fills ids and rects in call order. LayOut reads REF_DIALOG_CONTROLS entries, so the calls
    // below must add up to that number.
    auto put = [&](int id, int x, int y, int w, int h) {
        l.ids[n] = id;
        l.rects[n] = RECT{x, y, x + w, y + h};
        ++n;
    };
    auto row = [&](int labelId, int inputId, int y) {
        put(labelId, lx, y, lw, u);
        put(inputId, ix, y, iw, u);
    };
    put(IDC_REF_ENABLED, gx, u / 2 - 2, gw, u + 4);
    put(IDC_LAT_GROUP, gx, 2 * u, gw, 8 * u - 5);
    row(IDC_LAT_HEMISPHERE_LABEL, IDC_LAT_HEMISPHERE, 3 * u + u / 2);
    // With u 16 the rows stand at 80, 104 and 128, one and a half u apart, after the hemisphere
    // row at 56; the last ends at 144, inside the group's bottom at 155. Label and input ids must
    // run in the same order.
    for (int i = 0; i < 3; i++) row(IDC_LAT_DEGREE_LABEL + i, IDC_LAT_DEGREES + i, u * (3 * i + 9) / 2 + u / 2);
    // With u 16 this group starts at 163, 8 below the first one's bottom, and its rows at 187,
    // 211, 235 and 259 repeat the first group's spacing.
    put(IDC_LON_GROUP, gx, 11 * u - u / 3 - u / 2, gw, 8 * u - 5);
    row(IDC_LON_HEMISPHERE_LABEL, IDC_LON_HEMISPHERE, 12 * u - u / 3);
    row(IDC_LON_DEGREE_LABEL, IDC_LON_DEGREES, 9 * u / 2 + 9 * u - u / 3);
    row(IDC_LON_DEGREE_LABEL + 1, IDC_LON_MINUTES, 9 * u + 12 * u / 2 - u / 3);
    row(IDC_LON_DEGREE_LABEL + 2, IDC_LON_SECONDS, 9 * u + 15 * u / 2 - u / 3);
    put(IDC_REF_TEXT_LINE, 0, 20 * u - u / 3 - u / 2, iw, u);
    return l;
}
