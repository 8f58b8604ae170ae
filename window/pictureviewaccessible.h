#pragma once

#include "window/pictureview.h"

#include <QAccessibleWidget>

namespace window {

// The picture view as a screen reader meets it: an image named after the moment on view.
class PictureViewAccessible : public QAccessibleWidget
{
public:
    explicit PictureViewAccessible(PictureView* view);

    QString text(QAccessible::Text t) const override;
};

} // namespace window
