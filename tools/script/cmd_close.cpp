// close: the desktop asks the program to end, as the window's close button or SIGTERM do. An open
// dialog, message box or menu is cancelled first; the program then shuts down as Exit does
// after Yes, without asking. Usually the script's last line: the program ends with it.
#include <string>
#include <vector>

#include "platform/internal/quit_request.h"
#include "tools/script/script_registry.h"

namespace {

bool RunClose(const std::vector<std::string> &args, std::string &error) {
    if (!args.empty()) {
        error = "close takes no arguments";
        return false;
    }
    PlatformRequestQuit(1);
    return true;
}

ScriptCommandRegistration closeCommand("close", RunClose);

}  // namespace
