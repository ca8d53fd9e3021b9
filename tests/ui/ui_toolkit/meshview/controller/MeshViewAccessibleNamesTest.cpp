#include "ControllerTestSupport.h"

#include <common_res/String.h>
#include <ui_toolkit/actionpanel/ActionPanelVC.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QSet>
#include <QToolButton>
#include <QTranslator>

namespace Kvl::UiToolkit::Testing {
namespace {

// Buttons that show only a picture: a screen reader has nothing to read on
// them but their accessible name.
bool ShowsOnlyAnIcon(const QAbstractButton* button)
{
    const auto* toolButton = qobject_cast<const QToolButton*>(button);
    return button->text().isEmpty() || (toolButton && toolButton->toolButtonStyle() == Qt::ToolButtonIconOnly);
}

// Every button of every window, each once (menus and grids of the bars are
// windows of their own that are also children of the host).
QList<QAbstractButton*> AllButtons()
{
    QSet<QAbstractButton*> seen;
    QList<QAbstractButton*> buttons;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (QAbstractButton* button : top->findChildren<QAbstractButton*>()) {
            if (!seen.contains(button)) {
                seen.insert(button);
                buttons.append(button);
            }
        }
    }
    return buttons;
}

QAbstractButton* ButtonNamed(const QString& objectName)
{
    for (QAbstractButton* button : AllButtons()) {
        if (button->objectName() == objectName)
            return button;
    }
    return nullptr;
}

// Translates one text of the shared texts, as a catalogue would.
class ZoomTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (qstrcmp(context, "Kvl::Resource::String") == 0 && qstrcmp(sourceText, "Zoom") == 0)
            return QStringLiteral("Zoomen");
        return QString();
    }
    bool isEmpty() const override { return false; }
};

// The mesh view hosted as the program hosts it: its bars in the action panel
// and the tool panel, their menus and grids as separate widgets.
class MeshViewAccessibleNamesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = new ActionPanelVC();
        host->setMainViewController(new TestController());
        host->getView()->resize(1200, 800);
        host->getView()->show();
        settle();
    }

    void TearDown() override
    {
        delete host->getView();
        settle();
    }

    ActionPanelVC* host = nullptr;
};

TEST_F(MeshViewAccessibleNamesTest, EveryIconOnlyButtonOfTheCommandBarsHasAName)
{
    int iconOnly = 0;
    for (const QAbstractButton* button : AllButtons()) {
        if (!ShowsOnlyAnIcon(button))
            continue;
        ++iconOnly;
        EXPECT_FALSE(button->accessibleName().isEmpty())
            << button->metaObject()->className() << " " << button->objectName().toStdString() << " tip \""
            << button->toolTip().toStdString() << "\"";
    }
    EXPECT_GT(iconOnly, 5);
}

TEST_F(MeshViewAccessibleNamesTest, CommandsAreNamedByTheirTextAndBarsByTheirToolTip)
{
    const QAbstractButton* zoom = ButtonNamed(QStringLiteral("Kvl::UiToolkit::ZoomCommand"));
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->accessibleName(), Kvl::Resource::String::NAVIGATION_ZOOM_BUTTON_TEXT);
    // "Navigation tools<br>Shortcut: Home": the first line, without markup.
    const QAbstractButton* navigation = ButtonNamed(QStringLiteral("Kvl::UiToolkit::NavCommandGroup"));
    ASSERT_NE(navigation, nullptr);
    EXPECT_EQ(navigation->accessibleName(), QStringLiteral("Navigation tools"));
}

TEST(MeshViewAccessibleNamesTranslatedTest, NamesAreInTheLanguageOfTheInstalledTranslator)
{
    ZoomTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    auto* host = new ActionPanelVC();
    host->setMainViewController(new TestController());
    host->getView()->show();
    settle();
    const QAbstractButton* zoom = ButtonNamed(QStringLiteral("Kvl::UiToolkit::ZoomCommand"));
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->accessibleName(), QStringLiteral("Zoomen"));
    delete host->getView();
    settle();
    QCoreApplication::removeTranslator(&translator);
}

} // namespace
} // namespace Kvl::UiToolkit::Testing
