/*
 * Builds the message for a file cut short, and queues such cuts until a command shows them.
 * NoteFileCut fills a fixed array in order; ShowNotedFileCuts empties it and shows one box per
 * note.
 */
#include "mapview/point_caps.h"

#include <cwchar>

#include "shell/text_copy.h"
#include "platform/win.h"
#include "resources/program_resources.h"

const wchar_t *FileNameOfPath(const wchar_t *path) {
    const wchar_t *name = path;
    // A path without a backslash comes back whole; one ending in a backslash gives an empty name.
    for (const wchar_t *at = path; *at != 0; at++) {
        if (*at == L'\\') name = at + 1;
    }
    return name;
}

void FormatFileCutMessage(wchar_t *text, int size, const wchar_t *path, int line, int kept) {
    if (size <= 0) return;
    // swprintf returns a negative value when the text does not fit, so the message is then empty
    // rather than cut.
    if (std::swprintf(text, static_cast<size_t>(size), kFileCutFormat, FileNameOfPath(path), line, kept) < 0)
        text[0] = 0;
}

namespace {

enum { FILE_CUT_NOTES = 4 };

struct FileCutNote {
    wchar_t path[MAX_PATH];
    int line;
    int kept;
};

FileCutNote fileCutNotes[FILE_CUT_NOTES];
int fileCutNoteCount = 0;

}  // namespace

void NoteFileCut(const wchar_t *path, int line, int kept) {
    if (fileCutNoteCount >= FILE_CUT_NOTES) return;
    FileCutNote &note = fileCutNotes[fileCutNoteCount++];
    CopyText(note.path, path);
    note.line = line;
    note.kept = kept;
}

void ShowNotedFileCuts(HWND owner) {
    // Taken first: a box's own message loop may run a command that notes again.
    FileCutNote notes[FILE_CUT_NOTES];
    const int count = fileCutNoteCount;
    for (int i = 0; i < count; i++) notes[i] = fileCutNotes[i];
    fileCutNoteCount = 0;
    for (int i = 0; i < count; i++) {
        wchar_t text[MAX_PATH + 160];
        FormatFileCutMessage(text, MAX_PATH + 160, notes[i].path, notes[i].line, notes[i].kept);
        MessageBoxW(owner, text, kProgramCaption, MB_OK | MB_ICONWARNING);
    }
}
