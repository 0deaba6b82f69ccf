/*
 * Supplies the parts of the list that do not depend on the payload type: the change stamps and the
 * two fatal exits.
 */
#include "shell/point_list.h"

#include <atomic>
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

std::atomic<uint64_t> lastStamp{0};

}  // namespace

// fetch_add returns the old value, so the first stamp is 1 and 0 stays free for an unchanged list.
uint64_t NextPointListStamp() { return lastStamp.fetch_add(1, std::memory_order_relaxed) + 1; }

void PointListOutOfMemory() { EndProgramOutOfMemory(); }

void PointListNoCursor() { CriticalError(kPointListNoCursor); }
