/*
 * The tests build TaskDialog objects or call its static show functions, then read the child
 * widgets, found by object name, to check text, icons, layout and results. A dialog built on the
 * stack is examined directly, often without being shown. The static functions block until the
 * dialog closes, so a test first queues its checks and its closing click with WhenRunning and then
 * makes the blocking call. Link tests swap the dialog class's shared link opener for a recorder,
 * which puts the old one back when it goes out of scope. Parameterized suites run one test body
 * over a table of cases.
 */
#include <common_res/String.h>
#include <ui_base/dialog/TaskDialog.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QWheelEvent>

#include <functional>
#include <vector>

using Kvl::UiBase::TaskDialog;
using namespace Kvl::UiToolkit;
namespace Str = Kvl::Resource::String;

namespace {

// The lookup needs both the type and the object name to match and gives null otherwise. Most
// callers use the result unchecked, so renaming a widget in the dialog crashes these tests instead
// of failing an expectation.
template<class T>
T* Child(QWidget* dialog, const char* name)
{
    return dialog->findChild<T*>(QString::fromLatin1(name));
}

// Indexes here count from 0, while the object names count from 1: index 0 finds "button1" and
// index 3 finds "button4".
QPushButton* Button(QWidget* dialog, int index)
{
    // The byte array must stay in a named variable, because constData points into it during the
    // lookup.
    const QByteArray name = "button" + QByteArray::number(index + 1);
    return Child<QPushButton>(dialog, name.constData());
}

// Collects the buttons in index order, leaving out the hidden ones, so a gap in the row would
// shift the later buttons forward in the list.
QList<QPushButton*> ShownButtons(QWidget* dialog)
{
    QList<QPushButton*> shown;
    for (int i = 0; i < 4; ++i) {
        // isHidden is used because isVisible is false for every child of a dialog that has not
        // been shown yet, and many tests never show theirs.
        if (!Button(dialog, i)->isHidden())
            shown.append(Button(dialog, i));
    }
    return shown;
}

// Prefers the active modal dialog and otherwise takes the first visible TaskDialog among the
// top-level widgets. The result is null when neither exists, which both timers in WhenRunning
// check for.
TaskDialog* RunningDialog()
{
    if (auto* modal = qobject_cast<TaskDialog*>(QApplication::activeModalWidget()))
        return modal;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // The visibility check skips dialogs that are built but not shown.
        if (auto* dialog = qobject_cast<TaskDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Runs `action` on the dialog once a modal run has started. A late fallback
// closes any dialog left open, so a broken action cannot hang the test.
void WhenRunning(std::function<void(TaskDialog*)> action)
{
    // A zero timer fires only once an event loop runs, here the one inside the blocking show call,
    // so WhenRunning has to come before that call. The action is copied into the timer because
    // this function has returned by then. Anything the action captures by reference must still be
    // alive when it runs.
    QTimer::singleShot(0, [action] {
        if (TaskDialog* dialog = RunningDialog())
            action(dialog);
    });
    // Calling done ends the modal loop, so the blocked show call returns and the test can go on to
    // report its failures.
    QTimer::singleShot(10000, [] {
        if (TaskDialog* dialog = RunningDialog())
            dialog->done(QDialog::Rejected);
    });
}

// Delivers the event straight to the given widget, without looking for a child under the point. A
// press sent to the dialog therefore reaches it even where a child covers that spot.
void SendMouse(QWidget* widget, QEvent::Type type, const QPoint& local, Qt::MouseButtons buttons)
{
    // The global position is worked out from where the widget is at this moment, so after a drag
    // step the same local point maps to a different global one.
    const QPoint global = widget->mapToGlobal(local);
    // Qt expects a move event to name no causing button; the buttons held during the move go in
    // the separate `buttons` argument.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, local, global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Sends a key press without a release, directly to the widget whatever has the focus.
void SendKey(QWidget* widget, int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Records what the dialog would open in the browser.
class LinkRecorder {
public:
    // The opener is shared by all dialogs, so constructing a recorder redirects them all. The
    // replacement returns true to report success, which lets openLink return true for an accepted
    // address without starting a browser.
    LinkRecorder()
    {
        previous = TaskDialog::setLinkOpener([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
    }
    // The installed opener holds a pointer to this recorder, so it has to be replaced before the
    // recorder is gone.
    ~LinkRecorder() { TaskDialog::setLinkOpener(previous); }

    QList<QUrl> opened;

private:
    // The opener that was in place before, as returned by setLinkOpener.
    TaskDialog::LinkOpener previous;
};

// ---- Button sets ------------------------------------------------------------

struct SButtonSetCase {
    EDialogButtons set;
    // Runs parallel to `results`: entry i of both describes the i-th button from the left, so the
    // two must have the same length.
    std::vector<const Kvl::Resource::Text*> texts; // null: a custom button without text
    // Expected values of the "dialog_result" property, which each button of a known set carries.
    std::vector<int> results;
};

class TaskDialogButtonSet : public ::testing::TestWithParam<SButtonSetCase> {};

TEST_P(TaskDialogButtonSet, ShowsTheSetsButtonsLeftToRightWithTheirResults)
{
    const SButtonSetCase& c = GetParam();
    TaskDialog dialog(nullptr, QStringLiteral("Text"), c.set, EDialogIcon_Information);
    const QList<QPushButton*> shown = ShownButtons(&dialog);
    // This has to stop the test on a mismatch, because the loop below uses the same index for the
    // shown buttons and for both expectation lists.
    ASSERT_EQ(shown.size(), static_cast<int>(c.results.size()));
    for (int i = 0; i < shown.size(); ++i) {
        // Comparing with the button at the same index shows there is no hidden button before or
        // between the shown ones.
        EXPECT_EQ(shown.at(i), Button(&dialog, i)) << "shown buttons are the leftmost ones";
        EXPECT_EQ(shown.at(i)->property("dialog_result").toInt(), c.results.at(i));
        if (c.texts.at(i)) {
            EXPECT_EQ(shown.at(i)->text(), *c.texts.at(i));
            EXPECT_FALSE(shown.at(i)->icon().isNull());
        } else {
            EXPECT_TRUE(shown.at(i)->text().isEmpty());
            EXPECT_TRUE(shown.at(i)->icon().isNull());
        }
    }
}

// Results follow the button's meaning, not its position: in the NoYes set the left button, No,
// carries 4 and the right one, Yes, carries 3. Close and Cancel both carry 2, and the custom
// buttons count up from 5.
INSTANTIATE_TEST_SUITE_P(
    AllSets, TaskDialogButtonSet,
    ::testing::Values(SButtonSetCase{EDialogButtons_Close, {&Str::CLOSE_BUTTON_TEXT}, {2}},
                      SButtonSetCase{EDialogButtons_Ok, {&Str::OK_BUTTON_TEXT}, {1}},
                      SButtonSetCase{EDialogButtons_NoYes, {&Str::NO_BUTTON_TEXT, &Str::YES_BUTTON_TEXT}, {4, 3}},
                      SButtonSetCase{EDialogButtons_CancelNoYes,
                                     {&Str::CANCEL_BUTTON_TEXT, &Str::NO_BUTTON_TEXT, &Str::YES_BUTTON_TEXT},
                                     {2, 4, 3}},
                      SButtonSetCase{EDialogButtons_CancelOk, {&Str::CANCEL_BUTTON_TEXT, &Str::OK_BUTTON_TEXT}, {2, 1}},
                      SButtonSetCase{EDialogButtons_OneCustom, {nullptr}, {5}},
                      SButtonSetCase{EDialogButtons_TwoCustom, {nullptr, nullptr}, {5, 6}},
                      SButtonSetCase{EDialogButtons_ThreeCustom, {nullptr, nullptr, nullptr}, {5, 6, 7}},
                      SButtonSetCase{EDialogButtons_FourCustom, {nullptr, nullptr, nullptr, nullptr}, {5, 6, 7, 8}}));

TEST(TaskDialog, UnknownButtonSetShowsFourEmptyButtonsThatYieldNoResult)
{
    TaskDialog dialog(nullptr, QStringLiteral("Text"), static_cast<EDialogButtons>(9), EDialogIcon_Information);
    ASSERT_EQ(ShownButtons(&dialog).size(), 4);
    for (QPushButton* button : ShownButtons(&dialog)) {
        EXPECT_TRUE(button->text().isEmpty());
        // An invalid property means that none was set, which toInt alone could not tell from a
        // stored 0.
        EXPECT_FALSE(button->property("dialog_result").isValid());
    }
    dialog.show();
    Button(&dialog, 2)->click();
    // The click test finds Cancel before any choice, so None here comes from handling the click.
    // The QDialog code says less, since Rejected is also its initial value.
    EXPECT_EQ(dialog.dialogResult(), EDialogResult_None);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// ---- Clicking -----------------------------------------------------------------

struct SClickCase {
    EDialogButtons set;
    // Counted from 0 at the left, as Button expects.
    int buttonIndex;
    int expectedResult;
    // The standard QDialog code, separate from the dialog's own result.
    int expectedCode;
};

class TaskDialogClick : public ::testing::TestWithParam<SClickCase> {};

TEST_P(TaskDialogClick, StoresTheButtonsResultAndAcceptsOnlyOkAndYes)
{
    const SClickCase& c = GetParam();
    TaskDialog dialog(nullptr, QStringLiteral("Title"), QStringLiteral("Message"), c.set, EDialogIcon_Question);
    // With Cancel as the starting value, a dialog closed without pressing one of its buttons reads
    // as cancelled.
    EXPECT_EQ(dialog.dialogResult(), EDialogResult_Cancel) << "before any choice";
    dialog.show();
    Button(&dialog, c.buttonIndex)->click();
    EXPECT_EQ(dialog.dialogResult(), c.expectedResult);
    EXPECT_EQ(dialog.result(), c.expectedCode);
    EXPECT_FALSE(dialog.isVisible());
}

// Only the results 1 and 3 go with Accepted. The custom buttons listed here give Rejected although
// each is a real choice, so callers have to tell them apart by dialogResult: the second of two
// custom buttons gives 6.
INSTANTIATE_TEST_SUITE_P(Buttons, TaskDialogClick,
                         ::testing::Values(SClickCase{EDialogButtons_Close, 0, 2, QDialog::Rejected},
                                           SClickCase{EDialogButtons_Ok, 0, 1, QDialog::Accepted},
                                           SClickCase{EDialogButtons_NoYes, 0, 4, QDialog::Rejected},
                                           SClickCase{EDialogButtons_NoYes, 1, 3, QDialog::Accepted},
                                           SClickCase{EDialogButtons_CancelNoYes, 0, 2, QDialog::Rejected},
                                           SClickCase{EDialogButtons_CancelOk, 1, 1, QDialog::Accepted},
                                           SClickCase{EDialogButtons_TwoCustom, 1, 6, QDialog::Rejected},
                                           SClickCase{EDialogButtons_FourCustom, 3, 8, QDialog::Rejected}));

enum class EDismissWay { CloseButton, PanelCloseButton, Escape };

// Each case closes the same one-button dialog in a different way and expects the same return
// value.
class TaskDialogErrorMessage : public ::testing::TestWithParam<EDismissWay> {};

TEST_P(TaskDialogErrorMessage, CloseSetReturnsCancelHoweverItIsClosed)
{
    const EDismissWay way = GetParam();
    bool sawDialog = false;
    // Capturing by reference works because showErrorMessage blocks, so the locals outlive the
    // callback.
    WhenRunning([&](TaskDialog* dialog) {
        sawDialog = true;
        auto* icon = Child<QLabel>(dialog, "icon_label");
        auto* title = Child<QLabel>(dialog, "title_label");
        EXPECT_FALSE(icon->isHidden());
        EXPECT_FALSE(icon->pixmap(Qt::ReturnByValue).isNull());
        EXPECT_EQ(title->text(), QStringLiteral("Disk full"));
        EXPECT_EQ(title->font().pixelSize(), 16);
        // A text passed without a separate message goes to the title label, and the message label
        // stays hidden.
        EXPECT_TRUE(Child<QLabel>(dialog, "msg_label")->isHidden());
        // A failure here leaves only the callback, before the dialog is closed; the fallback timer
        // then ends the modal run.
        ASSERT_EQ(ShownButtons(dialog).size(), 1);
        EXPECT_EQ(ShownButtons(dialog).first()->text(), Str::CLOSE_BUTTON_TEXT);
        switch (way) {
        case EDismissWay::CloseButton: Button(dialog, 0)->click(); break;
        case EDismissWay::PanelCloseButton: Child<QToolButton>(dialog, "close_button")->click(); break;
        case EDismissWay::Escape: SendKey(dialog, Qt::Key_Escape); break;
        }
    });
    const int result = TaskDialog::showErrorMessage(nullptr, QStringLiteral("Disk full"), EDialogButtons_Close);
    // Without this flag, a callback that never ran would skip all its checks unnoticed.
    EXPECT_TRUE(sawDialog);
    EXPECT_EQ(result, EDialogResult_Cancel);
}

INSTANTIATE_TEST_SUITE_P(Ways, TaskDialogErrorMessage,
                         ::testing::Values(EDismissWay::CloseButton, EDismissWay::PanelCloseButton,
                                           EDismissWay::Escape));

TEST(TaskDialog, QuestionReturnsYesAndDeletesTheDialog)
{
    // QPointer becomes null when its object is destroyed. It is checked right after the call with
    // no event processing in between, so the dialog must already be deleted when the function
    // returns.
    QPointer<TaskDialog> seen;
    WhenRunning([&](TaskDialog* dialog) {
        seen = dialog;
        EXPECT_EQ(Button(dialog, 0)->text(), Str::CANCEL_BUTTON_TEXT);
        EXPECT_EQ(Button(dialog, 1)->text(), Str::NO_BUTTON_TEXT);
        EXPECT_EQ(Button(dialog, 2)->text(), Str::YES_BUTTON_TEXT);
        Button(dialog, 2)->click();
    });
    EXPECT_EQ(TaskDialog::showQuestionMessage(nullptr, QStringLiteral("Save?"), QStringLiteral("The file changed."),
                                              EDialogButtons_CancelNoYes),
              EDialogResult_Yes);
    EXPECT_TRUE(seen.isNull());
}

// ---- Custom buttons, icons, enabling -------------------------------------------

TEST(TaskDialog, CustomEntriesApplyInOrderAndOnlyToTheirFields)
{
    const QString iconPath = QStringLiteral(":/ui_base/dialog/images/sys_message_box_info.png");
    // Entry i applies to button i, and an empty field keeps what the set provides. Here one entry
    // renames Cancel, while OK has no entry and keeps its text.
    TaskDialog renamed(nullptr, QStringLiteral("Text"), EDialogButtons_CancelOk, EDialogIcon_Information,
                       {SIconButton{QString(), QStringLiteral("Later")}});
    EXPECT_EQ(Button(&renamed, 0)->text(), QStringLiteral("Later"));
    EXPECT_EQ(Button(&renamed, 1)->text(), Str::OK_BUTTON_TEXT);

    TaskDialog plain(nullptr, QStringLiteral("Text"), EDialogButtons_CancelOk, EDialogIcon_Information);
    TaskDialog iconOnly(nullptr, QStringLiteral("Text"), EDialogButtons_CancelOk, EDialogIcon_Information,
                        {SIconButton{iconPath, QString()}});
    EXPECT_EQ(Button(&iconOnly, 0)->text(), Str::CANCEL_BUTTON_TEXT);
    // QIcon has no equality operator, so the rendered images are compared with those of an
    // unmodified dialog.
    EXPECT_NE(Button(&iconOnly, 0)->icon().pixmap(16).toImage(), Button(&plain, 0)->icon().pixmap(16).toImage());

    // Two entries for a one-button set: the first renames the button, the second is dropped and
    // does not bring up a hidden button.
    TaskDialog surplus(nullptr, QStringLiteral("Text"), EDialogButtons_Ok, EDialogIcon_Information,
                       {SIconButton{QString(), QStringLiteral("A")}, SIconButton{QString(), QStringLiteral("B")}});
    EXPECT_EQ(ShownButtons(&surplus).size(), 1);
    EXPECT_EQ(Button(&surplus, 0)->text(), QStringLiteral("A"));
}

struct SIconCase {
    EDialogIcon icon;
    // Kept apart from `hasPicture` because the two can differ: NoIcon hides the label, while the
    // unknown value 7 leaves it visible but empty.
    bool hidden;
    bool hasPicture;
};

class TaskDialogIcon : public ::testing::TestWithParam<SIconCase> {};

TEST_P(TaskDialogIcon, ShowsThePictureOfTheIconValue)
{
    const SIconCase& c = GetParam();
    TaskDialog dialog(nullptr, QStringLiteral("Text"), EDialogButtons_Ok, c.icon);
    auto* label = Child<QLabel>(&dialog, "icon_label");
    EXPECT_EQ(label->isHidden(), c.hidden);
    const bool hasPicture = !label->pixmap(Qt::ReturnByValue).isNull();
    EXPECT_EQ(hasPicture, c.hasPicture);
    // The label keeps this size in every case, even when it is hidden or has no picture.
    EXPECT_EQ(label->size(), QSize(44, 44));
}

INSTANTIATE_TEST_SUITE_P(
    Icons, TaskDialogIcon,
    ::testing::Values(SIconCase{EDialogIcon_Error, false, true}, SIconCase{EDialogIcon_Exclamation, false, true},
                      SIconCase{EDialogIcon_Information, false, true}, SIconCase{EDialogIcon_NoIcon, true, false},
                      SIconCase{EDialogIcon_Question, false, true}, SIconCase{EDialogIcon_Critical, false, true},
                      SIconCase{EDialogIcon_Warning, false, true},
                      SIconCase{static_cast<EDialogIcon>(7), false, false}));

TEST(TaskDialog, SameRoleIconsShareTheirPicture)
{
    auto picture = [](EDialogIcon icon) {
        TaskDialog dialog(nullptr, QStringLiteral("Text"), EDialogButtons_Ok, icon);
        // The image is a value of its own, so it remains usable after the dialog is destroyed at
        // the end of the lambda.
        return Child<QLabel>(&dialog, "icon_label")->pixmap(Qt::ReturnByValue).toImage();
    };
    EXPECT_EQ(picture(EDialogIcon_Error), picture(EDialogIcon_Critical));
    EXPECT_EQ(picture(EDialogIcon_Exclamation), picture(EDialogIcon_Warning));
    // Guards the two equalities above, which would also hold if every icon gave the same picture
    // or none.
    EXPECT_NE(picture(EDialogIcon_Error), picture(EDialogIcon_Warning));
}

TEST(TaskDialog, EnableButtonIgnoresIndexesOutsideTheFourButtons)
{
    TaskDialog dialog(nullptr, QStringLiteral("Text"), EDialogButtons_FourCustom, EDialogIcon_Information);
    dialog.enableButton(1, false);
    // This slot's name counts from 1, so it disables index 3, whereas enableButton(1, false)
    // disables the second button.
    dialog.onButton4Enabled(false);
    dialog.enableButton(4, false);
    dialog.enableButton(-1, false);
    EXPECT_TRUE(Button(&dialog, 0)->isEnabled());
    EXPECT_FALSE(Button(&dialog, 1)->isEnabled());
    EXPECT_TRUE(Button(&dialog, 2)->isEnabled());
    EXPECT_FALSE(Button(&dialog, 3)->isEnabled());
}

// ---- Text handling ------------------------------------------------------------

TEST(TaskDialog, CallerTextIsPlainUnlessMarkedRich)
{
    // The same markup serves as title and message, so one loop can check both labels.
    const QString markup = QStringLiteral("<b>report.stl</b> <a href=\"https://x.org\">x</a>");
    TaskDialog plain(nullptr, markup, markup, EDialogButtons_Ok, EDialogIcon_Information);
    for (const char* name : {"title_label", "msg_label"}) {
        auto* label = Child<QLabel>(&plain, name);
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << name;
        EXPECT_EQ(label->text(), markup) << name;
        EXPECT_FALSE(label->openExternalLinks()) << name;
        EXPECT_EQ(label->textInteractionFlags(), Qt::NoTextInteraction) << name;
    }

    // The arguments after the icon are the custom entries, the maximum width, the minimum width
    // and the text format.
    TaskDialog rich(nullptr, markup, markup, EDialogButtons_Ok, EDialogIcon_Information, {}, 0, 0, ETextFormat_Rich);
    for (const char* name : {"title_label", "msg_label"}) {
        auto* label = Child<QLabel>(&rich, name);
        EXPECT_EQ(label->textFormat(), Qt::RichText) << name;
        // Must stay off even for rich text: with it on, QLabel would open links itself and bypass
        // the dialog's address check.
        EXPECT_FALSE(label->openExternalLinks()) << name;
    }
}

struct SLinkCase {
    const char* link;
    bool opened;
};

class TaskDialogLink : public ::testing::TestWithParam<SLinkCase> {};

TEST_P(TaskDialogLink, OnlyHttpsAddressesWithAHostAreOpened)
{
    const SLinkCase& c = GetParam();
    LinkRecorder recorder;
    EXPECT_EQ(TaskDialog::openLink(QUrl(QString::fromLatin1(c.link))), c.opened);
    // A refused address must not reach the opener at all; a false return value alone would not
    // show that.
    EXPECT_EQ(recorder.opened.size(), c.opened ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Links, TaskDialogLink,
    ::testing::Values(SLinkCase{"https://example.org/help", true}, SLinkCase{"HTTPS://example.org/help", true},
                      SLinkCase{"http://example.org/help", false}, SLinkCase{"file:///etc/passwd", false},
                      SLinkCase{"javascript:alert(1)", false}, SLinkCase{"https:///no-host", false},
                      SLinkCase{"help.html", false}, SLinkCase{"", false}));

TEST(TaskDialog, ActivatedLinksGoThroughTheFilterOnlyForRichText)
{
    LinkRecorder recorder;
    TaskDialog plain(nullptr, QStringLiteral("Text"), EDialogButtons_Ok, EDialogIcon_Information);
    // Emitting the signal by hand stands in for a click on a link. Nothing is recorded, so a
    // plain-text dialog does not act on the signal.
    emit Child<QLabel>(&plain, "title_label")->linkActivated(QStringLiteral("https://example.org"));
    EXPECT_TRUE(recorder.opened.isEmpty());

    TaskDialog rich(nullptr, QStringLiteral("<a href=\"https://example.org\">help</a>"),
                    QStringLiteral("<a href=\"file:///etc/passwd\">file</a>"), EDialogButtons_Ok,
                    EDialogIcon_Information, {}, 0, 0, ETextFormat_Rich);
    emit Child<QLabel>(&rich, "title_label")->linkActivated(QStringLiteral("https://example.org"));
    emit Child<QLabel>(&rich, "msg_label")->linkActivated(QStringLiteral("file:///etc/passwd"));
    // Two links were activated but only the title's is recorded, so the message's file address was
    // stopped on the way to the opener.
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened.first(), QUrl(QStringLiteral("https://example.org")));
}

// ---- Width fitting -------------------------------------------------------------

int TopMargin(QWidget* dialog)
{
    // Width fitting changes this margin: the tests below expect 14 for a title on a single line
    // and 3 for one that wraps or contains line breaks.
    return Child<QVBoxLayout>(dialog, "verticalLayout_5")->contentsMargins().top();
}

TEST(TaskDialog, MaximumWidthWrapsALongTitleAndLowersItsMargin)
{
    // 60 repeats of five characters, less the trailing space, make 299 characters, far too wide
    // for a 400 pixel dialog.
    const QString longTitle = QString(QStringLiteral("word ")).repeated(60).trimmed();
    TaskDialog dialog(nullptr, longTitle, EDialogButtons_Ok, EDialogIcon_Error, {}, 400, 0);
    // The title gets the maximum width less 105: 400 - 105 = 295.
    EXPECT_EQ(Child<QLabel>(&dialog, "title_label")->width(), 295);
    EXPECT_EQ(TopMargin(&dialog), 3);
}

TEST(TaskDialog, MinimumWidthWidensAShortTitleThatKeepsItsLayout)
{
    TaskDialog dialog(nullptr, QStringLiteral("Done"), EDialogButtons_Ok, EDialogIcon_Error, {}, 0, 500);
    auto* title = Child<QLabel>(&dialog, "title_label");
    // The same 105 comes off the minimum width: 500 - 105 = 395. The maximum passed here is 0,
    // which evidently sets no limit.
    EXPECT_EQ(title->width(), 395);
    EXPECT_EQ(TopMargin(&dialog), 14);
    EXPECT_EQ(title->alignment(), Qt::AlignJustify | Qt::AlignTop);
}

TEST(TaskDialog, MultiLineTextsAreAlignedLeftAndMeasuredByTheirWidestLine)
{
    const QString shortLine = QStringLiteral("ab");
    const QString longLine = QStringLiteral("a much longer second line");
    // Uses a Windows line ending, while the message further down uses a bare newline; both have to
    // count as line breaks.
    TaskDialog twoLines(nullptr, shortLine + QStringLiteral("\r\n") + longLine, EDialogButtons_Ok, EDialogIcon_Error);
    auto* title = Child<QLabel>(&twoLines, "title_label");
    EXPECT_EQ(title->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(TopMargin(&twoLines), 3);
    // The expected width is that of the longer second line plus 10. Measuring the first line or
    // the joined text would give another number.
    EXPECT_EQ(title->width(), QFontMetrics(title->font()).boundingRect(longLine).width() + 10);

    TaskDialog withMessage(nullptr, QStringLiteral("Title"), QStringLiteral("one\ntwo"), EDialogButtons_Ok,
                           EDialogIcon_Error);
    EXPECT_EQ(Child<QLabel>(&withMessage, "msg_label")->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_TRUE(Child<QLabel>(&withMessage, "height_adjust_label")->isHidden());
    EXPECT_EQ(withMessage.windowTitle(), QStringLiteral("Title"));
}

// ---- Widget form ------------------------------------------------------------------

TEST(TaskDialog, WidgetFormWithoutMarginsHostsTheWidgetAndReplacesIt)
{
    // Allocated on the heap because the dialog takes ownership and deletes the widget when it is
    // replaced.
    auto* first = new QLabel(QStringLiteral("first"));
    TaskDialog dialog(nullptr, first, true, EDialogButtons_CancelOk, EDialogIcon_NoIcon);
    EXPECT_EQ(first->parentWidget()->objectName(), QStringLiteral("widget_frame"));
    EXPECT_TRUE(Child<QLabel>(&dialog, "title_label")->isHidden());
    EXPECT_TRUE(Child<QLabel>(&dialog, "msg_label")->isHidden());
    EXPECT_TRUE(Child<QLabel>(&dialog, "height_adjust_label")->isHidden());
    EXPECT_EQ(Child<QGridLayout>(&dialog, "gridLayout_3")->contentsMargins(), QMargins());
    EXPECT_EQ(Child<QVBoxLayout>(&dialog, "verticalLayout_5")->contentsMargins(), QMargins());
    auto* layout = Child<QVBoxLayout>(&dialog, "widget_layout");
    EXPECT_GE(layout->indexOf(first), 0);

    QPointer<QLabel> old(first);
    auto* second = new QLabel(QStringLiteral("second"));
    dialog.setWidget(second);
    // The old widget is gone as soon as setWidget returns, so callers must not use their pointer
    // to it afterwards.
    EXPECT_TRUE(old.isNull());
    EXPECT_GE(layout->indexOf(second), 0);
    // Passing null is ignored: the current widget stays in the layout.
    dialog.setWidget(nullptr);
    EXPECT_GE(layout->indexOf(second), 0);
}

TEST(TaskDialog, SetWidgetDoesNothingInTheMessageForm)
{
    TaskDialog dialog(nullptr, QStringLiteral("Text"), EDialogButtons_Ok, EDialogIcon_Error);
    QLabel outside;
    dialog.setWidget(&outside);
    // The message form must not adopt the widget, which here lives on the stack and still belongs
    // to the caller.
    EXPECT_EQ(outside.parentWidget(), nullptr);
    EXPECT_TRUE(Child<QFrame>(&dialog, "widget_frame")->isHidden());
}

TEST(TaskDialog, ShowWidgetDeletesTheWidgetWithTheDialog)
{
    // Tracks the widget so that its deletion can be seen; the test never deletes it itself.
    QPointer<QLabel> widget(new QLabel(QStringLiteral("form")));
    WhenRunning([](TaskDialog* dialog) { Button(dialog, 1)->click(); });
    EXPECT_EQ(TaskDialog::showWidget(nullptr, widget, false, EDialogButtons_CancelOk, EDialogIcon_Information),
              EDialogResult_Ok);
    EXPECT_TRUE(widget.isNull());
}

// The panel and the content's frame were once hidden from the mouse, and
// with them every widget a dialog hosts: the shortcut list's scroll bar and
// wheel did nothing.
TEST(TaskDialog, AHostedWidgetAndItsScrollBarTakeTheMouse)
{
    auto* list = new QTextEdit;
    // 200 lines cannot fit into 120 pixels of height, so the scroll bar has a range to move
    // through.
    list->setFixedSize(300, 120);
    QStringList lines;
    for (int line = 0; line < 200; ++line)
        lines.append(QStringLiteral("line %1").arg(line));
    list->setPlainText(lines.join(QLatin1Char('\n')));
    TaskDialog dialog(nullptr, list, false, EDialogButtons_Close, EDialogIcon_NoIcon);
    dialog.show();
    // Lets pending layout and show events run, so that the positions read below are final.
    QApplication::processEvents();
    for (QWidget* part : {list->viewport(), static_cast<QWidget*>(list->verticalScrollBar())}) {
        const QPoint at = part->mapTo(&dialog, part->rect().center());
        // childAt passes over widgets that are transparent for the mouse, together with their
        // children. One such ancestor would make it return another widget or null.
        EXPECT_EQ(dialog.childAt(at), part) << part->metaObject()->className();
    }
    // A wheel turn where the pointer is, delivered as the window system does.
    const QPoint at = list->viewport()->mapTo(&dialog, list->viewport()->rect().center());
    QWidget* target = dialog.childAt(at);
    ASSERT_NE(target, nullptr);
    // The angle delta of -240 is two standard wheel steps of 120 towards the user, which scrolls
    // down and raises the bar's value from 0.
    QWheelEvent wheel(target->mapFrom(&dialog, at), dialog.mapToGlobal(at), QPoint(), QPoint(0, -240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
    EXPECT_GT(list->verticalScrollBar()->value(), 0) << "the wheel did not scroll the list";
}

// Each dismissing button shows the dialog's cross, No the red one, Yes and
// OK the tick: none shows the slanted stroke that reads as a pencil.
TEST(TaskDialog, EachStandardButtonsIconMeansItsWord)
{
    const auto image = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage(); };
    const QImage cross = image(QIcon(QStringLiteral(":/ui_base/dialog/images/sys_close.png")));
    const QImage no = image(QIcon(QStringLiteral(":/ui_base/dialog/images/sys_message_box_button_no.png")));
    const QImage stroke = image(QIcon(QStringLiteral(":/ui_base/dialog/images/sys_issue_ignore.png")));
    // A missing picture gives a null image, and two null images compare equal, so the checks below
    // would prove nothing without this.
    ASSERT_FALSE(cross.isNull());
    TaskDialog closing(nullptr, QStringLiteral("Text"), EDialogButtons_Close, EDialogIcon_NoIcon);
    EXPECT_EQ(image(Button(&closing, 0)->icon()), cross) << "Close";
    TaskDialog asking(nullptr, QStringLiteral("Text"), EDialogButtons_CancelNoYes, EDialogIcon_NoIcon);
    EXPECT_EQ(image(Button(&asking, 0)->icon()), cross) << "Cancel";
    EXPECT_EQ(image(Button(&asking, 1)->icon()), no) << "No";
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(image(Button(&asking, i)->icon()), stroke) << i;
    // Skip, given to a set's button in place of No, is neither cross.
    TaskDialog skipping(nullptr, QStringLiteral("Text"), EDialogButtons_CancelNoYes, EDialogIcon_NoIcon,
                        {{}, {QString::fromLatin1(TaskDialog::SKIP_ICON), QStringLiteral("Skip")}});
    // The empty first entry leaves Cancel alone, so the Skip entry lands on index 1, where No
    // would be.
    const QImage skip = image(Button(&skipping, 1)->icon());
    ASSERT_FALSE(skip.isNull());
    EXPECT_NE(skip, no);
    EXPECT_NE(skip, cross);
    EXPECT_NE(skip, stroke);
}

// ---- Dragging -------------------------------------------------------------------

TEST(TaskDialog, DragsOnlyByTheStripLeftOfTheCloseButton)
{
    TaskDialog dialog(nullptr, QStringLiteral("Text"), EDialogButtons_Ok, EDialogIcon_Error);
    dialog.show();
    // The labels have to let presses through to the dialog, or the strip could not be dragged
    // where they cover it.
    for (const char* name : {"icon_label", "title_label", "msg_label"})
        EXPECT_TRUE(Child<QWidget>(&dialog, name)->testAttribute(Qt::WA_TransparentForMouseEvents)) << name;

    // Mapped into dialog coordinates, since the button's own position is relative to its parent.
    const int closeLeft = Child<QToolButton>(&dialog, "close_button")->mapTo(&dialog, QPoint(0, 0)).x();
    struct SPress {
        QPoint at;
        bool drags;
    };
    // The points lie close to the edges of the strip: row 31 still drags and row 32 does not, and
    // a point just left of the close button drags while one just inside it does not.
    const SPress presses[] = {{QPoint(10, 10), true},
                              {QPoint(closeLeft - 1, 31), true},
                              {QPoint(closeLeft + 2, 10), false},
                              {QPoint(10, 32), false}};
    for (const SPress& press : presses) {
        // Read anew for each press, because the earlier drags have already moved the dialog.
        const QPoint before = dialog.pos();
        SendMouse(&dialog, QEvent::MouseButtonPress, press.at, Qt::LeftButton);
        SendMouse(&dialog, QEvent::MouseMove, press.at + QPoint(15, 7), Qt::LeftButton);
        // After a drag the dialog has already moved by (15, 7), so this local point now maps to a
        // global point (30, 14) from the press. The release must not move the dialog again, or the
        // difference below would be too large.
        SendMouse(&dialog, QEvent::MouseButtonRelease, press.at + QPoint(15, 7), Qt::NoButton);
        EXPECT_EQ(dialog.pos() - before, press.drags ? QPoint(15, 7) : QPoint()) << press.at.x() << "," << press.at.y();
    }
}

} // namespace
