#include "app/application.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>

namespace {

// The program builds MAINICON from raw pixels; it must show exactly what mainicon.ico holds, in
// size, colour and transparency.
TEST(ProgramIcon, IsMainiconPixelForPixel)
{
    const QImage kept
        = QImage(QStringLiteral(ZODDLE_MAINICON_FILE)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(kept.isNull());

    const QIcon icon = QApplication::windowIcon();
    ASSERT_EQ(icon.availableSizes(), QList<QSize> {kept.size()});
    const QImage shown = icon.pixmap(kept.size()).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shown.size(), kept.size());
    for (int y = 0; y < kept.height(); ++y) {
        for (int x = 0; x < kept.width(); ++x)
            ASSERT_EQ(shown.pixel(x, y), kept.pixel(x, y)) << "at " << x << ", " << y;
    }
}

} // namespace
