#include "window/accessibility.h"
#include "window/accessibility_p.h"

#include "window/pictureviewaccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QWidget>

#include <utility>

namespace window {

namespace {

AnnouncementSink redirectedTo = nullptr;

// What renameAudibly watches for while Qt makes a change.
const QObject* watchedObject = nullptr;
bool qtAnnouncedName = false;
QAccessible::UpdateHandler passedOnTo = nullptr;

// Notes Qt's own announcement of the watched object's name, and hands every event on as if
// nobody watched: to whoever handled them before, or to the platform's bridge.
void watchAndPassOn(QAccessibleEvent* event)
{
    if (event->object() == watchedObject && event->type() == QAccessible::NameChanged)
        qtAnnouncedName = true;
    QAccessible::installUpdateHandler(passedOnTo);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(watchAndPassOn);
}

// Qt describes a plain QWidget as a client area, even as a top-level window, and knows nothing
// of what the picture view shows. Only the game's own classes are answered here; every other
// class falls through to Qt's interfaces.
QAccessibleInterface* gameInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String("TForm1"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    if (className == QLatin1String("window::PictureView"))
        return new PictureViewAccessible(static_cast<PictureView*>(object));
    return nullptr;
}

// In place with the application object, before any widget exists: Qt keeps the first interface
// it makes for an object, so a query while the window is being built must already find this.
void installGameInterfaces()
{
    QAccessible::installFactory(gameInterface);
}
Q_COREAPP_STARTUP_FUNCTION(installGameInterfaces)

} // namespace

void announceNameChange(QObject* object)
{
    if (redirectedTo) {
        redirectedTo(object, QAccessible::NameChanged);
        return;
    }
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(object, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void renameAudibly(QObject* object, const std::function<void()>& rename)
{
    watchedObject = object;
    qtAnnouncedName = false;
    passedOnTo = QAccessible::installUpdateHandler(watchAndPassOn);
    rename();
    QAccessible::installUpdateHandler(passedOnTo);
    watchedObject = nullptr;
    if (!qtAnnouncedName)
        announceNameChange(object);
}

AnnouncementSink redirectAnnouncements(AnnouncementSink sink)
{
    return std::exchange(redirectedTo, sink);
}

} // namespace window
