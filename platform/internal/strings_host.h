// Platform-internal: wide text <-> host UTF-8 strings, for platform code that talks to Linux.
#pragma once
#include <string>
#include <string_view>

// Invalid bytes decode to U+FFFD; characters that are no code point encode as U+FFFD.
std::string PlatformWideToUtf8(std::wstring_view text);
std::wstring PlatformUtf8ToWide(std::string_view text);
