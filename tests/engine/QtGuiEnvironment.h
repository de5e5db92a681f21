// The Qt GUI application that the QPainter backend's fonts need, made once
// for the whole engine test program on the offscreen platform (unless the
// environment names another).
#pragma once
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace klrtest {

class QtGuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (QGuiApplication::instance())
            return;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "engine_tests";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
    }
};

inline ::testing::Environment* const g_qtGuiEnvironment = ::testing::AddGlobalTestEnvironment(new QtGuiEnvironment);

} // namespace klrtest
