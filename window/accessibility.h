#pragma once

#include <functional>

class QObject;

namespace window {

// Tells a listening screen reader that the object's name changed. Costs one flag test while no
// accessibility client listens.
void announceNameChange(QObject* object);

// Makes a change that renames the object and tells a listening screen reader once: some of Qt's
// own setters announce the new name themselves (QWidget::setWindowTitle does from Qt 6.8 on, not
// before), so the game speaks only when Qt said nothing while the change was made.
void renameAudibly(QObject* object, const std::function<void()>& rename);

} // namespace window
