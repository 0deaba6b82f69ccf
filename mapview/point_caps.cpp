#include "mapview/point_caps.h"

#include <cwchar>

#include "platform/win.h"
#include "resources/program_resources.h"

namespace {

const wchar_t *FileNameOf(const wchar_t *path) {
    const wchar_t *name = path;
    for (const wchar_t *at = path; *at != 0; at++) {
        if (*at == L'\\') name = at + 1;
    }
    return name;
}

}  // namespace

void FormatFileCutMessage(wchar_t *text, int size, const wchar_t *path, int line, int kept) {
    if (size <= 0) return;
    if (std::swprintf(text, static_cast<size_t>(size), kFileCutFormat, FileNameOf(path), line, kept) < 0)
        text[0] = 0;
}

void ShowFileCutMessage(HWND owner, const wchar_t *path, int line, int kept) {
    wchar_t text[MAX_PATH + 160];
    FormatFileCutMessage(text, MAX_PATH + 160, path, line, kept);
    MessageBoxW(owner, text, kProgramCaption, MB_OK | MB_ICONWARNING);
}
