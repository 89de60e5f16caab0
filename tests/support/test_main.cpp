#include <QCoreApplication>

#include <gtest/gtest.h>

// Core tests need Qt's event loop and application object, never a display.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
