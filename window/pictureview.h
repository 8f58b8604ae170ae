#pragma once

#include "pictures/picture.h"
#include "window/spokentexts.h"

#include <QImage>
#include <QWidget>

namespace window {

// Shows one picture 1:1 at its top-left corner and takes the picture's size (AutoSize). Where
// the picture leaves part of the view uncovered, the window's background shows there.
class PictureView : public QWidget
{
    Q_OBJECT

public:
    explicit PictureView(QWidget* parent = nullptr);

    // Puts the picture on view, sharing its pixels, and repaints even when it is already shown.
    void setPicture(const pictures::Picture& newPicture);
    const pictures::Picture& picture() const { return shown; }

    // What the picture on view stands for, as a screen reader hears it. Only a change is
    // announced: a held key that shows the same picture again has nothing new to say.
    void setMoment(Moment moment);
    Moment moment() const { return shownMoment; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Rows drawn per step of a paint; 32 rows of the game's 200-pixel pictures are 25 KB.
    static constexpr int BandRows = 32;

    pictures::Picture shown;
    // The pixels of one step, reused by every paint.
    QImage band;
    Moment shownMoment = Moment::Start;
};

} // namespace window
