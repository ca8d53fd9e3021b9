/*
 * Builds tooltips through TooltipExFactory and checks the class chosen by name, the stack of
 * advanced pages with the properties stored on them, the choice of the current page, and the width
 * and visibility rules. Most tests start from a TooltipEx whose text is page 0 and add pages with
 * AddStaticPage, which reports the new index. The current page then changes on showing, by
 * keyword, by index, or through a connected TooltipObject. Mouse and key events are sent straight
 * to the widgets. InfoDialog comes from the same factory but keeps its advanced part shown
 * whatever visibility is asked for.
 */
#include <ui_base/tooltip/InfoDialog.h>
#include <ui_base/tooltip/SampleInnerTooltip.h>
#include <ui_base/tooltip/TooltipEx.h>
#include <ui_base/tooltip/TooltipExFactory.h>
#include <ui_base/tooltip/TooltipObject.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

namespace Kvl::UiBase {
namespace {

TooltipExFactory& Factory()
{
    return TooltipExFactory::GetInstance();
}

// The text becomes page 0 with an empty keyword, so pages that a test adds are numbered from 1.
// The result is null if the factory returns null or another class.
std::unique_ptr<TooltipEx> MakeTooltipWithText(ATooltipEx::EWidgetExVisibility visibility, bool fixedMaxWidth = true,
                                               int maxWidth = 300)
{
    QWidget* made = Factory().CreateExtendedTooltip(nullptr, QStringLiteral("Trim"), QStringLiteral("Cuts the mesh"),
                                                    QStringLiteral("page zero"), fixedMaxWidth, maxWidth, visibility,
                                                    TooltipExFactory::TooltipExClass);
    return std::unique_ptr<TooltipEx>(qobject_cast<TooltipEx*>(made));
}

// Sends just a press, without a release, so the tooltip has to react to the press itself.
void Click(QWidget* target)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

// The file lives in dir and is removed with it, so dir must exist until the picture has been
// loaded.
QString WritePicture(const QTemporaryDir& dir, int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    const QString path = dir.filePath(QStringLiteral("picture_%1x%2.png").arg(width).arg(height));
    image.save(path);
    return path;
}

TEST(TooltipExFactoryTest, ClassNameSelectsTheFrameAndAnUnknownNameGivesNull)
{
    std::unique_ptr<QWidget> help(
        Factory().CreateExtendedTooltip(nullptr, QStringLiteral("t"), QStringLiteral("c"), QStringLiteral("text"), true,
                                        300, ATooltipEx::eWidgetExHidden, QStringLiteral("TooltipEx")));
    std::unique_ptr<QWidget> info(
        Factory().CreateExtendedTooltip(nullptr, QStringLiteral("t"), QStringLiteral("c"), QStringLiteral("text"), true,
                                        300, ATooltipEx::eWidgetExHidden, QStringLiteral("InfoDialog")));
    EXPECT_NE(qobject_cast<TooltipEx*>(help.get()), nullptr);
    EXPECT_NE(qobject_cast<InfoDialog*>(info.get()), nullptr);
    EXPECT_EQ(help->focusPolicy(), Qt::NoFocus);
    // The class name is matched with regard to case: "tooltipex" is unknown and gives null.
    EXPECT_EQ(Factory().CreateExtendedTooltip(nullptr, QStringLiteral("t"), QStringLiteral("c"), QStringLiteral("text"),
                                              true, 300, ATooltipEx::eWidgetExHidden, QStringLiteral("tooltipex")),
              nullptr);
}

TEST(TooltipExFactoryTest, ParamsReachTheFormAndTheOnlyPageCarriesItsProperties)
{
    auto tip = MakeTooltipWithText(ATooltipEx::eWidgetExShown, false, 320);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->TitleLabel()->text(), QStringLiteral("Trim"));
    EXPECT_EQ(tip->ContentLabel()->text(), QStringLiteral("Cuts the mesh"));
    EXPECT_EQ(tip->windowTitle(), QStringLiteral("Help"));
    EXPECT_EQ(tip->FooterLabel()->text(), QStringLiteral("Press F1 for more help"));
    EXPECT_EQ(tip->MaxWidth(), 320);
    // The normal width of 280 applies while the advanced part is hidden, the maximum of 320 while
    // it is shown, provided the width is not fixed.
    EXPECT_EQ(tip->NormalWidth(), 280);
    EXPECT_FALSE(tip->IsFixedMaxWidth());
    QStackedWidget* stack = tip->AdvancedWidgets();
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->parentWidget() != nullptr, true);
    ASSERT_EQ(stack->count(), 1);
    auto* page = qobject_cast<QLabel*>(stack->widget(0));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->text(), QStringLiteral("page zero"));
    EXPECT_EQ(page->property(ATooltipEx::WIDGETTYPE_PROP).value<ATooltipEx::EWidgetType>(),
              ATooltipEx::eWidgetTypeText);
    EXPECT_EQ(page->property(ATooltipEx::KEYWORD_PROP).toString(), QString());
    EXPECT_TRUE(page->property(ATooltipEx::ORIGSIZE_PROP).canConvert<QSize>());
    // Pages fill the maximum width less the margins; with margins of 20, say, the page would be
    // 300 wide.
    EXPECT_EQ(page->width(), 320 - tip->GetAdvancedWidgetMargins());
    EXPECT_EQ(page->font().pixelSize(), 12);
}

TEST(TooltipExFactoryTest, FailedAddStaticPageLeavesTheIndexUntouched)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto withStack = MakeTooltipWithText(ATooltipEx::eWidgetExShown);
    // Built directly and not by the factory, so it has no page stack to add to.
    TooltipEx withoutStack;
    // A value that no page here can have, so any write to it by a failed call would be noticed.
    int index = 42;
    EXPECT_FALSE(Factory().AddStaticPage(nullptr, QStringLiteral("text"), QString(), index));
    EXPECT_FALSE(Factory().AddStaticPage(&withoutStack, QStringLiteral("text"), QString(), index));
    EXPECT_FALSE(Factory().AddStaticPage(withStack.get(), dir.filePath(QStringLiteral("missing.png")), QSize(10, 10),
                                         QString(), index));
    // The cast gives the null the pointer type of the overload that takes a ready-made widget.
    EXPECT_FALSE(Factory().AddStaticPage(withStack.get(), static_cast<QWidget*>(nullptr), QString(), index,
                                         ATooltipEx::eWidgetTypeWidget));
    EXPECT_EQ(index, 42);

    EXPECT_TRUE(Factory().AddStaticPage(withStack.get(), QStringLiteral("second"), QStringLiteral("k2"), index));
    EXPECT_EQ(index, 1);
    // Pages of a QStackedWidget become its children, so the test does not delete this one after a
    // successful add.
    auto* custom = new QWidget;
    EXPECT_TRUE(
        Factory().AddStaticPage(withStack.get(), custom, QStringLiteral("k3"), index, ATooltipEx::eWidgetTypeWidget));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(custom->property(ATooltipEx::KEYWORD_PROP).toString(), QStringLiteral("k3"));
    EXPECT_EQ(custom->width(), withStack->MaxWidth() - withStack->GetAdvancedWidgetMargins());
}

struct SPictureCase {
    int width;
    int height;
    // The page size expected in a stack 200 pixels wide.
    QSize expected;
};

class PicturePageTest : public ::testing::TestWithParam<SPictureCase> {};

TEST_P(PicturePageTest, PictureFitsTheStackWidthKeepingItsProportion)
{
    const SPictureCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = WritePicture(dir, c.width, c.height);
    auto tip = MakeTooltipWithText(ATooltipEx::eWidgetExShown);
    ASSERT_NE(tip, nullptr);
    // A stack 200 pixels wide.
    tip->SetMaxWidthForAllAdvancedWidgets(200 + tip->GetAdvancedWidgetMargins());
    int index = -1;
    // The margins added to the maximum width above are taken off again for the page, which leaves
    // exactly 200 whatever they are.
    ASSERT_TRUE(Factory().AddStaticPage(tip.get(), path, QSize(c.width, c.height), QStringLiteral("pic"), index));
    QWidget* page = tip->AdvancedWidgets()->widget(index);
    EXPECT_EQ(page->size(), c.expected);
    EXPECT_EQ(page->property(ATooltipEx::WIDGETTYPE_PROP).value<ATooltipEx::EWidgetType>(),
              ATooltipEx::eWidgetTypePicture);
}

// The first case pins down truncation: 200*151/300 is 100.67 and must give 100, not 101. The last
// picture is narrower than 200 and is not enlarged.
INSTANTIATE_TEST_SUITE_P(Widths, PicturePageTest,
                         ::testing::Values(SPictureCase{300, 151, QSize(200, 100)}, // 200*151/300 = 100
                                           SPictureCase{300, 150, QSize(200, 100)},
                                           SPictureCase{120, 80, QSize(120, 80)}));

TEST(TooltipExFactoryTest, PictureTooltipStartsWithThePicturePage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::unique_ptr<QWidget> made(Factory().CreateExtendedTooltip(
        nullptr, QStringLiteral("t"), QStringLiteral("c"), WritePicture(dir, 400, 100), QSize(100, 100), true, 300,
        ATooltipEx::eWidgetExShown, TooltipExFactory::TooltipExClass));
    // A typed view of the same object; made remains the owner.
    auto* tip = qobject_cast<TooltipEx*>(made.get());
    ASSERT_NE(tip, nullptr);
    auto* page = qobject_cast<QLabel*>(tip->AdvancedWidgets()->widget(0));
    ASSERT_NE(page, nullptr);
    // The 400 by 100 file is asked for at 100 by 100, but the pixmap keeps its proportion: a
    // quarter of the width goes with a quarter of the height, 25.
    EXPECT_EQ(page->pixmap(Qt::ReturnByValue).size(), QSize(100, 25));
}

TEST(TooltipExTest, SuccessiveShowingsCycleThroughThePages)
{
    auto tip = MakeTooltipWithText(ATooltipEx::eWidgetExShown);
    int index = 0;
    ASSERT_TRUE(Factory().AddStaticPage(tip.get(), QStringLiteral("one"), QString(), index));
    ASSERT_TRUE(Factory().AddStaticPage(tip.get(), QStringLiteral("two"), QString(), index));
    QStackedWidget* stack = tip->AdvancedWidgets();
    ASSERT_EQ(stack->currentIndex(), 0);
    // Showing moves on before the page is seen, so with three pages the first show() leads from 0
    // to 1, and the third wraps from 2 to 0.
    const int expected[] = {1, 2, 0};
    for (int page : expected) {
        tip->show();
        EXPECT_EQ(stack->currentIndex(), page);
        // Needed between the rounds, because show() on a visible widget does not show it anew.
        tip->hide();
    }
}

TEST(TooltipExTest, KeywordSelectsThePageIgnoringCaseAndAnUnknownOneKeepsIt)
{
    auto tip = MakeTooltipWithText(ATooltipEx::eWidgetExShown);
    int index = 0;
    ASSERT_TRUE(Factory().AddStaticPage(tip.get(), QStringLiteral("a"), QStringLiteral("alpha"), index));
    ASSERT_TRUE(Factory().AddStaticPage(tip.get(), QStringLiteral("b"), QStringLiteral("beta"), index));
    tip->OnKeywordChanged(QStringLiteral("BETA"));
    // Page 0 has no keyword, alpha is page 1 and beta page 2.
    EXPECT_EQ(tip->AdvancedWidgets()->currentIndex(), 2);
    tip->OnKeywordChanged(QStringLiteral("gamma"));
    EXPECT_EQ(tip->AdvancedWidgets()->currentIndex(), 2);
    tip->OnIndexChanged(1);
    EXPECT_EQ(tip->AdvancedWidgets()->currentIndex(), 1);
    // The three pages end at index 2, so 3 is out of range and the current page stays.
    tip->OnIndexChanged(3);
    EXPECT_EQ(tip->AdvancedWidgets()->currentIndex(), 1);
}

TEST(TooltipExTest, ConnectedControllerDrivesThePages)
{
    auto tip = MakeTooltipWithText(ATooltipEx::eWidgetExShown);
    int index = 0;
    ASSERT_TRUE(Factory().AddStaticPage(tip.get(), QStringLiteral("b"), QStringLiteral("beta"), index));
    TooltipObject controller(QStringLiteral("ex-connect"), nullptr);
    // A plain QObject is not a TooltipObject, and ConnectTo refuses it by returning false.
    QObject notAController;
    EXPECT_FALSE(tip->ConnectTo(&notAController));
    ASSERT_TRUE(tip->ConnectTo(&controller));
    controller.SetTooltipKeyword(QStringLiteral("Beta"));
    EXPECT_EQ(tip->AdvancedWidgets()->currentIndex(), 1);
    controller.SetTooltipIndex(0);
    EXPECT_EQ(tip->AdvancedWidgets()->currentIndex(), 0);
    ASSERT_TRUE(tip->DisconnectFrom(&controller));
    // Page 0 is current at this point, so a signal that still got through would show as index 1.
    controller.SetTooltipIndex(1);
    EXPECT_EQ(tip->AdvancedWidgets()->currentIndex(), 0);
}

// One visibility mode, with the state of the advanced part expected after show() and after one
// click.
struct SClickCase {
    ATooltipEx::EWidgetExVisibility mode;
    bool shownAtStart;
    bool shownAfterClick;
};

class ClickToggleTest : public ::testing::TestWithParam<SClickCase> {};

TEST_P(ClickToggleTest, ModeDecidesTheStartAndWhetherClicksToggle)
{
    const SClickCase& c = GetParam();
    auto tip = MakeTooltipWithText(c.mode);
    tip->show();
    EXPECT_EQ(tip->IsAdvancedWidgetVisible(), c.shownAtStart);
    Click(tip.get());
    EXPECT_EQ(tip->IsAdvancedWidgetVisible(), c.shownAfterClick);
    Click(tip.get());
    // Holds for all three modes: a second click undoes the first, and in the always shown mode
    // neither click changes anything.
    EXPECT_EQ(tip->IsAdvancedWidgetVisible(), c.shownAtStart);
}

INSTANTIATE_TEST_SUITE_P(Modes, ClickToggleTest,
                         ::testing::Values(SClickCase{ATooltipEx::eWidgetExHidden, false, true},
                                           SClickCase{ATooltipEx::eWidgetExShown, true, false},
                                           SClickCase{ATooltipEx::eWidgetExAlwaysShown, true, true}));

TEST(TooltipExTest, WidthFollowsTheAdvancedPartUnlessFixed)
{
    auto tip = MakeTooltipWithText(ATooltipEx::eWidgetExHidden, false, 350);
    tip->show();
    // With a width that is not fixed, the collapsed tooltip takes the normal 280 and the click
    // widens it to the maximum of 350. The fixed one below has 350 even while collapsed.
    EXPECT_EQ(tip->width(), 280);
    Click(tip.get());
    EXPECT_EQ(tip->width(), 350);

    auto fixed = MakeTooltipWithText(ATooltipEx::eWidgetExHidden, true, 350);
    fixed->show();
    EXPECT_EQ(fixed->width(), 350);
    fixed->SetMaxWidthForAllAdvancedWidgets(0); // ignored
    EXPECT_EQ(fixed->MaxWidth(), 350);
}

TEST(TooltipExTest, HoveringTheInfoIconExpandsTheAdvancedPart)
{
    auto tip = MakeTooltipWithText(ATooltipEx::eWidgetExHidden);
    tip->show();
    ASSERT_FALSE(tip->IsAdvancedWidgetVisible());
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // Sent directly to the label, so it arrives whether or not mouse tracking is on; no button is
    // held, which makes it a hover.
    QApplication::sendEvent(tip->InfoLabel(), &move);
    EXPECT_TRUE(tip->IsAdvancedWidgetVisible());
}

TEST(TooltipExTest, F1ReleaseIsConsumedAndOtherKeysPassOn)
{
    auto tip = MakeTooltipWithText(ATooltipEx::eWidgetExHidden);
    QKeyEvent f1(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(tip.get(), &f1);
    EXPECT_TRUE(f1.isAccepted());
    QKeyEvent other(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
    QApplication::sendEvent(tip.get(), &other);
    // A key event starts out accepted, so false means that the handler ignored it, which is what
    // lets Qt offer it to a parent widget.
    EXPECT_FALSE(other.isAccepted());
}

TEST(TooltipExTest, TextLabelSizeOnlyForLabels)
{
    QLabel label(QStringLiteral("a few words that wrap over several lines of text"));
    const QSize narrow = ATooltipEx::FindTextLabelSize(&label, 200);
    const QSize wide = ATooltipEx::FindTextLabelSize(&label, 1000);
    EXPECT_LE(narrow.width(), 200);
    // The narrow limit forces more line breaks, so the text needs more height than at 1000.
    EXPECT_GT(narrow.height(), wide.height());
    QWidget plain;
    // A widget that is not a QLabel gives a zero size, not an error.
    EXPECT_EQ(ATooltipEx::FindTextLabelSize(&plain, 100), QSize(0, 0));
}

TEST(InfoDialogTest, AlwaysShowsItsPagesAndTitleAndTheCloseButtonHides)
{
    std::unique_ptr<QWidget> made(Factory().CreateExtendedTooltip(
        nullptr, QStringLiteral("About trims"), QStringLiteral("unused"), QStringLiteral("details"), false, 330,
        ATooltipEx::eWidgetExHidden, TooltipExFactory::InfoDialogClass));
    auto* dialog = qobject_cast<InfoDialog*>(made.get());
    ASSERT_NE(dialog, nullptr);
    // Hidden was asked for, but an InfoDialog replaces it with always shown.
    EXPECT_EQ(dialog->Visibility(), ATooltipEx::eWidgetExAlwaysShown);
    EXPECT_EQ(dialog->TitleLabel()->text(), QStringLiteral("About trims"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Information"));
    // True before show() has been called, so this tells the state of the advanced part and not
    // whether it is on screen.
    EXPECT_TRUE(dialog->IsAdvancedWidgetVisible());
    // The width is not fixed, yet it is the full 330 at once because the advanced part is never
    // collapsed.
    EXPECT_EQ(dialog->width(), 330);

    QList<bool> visibility;
    QObject::connect(dialog, &InfoDialog::VisibilityChanged, [&](bool v) { visibility.append(v); });
    dialog->show();
    Click(dialog);
    EXPECT_TRUE(dialog->IsAdvancedWidgetVisible());
    dialog->CloseButton()->click();
    EXPECT_FALSE(dialog->isVisible());
    // One entry from show() and one from the close button; the click between them must not add
    // another.
    ASSERT_EQ(visibility.count(), 2);
    EXPECT_TRUE(visibility.at(0));
    EXPECT_FALSE(visibility.at(1));
}

TEST(SampleInnerTooltipTest, FormHoldsTextAndPicture)
{
    UiToolkit::SampleInnerTooltip sample;
    EXPECT_EQ(sample.windowTitle(), QStringLiteral("Sample Inner Tooltip"));
    EXPECT_TRUE(sample.TextLabel()->text().contains(QStringLiteral("Here is a sample image:")));
    // A null pixmap here would mean that the form's picture did not load.
    EXPECT_FALSE(sample.PictureLabel()->pixmap(Qt::ReturnByValue).isNull());
}

} // namespace
} // namespace Kvl::UiBase
