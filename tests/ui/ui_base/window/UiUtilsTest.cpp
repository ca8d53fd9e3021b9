/*
 * Checks the free helper functions around popups: applying the toolkit style sheet, recording
 * docked panels and their sides as dynamic properties on widgets, finding an enclosing main window
 * and remapping mouse events. The style sheet tests change state of the whole application, so each
 * takes a StyleSheetGuard before touching it. The panel tests centre on lifetimes, because a
 * flyout stores bare pointers to panels that can be deleted before it.
 */
#include <ui_base/window/UiUtils.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <memory>

using namespace Kvl::UiBase;

namespace {

// Puts the application's style sheet back when the scope ends, also when a failed ASSERT returns
// early. Create it before the first change, since it saves whatever sheet is set at that moment.
class StyleSheetGuard {
public:
    StyleSheetGuard() : m_saved(qApp->styleSheet()) {}
    ~StyleSheetGuard() { qApp->setStyleSheet(m_saved); }

private:
    QString m_saved;
};

// Yields an empty string if the resource cannot be opened. Callers must rule that out first, or
// two empty sheets would compare as equal.
QString ToolkitSheetText()
{
    QFile file(QStringLiteral(":/qss/libkvlkit.css"));
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TEST(UiUtilsStyleSheet, AppliesToolkitSheetWhenApplicationHasNone)
{
    StyleSheetGuard guard;
    qApp->setStyleSheet(QString());
    ASSERT_FALSE(ToolkitSheetText().isEmpty());
    EXPECT_TRUE(loadToolkitStyleSheet());
    EXPECT_EQ(qApp->styleSheet(), ToolkitSheetText());
}

// The sheet ships with the program's resources, and Qt reads all of it.
TEST(UiUtilsStyleSheet, TheShippedSheetIsReadWithoutComplaint)
{
    StyleSheetGuard guard;
    qApp->setStyleSheet(QString());
    // Static because a message handler is a plain function pointer, so the lambda cannot capture a
    // local. Being static, the list outlives the test and is cleared for repeated runs.
    static QStringList complaints;
    complaints.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
            // Debug and info output is dropped; warnings and worse count as complaints.
            if (type != QtDebugMsg && type != QtInfoMsg)
                complaints.append(message);
        });
    // The result is kept and checked later. An ASSERT here could return with the handler still
    // installed.
    const bool loaded = loadToolkitStyleSheet();
    QMenu menu;
    // The widgets are not shown, so polishing is forced to make the style process them while the
    // handler is listening.
    menu.ensurePolished();
    QWidget widget;
    widget.ensurePolished();
    qInstallMessageHandler(previous);

    ASSERT_TRUE(loaded);
    EXPECT_TRUE(complaints.isEmpty()) << complaints.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(qApp->styleSheet().contains(QLatin1String("QToolTip")));
}

TEST(UiUtilsStyleSheet, LeavesAnExistingSheetUntouched)
{
    StyleSheetGuard guard;
    const QString own = QStringLiteral("QLabel { color: red; }");
    qApp->setStyleSheet(own);
    EXPECT_FALSE(loadToolkitStyleSheet());
    EXPECT_EQ(qApp->styleSheet(), own);
}

TEST(UiUtilsSubWidgets, NullOrUnmarkedFlyoutHasNoPanels)
{
    QWidget flyout;
    EXPECT_TRUE(getSubWidgets(nullptr).isEmpty());
    EXPECT_TRUE(getSubWidgets(&flyout).isEmpty());
}

TEST(UiUtilsSubWidgets, KeepsPanelsInOrderAsPointerVariants)
{
    QWidget flyout;
    // Locals are destroyed in reverse order, so both panels go while the flyout still lists them.
    QWidget first;
    QWidget second;
    setSubWidgets(&flyout, {&second, &first});
    EXPECT_EQ(getSubWidgets(&flyout), (QList<QWidget*>{&second, &first}));
    const QVariantList stored = flyout.property("sub_widgets").toList();
    ASSERT_EQ(stored.size(), 2);
    // The property holds void pointers, not QWidget pointers, and code that reads it directly has
    // to unpack them as such.
    EXPECT_EQ(stored.at(0).userType(), int(QMetaType::VoidStar));
}

TEST(UiUtilsSubWidgets, EntryThatIsNoPointerReadsAsNull)
{
    QWidget flyout;
    flyout.setProperty("sub_widgets", QVariantList{QVariant(QStringLiteral("panel"))});
    // A foreign entry is not dropped but becomes a null in the list, so users of the list must
    // expect nulls.
    EXPECT_EQ(getSubWidgets(&flyout), (QList<QWidget*>{nullptr}));
}

TEST(UiUtilsSubWidgets, DestroyedPanelLeavesTheList)
{
    QWidget flyout;
    QWidget kept;
    auto* doomed = new QWidget;
    setSubWidgets(&flyout, {doomed, &kept});
    setSubWidgets(&flyout, {doomed, &kept}); // recording again must not double the watch
    delete doomed;
    EXPECT_EQ(getSubWidgets(&flyout), (QList<QWidget*>{&kept}));
}

TEST(UiUtilsSubWidgets, FlyoutDeletedWithItsPanelsIsSafe)
{
    auto* flyout = new QWidget;
    auto* panel = new QWidget(flyout);
    setSubWidgets(flyout, {panel});
    QPointer<QWidget> watch(panel);
    // The panel is a child, so it is deleted while the flyout itself is being torn down. Taking it
    // off the flyout's list must cope with that moment.
    delete flyout;
    EXPECT_TRUE(watch.isNull());
}

TEST(UiUtilsDirection, ReadsWhatWasRecorded)
{
    QWidget panel;
    for (EDirection side : {eDirectionLeft, eDirectionAbove, eDirectionRight, eDirectionBelow}) {
        setDirectionTo(&panel, side);
        EXPECT_EQ(getDirectionTo(&panel), side);
    }
    // The type is registered under its fully qualified name, which lookups by name have to use.
    EXPECT_STREQ(QMetaType::typeName(registerDirectionMetaType()), "Kvl::UiBase::EDirection");
}

TEST(UiUtilsDirection, MissingOrForeignValueReadsAsLeftAndNullPanelAsNone)
{
    QWidget panel;
    EXPECT_EQ(getDirectionTo(&panel), eDirectionLeft);
    // A plain int under the same property name is not converted to a direction. It reads like a
    // missing value, so eDirectionLeft may also mean that nothing was recorded.
    panel.setProperty("direction_to", 3);
    EXPECT_EQ(getDirectionTo(&panel), eDirectionLeft);
    EXPECT_EQ(getDirectionTo(nullptr), eDirectionNone);
    setDirectionTo(nullptr, eDirectionBelow); // must simply do nothing
}

TEST(UiUtilsMainWindow, FindsNearestMainWindowAncestorOnly)
{
    QMainWindow outer;
    auto* inner = new QMainWindow(&outer);
    auto* holder = new QWidget(inner);
    auto* leaf = new QWidget(holder);
    EXPECT_EQ(findMainWindowAncestor(leaf), inner);
    // The search starts at the parent, so a main window does not find itself.
    EXPECT_EQ(findMainWindowAncestor(inner), &outer);
    EXPECT_EQ(findMainWindowAncestor(&outer), nullptr);
    EXPECT_EQ(findMainWindowAncestor(nullptr), nullptr);
}

TEST(UiUtilsMouseEvent, CopiesEventWithPositionMappedIntoWidget)
{
    QWidget host;
    host.move(100, 50);
    auto* child = new QWidget(&host);
    child->move(10, 20);
    // The local position (1, 1) is a decoy: the copy must work from the global position (150,
    // 100).
    const QMouseEvent original(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(150, 100), Qt::LeftButton,
                               Qt::LeftButton | Qt::RightButton, Qt::ShiftModifier);
    // The function returns a new event that the caller owns.
    const std::unique_ptr<QMouseEvent> mapped(createMappedMouseEvent(&original, child));
    ASSERT_TRUE(mapped);
    EXPECT_EQ(mapped->type(), QEvent::MouseButtonPress);
    EXPECT_EQ(mapped->button(), Qt::LeftButton);
    EXPECT_EQ(mapped->buttons(), Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(mapped->modifiers(), Qt::ShiftModifier);
    EXPECT_EQ(mapped->globalPos(), QPoint(150, 100));
    // The child's global origin is (100 + 10, 50 + 20) = (110, 70), and (150, 100) minus that is
    // (40, 30).
    EXPECT_EQ(mapped->pos(), QPoint(40, 30));
}

TEST(UiUtilsMouseEvent, NullWidgetKeepsGlobalPositionAsLocal)
{
    const QMouseEvent original(QEvent::MouseMove, QPointF(3, 4), QPointF(70, 80), Qt::NoButton, Qt::NoButton,
                               Qt::NoModifier);
    const std::unique_ptr<QMouseEvent> mapped(createMappedMouseEvent(&original, nullptr));
    ASSERT_TRUE(mapped);
    EXPECT_EQ(mapped->pos(), QPoint(70, 80));
    EXPECT_EQ(createMappedMouseEvent(nullptr, nullptr), nullptr);
}
