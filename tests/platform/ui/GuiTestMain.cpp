/*
 * Test entry point: builds the guarded application first, then initialises Google Test and runs
 * every test.
 */
#include "platform/ui/GuardedApplication.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ui::GuardedApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("TAMBRIX"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
