#include "app/application.h"

#include "app/applicationtitle.h"
#include "app/errorbox.h"
#include "resources/icon/mainiconpixels.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <cstdint>
#include <span>

namespace app {

namespace {

// MAINICON, built from its pixels: decoding mainicon.ico would load an image plugin first.
QIcon programIcon()
{
    const std::span<const std::uint8_t> pixels = resources::mainIconRgba();
    const QImage image(pixels.data(), resources::MainIconSize, resources::MainIconSize,
        resources::MainIconSize * 4, QImage::Format_RGBA8888);
    return QIcon(QPixmap::fromImage(image));
}

} // namespace

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
    , programTitle(QString::fromStdString(applicationTitle(executablePath(argv[0]))))
{
    // MAINICON alone: the larger rendering serves the installed menu entry.
    setWindowIcon(programIcon());
    // Wayland has no window icons: the compositor shows the icon of the desktop entry whose name
    // the window's app id gives, so this is the installed entry's name.
    setDesktopFileName(QStringLiteral("org.zoddle.Zoddle"));
}

bool Application::event(QEvent* event)
{
    // A logoff arrives as this event once the session manager has confirmed it (as does quit());
    // its request to save the game's data before that goes unanswered, as the session may go on
    // after it. Qt then closes every window, an error box of the start-up with them: the game
    // window must not come up after it.
    if (event->type() == QEvent::Quit)
        endWasRequested = true;
    return QApplication::event(event);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& failure) {
        reportFailure(failure);
        // The failure ended the event's handling where it arose; nobody else is to handle it.
        return true;
    }
}

void Application::reportFailure(const std::exception& failure) const
{
    showErrorBox(programTitle, failure.what());
}

void Application::requestEnd()
{
    endWasRequested = true;
    // exit() rather than quit(): quit() ignores a request made before the main loop runs,
    // while an error box of the start-up is open.
    exit(0);
}

} // namespace app
