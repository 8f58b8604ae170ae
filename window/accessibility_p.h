#pragma once

#include <QAccessible>

class QObject;

namespace window {

// Where the game's own announcements go instead of Qt's accessibility bridge, which platforms
// such as offscreen do not have. Returns the one it replaces; nullptr restores the bridge.
using AnnouncementSink = void (*)(QObject* object, QAccessible::Event type);
AnnouncementSink redirectAnnouncements(AnnouncementSink sink);

} // namespace window
