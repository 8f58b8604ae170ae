/*
 * Horizontal slider over the bout's score positions, with one tick per position. Arrow, page, Home
 * and End keys trigger the matching slider actions. A left press on the channel pages the thumb
 * towards the pointer at once, then repeats on a timer until the thumb reaches the pointer or the
 * button goes up. The pointer's x, the paging action and the timer are shared by the mouse
 * handlers and timerEvent. setPositionQuietly moves the thumb without emitting signals.
 */
#include "window/scoreslider.h"

#include "bout/boutrules.h"
#include "window/spokentexts.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimerEvent>

#include <algorithm>

namespace window {

namespace {

// The delay before a held press on the channel repeats, and the pace of the repeats.
constexpr int PagingDelayMs = 500;
constexpr int PagingIntervalMs = 50;

} // namespace

ScoreSlider::ScoreSlider(QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
{
    // The range comes first, because setValue clamps to whatever range is in force when it runs.
    setRange(bout::LowestScorePosition, bout::HighestScorePosition);
    setSingleStep(1);
    setPageStep(2);
    setValue(bout::MiddleScorePosition);
    setTickPosition(QSlider::TicksBelow);
    setTickInterval(1);
    // Not a tab stop: only a mouse press gives it the focus.
    setFocusPolicy(Qt::ClickFocus);
    setAccessibleName(
        QString::fromUtf8(ScoreSliderName.data(), static_cast<qsizetype>(ScoreSliderName.size())));
}

void ScoreSlider::setPositionQuietly(int position)
{
    const int clamped = std::clamp(position, minimum(), maximum());
    // A position outside the range lands on the nearer end, and an unchanged value returns before
    // the blocker is made.
    if (clamped == value())
        return;
    // Signals stay blocked until the blocker leaves scope, so connected slots hear nothing of this
    // move.
    const QSignalBlocker quiet(this);
    setValue(clamped);
}

void ScoreSlider::keyPressEvent(QKeyEvent* event)
{
    SliderAction action = SliderNoAction;
    // Left and Up lower the value, and Right and Down raise it; any other key keeps QSlider's own
    // handling.
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        action = SliderSingleStepSub;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        action = SliderSingleStepAdd;
        break;
    case Qt::Key_PageUp:
        action = SliderPageStepSub;
        break;
    case Qt::Key_PageDown:
        action = SliderPageStepAdd;
        break;
    case Qt::Key_Home:
        action = SliderToMinimum;
        break;
    case Qt::Key_End:
        action = SliderToMaximum;
        break;
    default:
        QSlider::keyPressEvent(event);
        return;
    }
    triggerAction(action);
    event->accept();
}

void ScoreSlider::mousePressEvent(QMouseEvent* event)
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QStyle::SubControl hit = style()->hitTestComplexControl(
        QStyle::CC_Slider, &option, event->position().toPoint(), this);
    // Presses on the handle and every non-left button keep QSlider's own behaviour, dragging
    // included.
    if (event->button() != Qt::LeftButton || hit == QStyle::SC_SliderHandle) {
        QSlider::mousePressEvent(event);
        return;
    }
    event->accept();
    pagingPointerX = event->position().toPoint().x();
    pagingAction = pageTowardsPointer();
    // A press within the handle's horizontal span pages nothing and starts no timer.
    if (pagingAction == SliderNoAction)
        return;
    pageOnce();
    // After one immediate page, the first repeat waits 500 ms.
    pagingTimer.start(PagingDelayMs, this);
}

void ScoreSlider::mouseMoveEvent(QMouseEvent* event)
{
    // Kept current so that each repeat pages towards where the pointer is now.
    pagingPointerX = event->position().toPoint().x();
    QSlider::mouseMoveEvent(event);
}

void ScoreSlider::mouseReleaseEvent(QMouseEvent* event)
{
    pagingTimer.stop();
    pagingAction = SliderNoAction;
    QSlider::mouseReleaseEvent(event);
}

void ScoreSlider::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != pagingTimer.timerId()) {
        QSlider::timerEvent(event);
        return;
    }
    // Restarting the same timer turns the first delay into repeats every 50 ms.
    pagingTimer.start(PagingIntervalMs, this);
    pageOnce();
}

QAbstractSlider::SliderAction ScoreSlider::pageTowardsPointer() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle
        = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    if (pagingPointerX > handle.right())
        return SliderPageStepAdd;
    if (pagingPointerX < handle.left())
        return SliderPageStepSub;
    return SliderNoAction;
}

void ScoreSlider::pageOnce()
{
    // Stops once the thumb has reached the pointer or passed it; it never turns back.
    if (pageTowardsPointer() != pagingAction) {
        pagingTimer.stop();
        return;
    }
    triggerAction(pagingAction);
}

} // namespace window
