#include "app/application.h"

#include <gtest/gtest.h>

#include <QByteArray>

// The tests that need the game's application object: boxes open for real, off any screen, also
// where the tests are only listed.
int main(int argc, char* argv[])
{
    testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int applicationArgc = 1;
    char* applicationArgv[] = {argv[0], nullptr};
    app::Application application(applicationArgc, applicationArgv);
    return RUN_ALL_TESTS();
}
