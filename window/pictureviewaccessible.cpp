#include "window/pictureviewaccessible.h"

#include "window/spokentexts.h"

namespace window {

namespace {

QString spokenNameOf(const PictureView& view)
{
    const std::string_view name = spokenName(view.moment());
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

} // namespace

PictureViewAccessible::PictureViewAccessible(PictureView* view)
    : QAccessibleWidget(view, QAccessible::Graphic)
{ }

QString PictureViewAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name)
        return spokenNameOf(*view());
    return QAccessibleWidget::text(t);
}

void* PictureViewAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ImageInterface)
        return static_cast<QAccessibleImageInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString PictureViewAccessible::imageDescription() const
{
    return spokenNameOf(*view());
}

QSize PictureViewAccessible::imageSize() const
{
    return view()->size();
}

QPoint PictureViewAccessible::imagePosition() const
{
    return view()->mapToGlobal(QPoint(0, 0));
}

const PictureView* PictureViewAccessible::view() const
{
    return static_cast<const PictureView*>(widget());
}

} // namespace window
