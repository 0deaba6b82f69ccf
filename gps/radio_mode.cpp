#include "gps/radio_mode.h"

#include "platform/win.h"
#include "resources/program_resources.h"

// Exit switches the radio off again only when Start GPS or a search switched it on.
int radioSwitchedOn = 0;

namespace {

typedef int (*GetModeFn)(DWORD *mode);
typedef int (*SetModeFn)(DWORD mode);

const uintptr_t kSetModeOrdinal = 1;
const uintptr_t kGetModeOrdinal = 2;

// The library's function by ordinal, with the library loaded for the caller to free.
FARPROC Ordinal(HMODULE *library, uintptr_t ordinal) {
    *library = LoadLibraryW(L"bthutil.dll");
    if (!*library) return nullptr;
    return GetProcAddress(*library, reinterpret_cast<LPCWSTR>(ordinal));
}

}  // namespace

DWORD ReadRadioMode() {
    DWORD mode = 0;
    HMODULE library = nullptr;
    FARPROC proc = Ordinal(&library, kGetModeOrdinal);
    if (proc) reinterpret_cast<GetModeFn>(proc)(&mode);
    if (library) FreeLibrary(library);
    return mode;
}

int SetRadioMode(DWORD mode) {
    int result = -1;
    HMODULE library = nullptr;
    FARPROC proc = Ordinal(&library, kSetModeOrdinal);
    if (proc) result = reinterpret_cast<SetModeFn>(proc)(mode);
    if (library) FreeLibrary(library);
    return result;
}

void SwitchRadioOnIfOff(HWND owner) {
    if (ReadRadioMode() != 0) return;
    if (SetRadioMode(1) != 0) {
        wchar_t text[128];
        LoadStringW(nullptr, IDS_OPEN_BLUETOOTH_FAIL, text, 128);
        MessageBoxW(owner, text, kProgramCaption, MB_OK | MB_ICONERROR);
        return;
    }
    radioSwitchedOn = 1;
}

void SwitchRadioOffIfSwitchedOn() {
    if (!radioSwitchedOn) return;
    if (ReadRadioMode() == 1) SetRadioMode(0);
}
