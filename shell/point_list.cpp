#include "shell/point_list.h"

#include <cstdlib>

#include "shell/fatal_exit.h"
#include "platform/win.h"
#include "resources/failure_texts.h"
#include "resources/program_resources.h"

namespace {

[[noreturn]] void CriticalError(const wchar_t *text) {
    MessageBoxW(nullptr, text, kProgramCaption, MB_OK | MB_ICONERROR);
    std::exit(1);
}

}  // namespace

void PointListOutOfMemory() { EndProgramOutOfMemory(); }

void PointListNoCursor() { CriticalError(kPointListNoCursor); }
