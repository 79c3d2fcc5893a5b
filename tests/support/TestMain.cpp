// GoogleTest main: the test environment first, then (for Qt tests) the application object.
#include "TestPaths.h"

#include <gtest/gtest.h>

#if defined(RV_TEST_QT_GUI)
#include <QApplication>
#elif defined(RV_TEST_QT_CORE)
#include <QCoreApplication>
#endif

int main(int argc, char** argv)
{
    rvtest::setUpEnvironment();
#if defined(RV_TEST_QT_GUI)
    QApplication app(argc, argv);
#elif defined(RV_TEST_QT_CORE)
    QCoreApplication app(argc, argv);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
