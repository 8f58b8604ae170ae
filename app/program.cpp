#include "app/program.h"

#include "app/application.h"
#include "app/closekey.h"
#include "app/endsignals.h"
#include "window/main1.h"
#ifdef ZODDLE_WAYLAND_NOGL
#include "waylandnogl/noglselection.h"
#endif

#include <QByteArray>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace app {

namespace {

constexpr const char* DefaultProgramName = "zoddle";

void runCreationHandler(const Application& application, TForm1& window)
{
    try {
        window.FormCreate(&window);
    } catch (const std::exception& failure) {
        // The handler stopped where it failed; the window is made all the same.
        application.reportFailure(failure);
    }
}

// Qt 6.4's Wayland plugin can deadlock while the application object stops its event threads (the
// window gone, the process never ending: about one close in twenty on a busy machine), and can
// warn of a locked mutex while a window is destroyed under its frame-callback thread. Nothing is
// left to save once the event loop has ended, so on Wayland the program ends there, before any of
// that teardown; the system closes the connection, and the compositor drops the window with it.
void endBeforeWaylandTeardown(int status)
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
}

} // namespace

int runGame(const char* programName)
{
    return runGame(programName, [] { return std::make_unique<TForm1>(); });
}

int runGame(const char* programName, const WindowMaker& makeWindow)
{
    // The window scales its layout to the screen's density itself; Qt must not scale it again.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    // Nothing in the game takes text, so an input method would only cost the start-up, where Qt
    // loads its plugin; whatever the player's environment names, the game starts without one.
    qputenv("QT_IM_MODULE", "none");
    // The layout is made for Fusion's slider, whatever style the desktop prefers. Named before
    // the application object exists, it is the only style made: Qt makes no default one first.
    qputenv("QT_STYLE_OVERRIDE", "Fusion");

    // Qt would act on options such as -style or -platform, so it sees the program name alone.
    std::string name = programName != nullptr ? programName : DefaultProgramName;
    int argc = 1;
    char* argv[] = {name.data(), nullptr};
    Application application(argc, argv);
#ifdef ZODDLE_WAYLAND_NOGL
    waylandnogl::selectNoGlBuffers();
#endif
    EndSignals endSignals([&application] { application.requestEnd(); });

    // A failure while the window is made goes on to the last-resort handler.
    std::unique_ptr<TForm1> window = makeWindow();
    new CloseKey(*window);
    Form1 = window.get();
    runCreationHandler(application, *window);

    int status = 0;
    if (!application.endRequested()) {
        window->show();
        status = Application::exec();
    }
    endBeforeWaylandTeardown(status);

    // The window and its controls go before the application object.
    Form1 = nullptr;
    window.reset();
    return status;
}

} // namespace app
