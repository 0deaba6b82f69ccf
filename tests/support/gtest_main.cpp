// The one main of every test program.
#include <gtest/gtest.h>

int main(int argc, char **argv) {
    testing::InitGoogleTest(&argc, argv);
    // A death test forks; "threadsafe" re-runs the program for it, so the threads the platform
    // has started by then are not copied half-way through their work.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    return RUN_ALL_TESTS();
}
