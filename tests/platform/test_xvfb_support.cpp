#include "support/temp_dir.h"
#include "support/xvfb.h"

#include <gtest/gtest.h>

// The private X server that the window and input tests rely on.
TEST(XvfbSupport, StartsAServerThatClientsReach) {
    vokarin::test::Xvfb x("320x200x24");
    ASSERT_TRUE(x.running());
    std::string out;
    EXPECT_EQ(
        vokarin::test::runCommand("xdpyinfo -display " + x.display() + " | grep dimensions", &out),
        0);
    EXPECT_NE(out.find("320x200"), std::string::npos) << out;
}
