#include "window/pictureview.h"

#include "pictures/picturerenderer.h"
#include "window/accessibility.h"
#include "window/rectconversion.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>

namespace window {

PictureView::PictureView(QWidget* parent)
    : QWidget(parent)
{
    // The view paints its whole area itself: the picture, or the background where there is none.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureView::setPicture(const pictures::Picture& newPicture)
{
    shown = newPicture;
    if (shown.width() > 0 && shown.height() > 0)
        resize(shown.width(), shown.height());
    update();
}

void PictureView::setMoment(Moment moment)
{
    if (moment == shownMoment)
        return;
    shownMoment = moment;
    announceNameChange(this);
}

void PictureView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect dirty = event->rect();
    const QRect extent = toQRect(pictures::PictureRenderer::extent(shown));
    // A picture that covers the repainted area is drawn straight, so it does not flicker.
    if (!extent.contains(dirty))
        painter.fillRect(dirty, palette().brush(backgroundRole()));

    const QRect area = dirty & extent;
    if (area.isEmpty())
        return;
    // A few rows at a time through one small buffer the view keeps: a whole-area image would be
    // fresh memory on every paint, each of its pages a fault.
    if (band.width() < area.width())
        band = QImage(area.width(), BandRows, QImage::Format_RGB32);
    for (int top = area.top(); top <= area.bottom(); top += BandRows) {
        const QRect rows(
            area.left(), top, area.width(), std::min(BandRows, area.bottom() + 1 - top));
        // No fill first: the renderer writes every pixel of an area inside the extent, drawing
        // what the picture cannot show as black.
        pictures::PictureRenderer::draw(shown, toPixelRect(rows),
            reinterpret_cast<std::uint32_t*>(band.bits()), band.bytesPerLine() / 4);
        painter.drawImage(rows.topLeft(), band, QRect(QPoint(0, 0), rows.size()));
    }
}

} // namespace window
