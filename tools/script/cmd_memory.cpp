// `memory`: prints "memory rssKb=N peakKb=N tickCount=N", the runner's resident memory now and
// at its peak, for soak runs. The figures differ from run to run, so no test compares them.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/clock.h"
#include "tools/script/script_registry.h"

namespace {

long StatusKb(const char *field) {
    FILE *status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return -1;
    char line[256];
    long kb = -1;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            std::sscanf(line + length + 1, "%ld", &kb);
            break;
        }
    }
    std::fclose(status);
    return kb;
}

bool RunMemory(const std::vector<std::string> &args, std::string &error) {
    if (!args.empty()) {
        error = "memory takes no arguments";
        return false;
    }
    ScriptPrintLine("memory rssKb=" + std::to_string(StatusKb("VmRSS")) + " peakKb=" + std::to_string(StatusKb("VmHWM")) +
                    " tickCount=" + std::to_string(GetTickCount()));
    return true;
}

ScriptCommandRegistration memoryCommand("memory", RunMemory);

}  // namespace
