#pragma once

#include "window/pictureview.h"

#include <QAccessibleWidget>

namespace window {

// The picture view as a screen reader meets it: an image named after the moment on view.
class PictureViewAccessible : public QAccessibleWidget, public QAccessibleImageInterface
{
public:
    explicit PictureViewAccessible(PictureView* view);

    QString text(QAccessible::Text t) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QString imageDescription() const override;
    QSize imageSize() const override;
    QPoint imagePosition() const override;

private:
    const PictureView* view() const;
};

} // namespace window
