// The program's string table: texts by number, registered by the program at start.
#include <map>
#include <mutex>
#include <string>

#include "platform/kernel.h"
#include "platform/strings.h"

namespace {

struct StringTable {
    std::mutex lock;
    std::map<UINT, std::wstring> texts;
};

StringTable &Table() {
    static StringTable *table = new StringTable;  // never destroyed: any thread may load a string at exit
    return *table;
}

}  // namespace

void PlatformRegisterStringTable(const PlatformStringEntry *entries, int count) {
    if (entries == nullptr || count <= 0) return;
    StringTable &table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    for (int i = 0; i < count; ++i)
        table.texts[entries[i].id] = entries[i].text != nullptr ? entries[i].text : L"";
}

int LoadStringW(HINSTANCE, UINT id, LPWSTR buffer, int size) {
    if (buffer == nullptr || size < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    StringTable &table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.texts.find(id);
    if (size == 0) {
        // The caller asks for a pointer to the text itself; it stays valid while the number is not
        // registered again.
        *reinterpret_cast<const wchar_t **>(buffer) = it != table.texts.end() ? it->second.c_str() : nullptr;
        if (it == table.texts.end()) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return 0;
        }
        return static_cast<int>(it->second.size());
    }
    buffer[0] = L'\0';
    if (it == table.texts.end()) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    const std::wstring &text = it->second;
    const size_t n = text.size() < static_cast<size_t>(size - 1) ? text.size() : static_cast<size_t>(size - 1);
    text.copy(buffer, n);
    buffer[n] = L'\0';
    return static_cast<int>(n);
}
