// One QApplication for every viewer test (on the offscreen platform).
#include <QApplication>

#include <gtest/gtest.h>

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "viewer_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance())
            new QApplication(argc, argv); // lives until the process ends
    }
};

const auto* const g_env = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace
