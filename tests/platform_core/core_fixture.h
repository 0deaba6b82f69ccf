// Shared set-up for the platform core tests: a private runtime folder (named objects and the
// window registry) per test, and a class registered fresh for each test.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/internal/backend.h"
#include "platform/internal/profile.h"
#include "platform/win.h"
#include "tests/support/temp_folder.h"

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp_.Path().empty());
        runtime_ = temp_.Path();
        PlatformMutableProfile().runtime = runtime_;
    }
    void TearDown() override {
        PlatformSetBackend(nullptr);
    }
    // Registers (or re-registers) a class with the given procedure and background.
    static void RegisterTestClass(LPCWSTR name, WNDPROC proc, HBRUSH background = nullptr) {
        UnregisterClassW(name, nullptr);
        WNDCLASSW wc{};
        wc.lpfnWndProc = proc;
        wc.lpszClassName = name;
        wc.hbrBackground = background;
        wc.hInstance = GetModuleHandleW(nullptr);
        ASSERT_NE(RegisterClassW(&wc), 0u);
    }
    TempFolder temp_{"satrova-core"};
    std::string runtime_;
};
