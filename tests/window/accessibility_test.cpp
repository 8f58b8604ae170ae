#include "formfixture.h"

#include "window/accessibility_p.h"
#include "window/pictureview.h"
#include "window/scoreslider.h"
#include "window/spokentexts.h"

#include <QAccessible>
#include <QTest>

#include <ostream>
#include <utility>
#include <vector>

// Shows the names heard as text in test failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Stands in for a listening screen reader: records every announcement of a new name, the game's
// own and those Qt makes itself, each with the name a reader asking back at that moment would
// hear.
class AnnouncementRecorder
{
public:
    AnnouncementRecorder()
    {
        current = this;
        previousSink = window::redirectAnnouncements(&recordGames);
        previousHandler = QAccessible::installUpdateHandler(&recordQts);
    }
    ~AnnouncementRecorder()
    {
        QAccessible::installUpdateHandler(previousHandler);
        window::redirectAnnouncements(previousSink);
        current = nullptr;
    }
    AnnouncementRecorder(const AnnouncementRecorder&) = delete;
    AnnouncementRecorder& operator=(const AnnouncementRecorder&) = delete;

    // The names announced for the object, in order.
    std::vector<QString> announcedNames(const QObject* object) const
    {
        std::vector<QString> names;
        for (const Announcement& heard : announcements) {
            if (heard.object == object)
                names.push_back(heard.name);
        }
        return names;
    }
    void clear() { announcements.clear(); }

private:
    struct Announcement
    {
        const QObject* object;
        QString name;
    };

    static inline AnnouncementRecorder* current = nullptr;
    window::AnnouncementSink previousSink = nullptr;
    QAccessible::UpdateHandler previousHandler = nullptr;
    std::vector<Announcement> announcements;

    static void recordGames(QObject* object, QAccessible::Event type)
    {
        current->record(object, type);
    }
    // Qt 6.8 hands its own events to the handler even on the offscreen platform, which has no
    // bridge; Qt 6.4 makes none for a new title.
    static void recordQts(QAccessibleEvent* event)
    {
        current->record(event->object(), event->type());
    }

    void record(QObject* object, QAccessible::Event type)
    {
        if (type != QAccessible::NameChanged || object == nullptr)
            return;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
        announcements.push_back({object, iface ? iface->text(QAccessible::Name) : QString()});
    }
};

QAccessibleInterface* describe(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

QString spoken(window::Moment moment)
{
    const std::string_view name = window::spokenName(moment);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

class AccessibilityTest : public FormTest
{
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // What the bout changes only: Qt 6.8 also announces the title the window was made with.
        screenReader.clear();
    }

    AnnouncementRecorder screenReader;
};

// The window is a frame named by its caption, the slider a named slider with its value, the
// view an image named after the moment on view.
TEST_F(AccessibilityTest, DescribesTheWindowItsSliderAndItsView)
{
    QAccessibleInterface* frame = describe(form.get());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->role(), QAccessible::Window);
    EXPECT_EQ(frame->text(QAccessible::Name), "Zoddle");
    form->SetCaptionText("1P WIN");
    EXPECT_EQ(frame->text(QAccessible::Name), "1P WIN");

    QAccessibleInterface* slider = describe(form->TrackBar2);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->role(), QAccessible::Slider);
    EXPECT_EQ(slider->text(QAccessible::Name), "Score");
    ASSERT_NE(slider->valueInterface(), nullptr);
    EXPECT_EQ(slider->valueInterface()->currentValue().toInt(), 5);
    EXPECT_EQ(slider->valueInterface()->minimumValue().toInt(), 0);
    EXPECT_EQ(slider->valueInterface()->maximumValue().toInt(), 10);
    form->SetScorePosition(2);
    EXPECT_EQ(slider->valueInterface()->currentValue().toInt(), 2);
    form->TrackBar2->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(slider->valueInterface()->currentValue().toInt(), 3);

    QAccessibleInterface* view = describe(form->Image1);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->role(), QAccessible::Graphic);
    EXPECT_EQ(view->text(QAccessible::Name), "Start picture");
    EXPECT_EQ(view->parent()->object(), form.get());
    EXPECT_GE(frame->indexOfChild(view), 0);
}

// The picture view is named after the moment of the game picture on view.
TEST_F(AccessibilityTest, NamesEachGamePictureByItsMoment)
{
    const struct
    {
        int number;
        const char* name;
    } cases[] = {{1, "Both players idle"}, {2, "Player 1 ready"}, {3, "Player 2 ready"},
        {4, "Player 2 scores"}, {5, "Player 1 scores"}};
    QAccessibleInterface* view = describe(form->Image1);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "picture " << c.number);
        form->ShowPicture(c.number);
        EXPECT_EQ(view->text(QAccessible::Name), c.name);
    }
}

// One announcement per change of moment, none for a picture shown again.
TEST_F(AccessibilityTest, AnnouncesTheViewOnlyWhenTheMomentChanges)
{
    for (int number : {2, 2, 2, 5, 5, 1, 1, 3})
        form->ShowPicture(number);
    const std::vector<QString> expected {spoken(window::Moment::Player1Ready),
        spoken(window::Moment::Player1Scores), spoken(window::Moment::BothIdle),
        spoken(window::Moment::Player2Ready)};
    EXPECT_EQ(screenReader.announcedNames(form->Image1), expected);
}

// A held Shift repeats: the first key-down makes player 1 ready, the repetitions say nothing.
TEST_F(AccessibilityTest, AutoRepeatedKeySaysNothingNew)
{
    press(LeftShift, Qt::ShiftModifier);
    for (int repetition = 0; repetition < 5; ++repetition)
        sendKey(QEvent::KeyPress, LeftShift, Qt::ShiftModifier, true);
    release(LeftShift);
    const std::vector<QString> expected {
        spoken(window::Moment::Player1Ready), spoken(window::Moment::BothIdle)};
    EXPECT_EQ(screenReader.announcedNames(form->Image1), expected);
}

// Each new caption is heard once, whether Qt or the game announces it; the same caption again
// is not heard.
TEST_F(AccessibilityTest, AnnouncesEachNewCaption)
{
    for (const char* caption : {"1P WIN", "1P WIN", "Zoddle", "Zoddle", "2P WIN"})
        form->SetCaptionText(caption);
    const std::vector<QString> expected {"1P WIN", "Zoddle", "2P WIN"};
    EXPECT_EQ(screenReader.announcedNames(form.get()), expected);
}

// A point, then the win, by the keys: the view says who scored, the window the winner.
TEST_F(AccessibilityTest, PlayingAPointAndAWinIsHeard)
{
    form->SetScorePosition(10);
    screenReader.clear();
    press(LeftShift, Qt::ShiftModifier);
    press(LeftCtrl, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(screenReader.announcedNames(form->Image1),
        (std::vector<QString> {"Player 1 ready", "Player 1 scores"}));
    EXPECT_EQ(screenReader.announcedNames(form.get()), std::vector<QString> {"1P WIN"});
}

// Nothing changes for the player: no focus moves and no extra repaints.
TEST_F(AccessibilityTest, ChangesNeitherFocusNorRepaints)
{
    EventCounter paints(QEvent::Paint);
    paints.watch(form->Image1);
    paints.watch(form->TrackBar2);
    describe(form.get());
    describe(form->Image1);
    form->ShowPicture(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return paints.count(form->Image1) == 1; }));
    EXPECT_EQ(paints.count(form->TrackBar2), 0);
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

// Each picture number 1 to 5 has its own moment; other numbers have none.
TEST(SpokenTexts, EveryPictureNumberHasItsMoment)
{
    using window::Moment;
    const std::pair<int, Moment> cases[] = {{1, Moment::BothIdle}, {2, Moment::Player1Ready},
        {3, Moment::Player2Ready}, {4, Moment::Player2Scores}, {5, Moment::Player1Scores}};
    for (const auto& [number, moment] : cases)
        EXPECT_EQ(window::momentOfPicture(number), moment) << "picture " << number;
    EXPECT_THROW(window::momentOfPicture(0), std::out_of_range);
    EXPECT_THROW(window::momentOfPicture(6), std::out_of_range);
}

} // namespace
