#pragma once

#include "pictures/pixelrect.h"

#include <QRect>

namespace window {

// The one place where the game's rectangles meet Qt's.
inline QRect toQRect(const pictures::PixelRect& rect)
{
    return {rect.x, rect.y, rect.width, rect.height};
}

inline pictures::PixelRect toPixelRect(const QRect& rect)
{
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

} // namespace window
