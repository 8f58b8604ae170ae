/*
 * Presents the picture view to screen readers as a graphic named by the spoken words for the
 * moment it shows.
 */
#include "window/pictureviewaccessible.h"

#include "window/spokentexts.h"

namespace window {

PictureViewAccessible::PictureViewAccessible(PictureView* view)
    : QAccessibleWidget(view, QAccessible::Graphic)
{ }

QString PictureViewAccessible::text(QAccessible::Text t) const
{
    if (t != QAccessible::Name)
        return QAccessibleWidget::text(t);
    // The constructor takes only a PictureView, so this cast holds.
    const std::string_view name = spokenName(static_cast<const PictureView*>(widget())->moment());
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

} // namespace window
