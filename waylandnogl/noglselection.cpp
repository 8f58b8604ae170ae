#include "waylandnogl/noglselection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QString>

#include <cstring>

namespace waylandnogl {

void selectNoGlBuffers()
{
    // The player's own choice stands; other platforms have nothing to choose.
    if (qEnvironmentVariableIsSet("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION")
        || QGuiApplication::platformName() != QLatin1String("wayland"))
        return;
    // The plugin is built against this very Qt's private classes: with another it would not fit.
    if (std::strcmp(qVersion(), QT_VERSION_STR) != 0)
        return;
    // Installed and built alike, the plugin folder lies at the same place from the program.
    const QString folder = QDir::cleanPath(
        QCoreApplication::applicationDirPath() + QLatin1String("/" ZODDLE_NOGL_PLUGIN_FOLDER));
    if (!QFileInfo::exists(folder + QLatin1String("/" ZODDLE_NOGL_PLUGIN_PATH)))
        return;
    QCoreApplication::addLibraryPath(folder);
    qputenv("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", ZODDLE_NOGL_PLUGIN_KEY);
}

} // namespace waylandnogl
