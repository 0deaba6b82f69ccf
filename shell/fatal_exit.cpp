#include "shell/fatal_exit.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "shell/options_file.h"
#include "platform/win.h"
#include "resources/failure_texts.h"
#include "resources/program_resources.h"

int fatalExitCode = 0;
int saveSettingsOnMemoryFailure = 0;

void EndProgramAfterFailure(HWND owner, const wchar_t *text) {
    MessageBoxW(owner, text, kProgramCaption, MB_OK | MB_ICONERROR);
    fatalExitCode = 1;
    PostQuitMessage(fatalExitCode);
}

namespace {

// Enough for the message box and the options file once the heap is exhausted. It is only
// address space until then: nothing writes to it.
enum : unsigned { MEMORY_RESERVE_BYTES = 16u << 20 };

std::atomic<char *> memoryReserve{nullptr};
std::atomic<int> memoryFailureBegun{0};

void ReleaseMemoryReserve() {
    char *reserve = memoryReserve.exchange(nullptr);
    delete[] reserve;
}

// Called by operator new when the heap has nothing left.
void OnNoMemory() { EndProgramOutOfMemory(); }

}  // namespace

void PrepareForMemoryFailure() {
    if (memoryReserve.load() == nullptr) memoryReserve.store(new (std::nothrow) char[MEMORY_RESERVE_BYTES]);
    std::set_new_handler(OnNoMemory);
}

void EndProgramOutOfMemory() {
    if (memoryFailureBegun.exchange(1) != 0) {
        // Out of memory again while ending: nothing more can be shown.
        std::fputs("satrova: out of memory\n", stderr);
        std::_Exit(1);
    }
    ReleaseMemoryReserve();
    if (saveSettingsOnMemoryFailure) SaveOptions();
    MessageBoxW(nullptr, kPointListNoMemory, kProgramCaption, MB_OK | MB_ICONERROR);
    std::exit(1);
}
