// Test entry point: every test process gets a settings root and a user data
// folder of its own (never the user's ~/.config or ~/.local/share), SDL's
// dummy drivers unless a test asks otherwise, and messages in the C locale.
#include "support/temp_dir.h"

#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    vokarin::test::TempDir configRoot;
    ::setenv("VOKARIN_CONFIG_DIR", configRoot.path().c_str(), 1);
    vokarin::test::TempDir dataRoot;
    ::setenv("VOKARIN_DATA_DIR", dataRoot.path().c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The tools print the built-in texts whatever the developer's locale
    // (tests of the locale set their own).
    ::setenv("LC_MESSAGES", "C", 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
