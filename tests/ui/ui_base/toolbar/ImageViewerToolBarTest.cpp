/*
 * Checks the image viewer's tool bar from the outside: its row of six buttons, the signal behind
 * each one, the enable operations and the reporting of keys. The table kButtonsInOrder ties the
 * tests together, since it gives the expected layout, the signals to count and the click cases.
 * Buttons are looked up by object name. A test creates the bar, attaches a SignalCounter and then
 * clicks, because a spy sees only signals emitted after it was connected.
 */
#include <ui_base/toolbar/ImageViewerToolBar.h>

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <map>
#include <memory>
#include <vector>

using Kvl::UiToolkit::ImageViewerToolBar;

namespace {

using Signal = void (ImageViewerToolBar::*)();

// Ties a button's object name and caption to the signal that its click must emit.
struct ButtonCase {
    const char* objectName;
    const char* text;
    Signal signal;
};

// The order is the order in the layout, which the form test compares index by index. A new button
// needs a row here, or the layout count fails and its signal is missing from the totals.
const std::vector<ButtonCase> kButtonsInOrder = {
    {"prev_button", "<", &ImageViewerToolBar::PrevImage},
    {"next_button", ">", &ImageViewerToolBar::NextImage},
    {"fit_to_view_button", "F", &ImageViewerToolBar::FitToView},
    {"original_size_button", "O", &ImageViewerToolBar::OriginalSize},
    {"zoom_in_button", "+", &ImageViewerToolBar::ZoomIn},
    {"zoom_out_button", "-", &ImageViewerToolBar::ZoomOut},
};

// The name must match exactly. findChild answers nullptr for an unknown one, so callers pass names
// from the tables.
QToolButton* Button(ImageViewerToolBar& bar, const char* name)
{
    return bar.findChild<QToolButton*>(QString::fromLatin1(name));
}

// Counts every argument-less signal of the bar by button name.
class SignalCounter {
public:
    explicit SignalCounter(ImageViewerToolBar& bar)
    {
        // A QSignalSpy cannot be copied or moved, so the map holds each one through a unique
        // pointer.
        for (const ButtonCase& button : kButtonsInOrder)
            spies[button.objectName] = std::make_unique<QSignalSpy>(&bar, button.signal);
    }
    // Read together with Of: if one button counts 1 and the total is also 1, the other five
    // signals stayed silent.
    int Total() const
    {
        int total = 0;
        for (const auto& entry : spies)
            total += entry.second->count();
        return total;
    }
    // Throws std::out_of_range for a name that is not in the table, where operator[] would add an
    // empty entry.
    int Of(const char* name) const { return spies.at(name)->count(); }

private:
    std::map<std::string, std::unique_ptr<QSignalSpy>> spies;
};

// Goes through mouse events, which a disabled button ignores. The enable test depends on that.
void Click(QToolButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

TEST(ImageViewerToolBarTest, BuildsItsFormWithSixButtonsInOrder)
{
    ImageViewerToolBar bar;
    EXPECT_EQ(bar.objectName(), "ImageViewerToolBar");
    EXPECT_EQ(bar.size(), QSize(146, 28));
    EXPECT_EQ(bar.minimumSize(), QSize(0, 28));
    EXPECT_EQ(bar.windowTitle(), "Image Viewer Tool Bar");
    EXPECT_FALSE(bar.property("modal").toBool());
    // An invalid QVariant also converts to false, so this check tells a property that is false
    // from one that does not exist.
    EXPECT_TRUE(bar.property("modal").isValid());

    auto* row = bar.findChild<QHBoxLayout*>("horizontalLayout");
    ASSERT_NE(row, nullptr);
    // Must stop the test on failure, because the loop uses the layout's index to read the table
    // and would run past its end with a seventh item.
    ASSERT_EQ(row->count(), static_cast<int>(kButtonsInOrder.size()));
    for (int i = 0; i < row->count(); ++i) {
        const ButtonCase& expected = kButtonsInOrder[static_cast<size_t>(i)];
        auto* button = qobject_cast<QToolButton*>(row->itemAt(i)->widget());
        ASSERT_NE(button, nullptr) << expected.objectName;
        EXPECT_EQ(button->objectName(), expected.objectName);
        EXPECT_EQ(button->text(), expected.text);
        // A layout does not become the parent of its widgets, so the parent must be the bar
        // itself.
        EXPECT_EQ(button->parentWidget(), &bar);
        EXPECT_EQ(button->minimumSize(), QSize(24, 24));
        // Looks for the label alone, so the key named after it can change without breaking the
        // test.
        EXPECT_TRUE(button->toolTip().contains("Shortcut: ")) << expected.objectName;
        EXPECT_TRUE(button->isEnabled());
    }
}

class ImageViewerToolBarClickTest : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(ImageViewerToolBarClickTest, ClickEmitsOnlyTheButtonsSignal)
{
    ImageViewerToolBar bar;
    bar.show();
    SignalCounter counter(bar);

    Click(Button(bar, GetParam().objectName));

    EXPECT_EQ(counter.Of(GetParam().objectName), 1);
    EXPECT_EQ(counter.Total(), 1);
}

INSTANTIATE_TEST_SUITE_P(AllButtons, ImageViewerToolBarClickTest, ::testing::ValuesIn(kButtonsInOrder));

// Pairs a button with its setter and getter as member pointers, so that one test body covers all
// four. The fit-to-view and original-size buttons have no row in this table.
struct EnableCase {
    const char* objectName;
    void (ImageViewerToolBar::*enable)(bool);
    bool (ImageViewerToolBar::*isEnabled)() const;
};

class ImageViewerToolBarEnableTest : public ::testing::TestWithParam<EnableCase> {};

TEST_P(ImageViewerToolBarEnableTest, DisabledButtonEmitsNothingUntilEnabledAgain)
{
    const EnableCase& param = GetParam();
    ImageViewerToolBar bar;
    bar.show();
    SignalCounter counter(bar);
    QToolButton* button = Button(bar, param.objectName);

    (bar.*param.enable)(false);
    EXPECT_FALSE((bar.*param.isEnabled)());
    // The getter and the real button are checked separately, so a getter that merely repeats a
    // stored flag would not pass.
    EXPECT_FALSE(button->isEnabled());
    Click(button);
    EXPECT_EQ(counter.Total(), 0);

    (bar.*param.enable)(true);
    EXPECT_TRUE((bar.*param.isEnabled)());
    Click(button);
    EXPECT_EQ(counter.Of(param.objectName), 1);
    // The total covers both clicks. It stays at one, so the click on the disabled button was not
    // kept and delivered later.
    EXPECT_EQ(counter.Total(), 1);
}

INSTANTIATE_TEST_SUITE_P(EnableOperations, ImageViewerToolBarEnableTest,
                         ::testing::Values(EnableCase{"zoom_in_button", &ImageViewerToolBar::EnableZoomInButton,
                                                      &ImageViewerToolBar::IsZoomInButtonEnabled},
                                           EnableCase{"zoom_out_button", &ImageViewerToolBar::EnableZoomOutButton,
                                                      &ImageViewerToolBar::IsZoomOutButtonEnabled},
                                           EnableCase{"prev_button", &ImageViewerToolBar::EnablePrevImageButton,
                                                      &ImageViewerToolBar::IsPrevImageButtonEnabled},
                                           EnableCase{"next_button", &ImageViewerToolBar::EnableNextImageButton,
                                                      &ImageViewerToolBar::IsNextImageButtonEnabled}));

TEST(ImageViewerToolBarTest, EnableOperationsTouchOnlyTheirButton)
{
    ImageViewerToolBar bar;
    // Switches off one button of each pair and then checks all six, so an operation wired to its
    // neighbour shows up at once.
    bar.EnableZoomInButton(false);
    bar.EnablePrevImageButton(false);
    EXPECT_FALSE(bar.IsZoomInButtonEnabled());
    EXPECT_TRUE(bar.IsZoomOutButtonEnabled());
    EXPECT_FALSE(bar.IsPrevImageButtonEnabled());
    EXPECT_TRUE(bar.IsNextImageButtonEnabled());
    EXPECT_TRUE(Button(bar, "fit_to_view_button")->isEnabled());
    EXPECT_TRUE(Button(bar, "original_size_button")->isEnabled());
}

namespace {

// Stands in as the bar's parent. Qt offers a key event to the parent when the child ignores it, so
// a release that the bar passes on would be counted here.
class KeyReleaseWitness : public QWidget {
public:
    int released = 0;

protected:
    void keyReleaseEvent(QKeyEvent* event) override
    {
        ++released;
        QWidget::keyReleaseEvent(event);
    }
};

} // namespace

class ImageViewerToolBarKeyTest : public ::testing::TestWithParam<Qt::Key> {};

TEST_P(ImageViewerToolBarKeyTest, EveryKeyReleaseIsReportedAndNotPassedOn)
{
    KeyReleaseWitness parent;
    // Lives on the heap because the parent deletes it.
    auto* bar = new ImageViewerToolBar(&parent);
    std::vector<Qt::Key> reported;
    QObject::connect(bar, &ImageViewerToolBar::KeyReleased, [&reported](Qt::Key key) { reported.push_back(key); });

    // Sends a release without a press before it, so the report cannot depend on having seen the
    // key go down.
    QTest::keyRelease(bar, GetParam());

    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported.front(), GetParam());
    // Zero means the bar accepted the event. This holds even for keys without an action, such as
    // A.
    EXPECT_EQ(parent.released, 0);
}

// Keys the viewer maps to actions and keys it does not.
INSTANTIATE_TEST_SUITE_P(Keys, ImageViewerToolBarKeyTest,
                         ::testing::Values(Qt::Key_Less, Qt::Key_Greater, Qt::Key_F, Qt::Key_O, Qt::Key_Plus,
                                           Qt::Key_Minus, Qt::Key_A, Qt::Key_Escape, Qt::Key_Space));
