#pragma once

class QObject;

namespace window {

// Tells a listening screen reader that the object's name changed. Costs one flag test while no
// accessibility client listens.
void announceNameChange(QObject* object);

} // namespace window
