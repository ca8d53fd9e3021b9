/*
 * Exercises a menu bar built from tool buttons, together with its drop-down menus, sub-menus and
 * the mirror menu that receives copies of entries. The fixture supplies a window whose counters
 * reveal which slot ran, and helpers that build bars in text or icon style and in hover or click
 * mode. Tests add items under a name, attach entries through that same name, and call Start()
 * where the buttons' own menus matter. Results are read back through GetMenuBarItem() and the
 * bar's menu manager, and menu contents are compared as flat text lists.
 */
#include "MenuTestSupport.h"

#include <common_res/Styles.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QSet>
#include <QToolButton>

#include <memory>

using namespace Kvl::UiBase;

namespace {

// The leading colon makes this a Qt resource path, so the images have to be compiled into the test
// binary.
const QString kPrefix = QStringLiteral(":/resources/images/");

// GoogleTest builds a fresh fixture for each test, so the window's counters start anew every time.
class MenuBuilderTest : public ::testing::Test {
protected:
    // The default style sheet is deliberately not empty, because an empty one makes the bar fall
    // back to the common menu style.
    std::unique_ptr<TestMenuBar> makeBar(Qt::ToolButtonStyle style, bool hover = false,
                                         const QString& styleSheet = QStringLiteral("QToolButton { color: black; }"))
    {
        return std::make_unique<TestMenuBar>(QStringLiteral("bar"), &window, nullptr, style, hover, styleSheet);
    }
    std::unique_ptr<TestMenuBar> textBar(bool hover = false) { return makeBar(Qt::ToolButtonTextOnly, hover); }
    static QIcon icon(const char* name) { return QIcon(kPrefix + QString::fromLatin1(name)); }
    // An entry with empty text becomes a separator, one without a receiver is connected to the
    // main window, and one without a slot gets no connection.
    static AppMenuItemSpecifier entry(const QString& text, const char* slot = nullptr, QObject* receiver = nullptr,
                                      QAction::MenuRole role = QAction::TextHeuristicRole)
    {
        AppMenuItemSpecifier item;
        item.text = text;
        item.slot = slot;
        item.receiver = receiver;
        item.role = role;
        return item;
    }
    // Turns one menu level into a list with "|" for each separator. A sub-menu appears as its
    // title only, so its contents need a call of their own.
    static QStringList texts(const QMenu* menu)
    {
        QStringList result;
        for (const QAction* action : menu->actions())
            result << (action->isSeparator() ? QStringLiteral("|") : action->text());
        return result;
    }

    // As a fixture member it outlives the bars, which are locals of the test bodies and hold its
    // address.
    CountingWindow window;
};

// Nothing has been added yet, so this shows the bare bar: frameless, without focus or context
// menu, free to grow sideways but fixed in height.
TEST_F(MenuBuilderTest, ConstructionSetsUpAFramelessRow)
{
    auto bar = textBar();
    EXPECT_EQ(bar->objectName(), QStringLiteral("bar"));
    EXPECT_TRUE(bar->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(bar->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(bar->sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
    EXPECT_EQ(bar->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(bar->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_EQ(bar->palette().color(QPalette::Window), QColor(255, 255, 255, 1));
    auto* layout = qobject_cast<QHBoxLayout*>(bar->layout());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->objectName(), QStringLiteral("layout"));
    EXPECT_EQ(layout->spacing(), 0);
    ASSERT_NE(bar->MenuManager(), nullptr);
    // The bar as parent means that Qt deletes the manager with it.
    EXPECT_EQ(bar->MenuManager()->parent(), bar.get());
    EXPECT_FALSE(bar->MenuManager()->IsStarted());
    EXPECT_EQ(bar->GetMainWindow(), &window);
    // 30 is the lower limit for the item width, and it applies while the bar is still empty.
    EXPECT_EQ(bar->ItemWidth(), 30);
    bar->Start();
    EXPECT_TRUE(bar->MenuManager()->IsStarted());
}

TEST_F(MenuBuilderTest, EmptyItemStyleSheetMeansTheCommonMenuStyle)
{
    auto bar = makeBar(Qt::ToolButtonTextOnly, false, QString());
    ASSERT_TRUE(bar->AddMenuBarItem(QStringLiteral("File")));
    EXPECT_EQ(bar->GetMenuBarItem(QStringLiteral("File"))->styleSheet(), Kvl::Resource::Styles::Instance().MenuMain());
}

// Names are the keys of the bar, so a second item with the same name is refused in both call
// forms. Tooltip, icon and connection must all stay those of the first: one click gives first = 1
// and second = 0.
TEST_F(MenuBuilderTest, TakenNameIsRefusedAndTheFirstItemKept)
{
    auto bar = makeBar(Qt::ToolButtonIconOnly);
    ASSERT_TRUE(bar->AddMenuBarItem(QStringLiteral("File"), SLOT(OnFirst()), icon("kt_wide.png"), QString(), QString(),
                                    QStringLiteral("first tip")));
    EXPECT_FALSE(bar->AddMenuBarItem(QStringLiteral("File"), SLOT(OnSecond()), icon("kt_small.png"), QString(),
                                     QString(), QStringLiteral("second tip")));
    EXPECT_FALSE(bar->AddMenuBarItem(QStringLiteral("File")));
    QSharedPointer<QToolButton> button = bar->GetMenuBarItem(QStringLiteral("File"));
    ASSERT_FALSE(button.isNull());
    EXPECT_EQ(button->toolTip(), QStringLiteral("first tip"));
    // The natural size of kt_wide.png, from which the fixed button sizes in later tests follow.
    EXPECT_EQ(button->iconSize(), QSize(32, 24));
    button->click();
    EXPECT_EQ(window.first, 1);
    EXPECT_EQ(window.second, 0);
    // An unknown name gives a null pointer, which callers have to check before use.
    EXPECT_TRUE(bar->GetMenuBarItem(QStringLiteral("Help")).isNull());
}

TEST_F(MenuBuilderTest, ItemsAreStyledAsMenuBarButtons)
{
    auto bar = textBar();
    ASSERT_TRUE(bar->AddMenuBarItem(QStringLiteral("Edit")));
    QSharedPointer<QToolButton> button = bar->GetMenuBarItem(QStringLiteral("Edit"));
    EXPECT_EQ(button->parent(), bar.get());
    EXPECT_EQ(button->objectName(), QStringLiteral("Edit"));
    EXPECT_EQ(button->text(), QStringLiteral("Edit"));
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(button->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(button->autoRaise());
    EXPECT_FALSE(button->isCheckable());
    // With InstantPopup a press opens the button's menu at once and does not trigger the button's
    // own action.
    EXPECT_EQ(button->popupMode(), QToolButton::InstantPopup);
    EXPECT_EQ(button->styleSheet(), QStringLiteral("QToolButton { color: black; }"));
    // isValid() tells a property that was never set from one holding an empty string. No alternate
    // style was given, so there must be none.
    EXPECT_FALSE(button->property("AlternateStyle").isValid());
}

// An icon button gets equal minimum and maximum sizes: 32 + 4 by 24 + 4 gives 36 by 28. A text
// button ignores the icon it was given, is at least 50 wide and may grow.
TEST_F(MenuBuilderTest, IconItemIsFixedAtItsIconSizePlusFourAndTextItemMayGrow)
{
    auto icons = makeBar(Qt::ToolButtonIconOnly);
    ASSERT_TRUE(icons->AddMenuBarItem(QStringLiteral("File"), icon("kt_wide.png")));
    QSharedPointer<QToolButton> iconButton = icons->GetMenuBarItem(QStringLiteral("File"));
    EXPECT_EQ(iconButton->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_EQ(iconButton->minimumSize(), QSize(36, 28));
    EXPECT_EQ(iconButton->maximumSize(), QSize(36, 28));
    EXPECT_EQ(iconButton->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);

    auto texts = textBar();
    ASSERT_TRUE(texts->AddMenuBarItem(QStringLiteral("File"), icon("kt_wide.png")));
    QSharedPointer<QToolButton> textButton = texts->GetMenuBarItem(QStringLiteral("File"));
    EXPECT_EQ(textButton->toolButtonStyle(), Qt::ToolButtonTextOnly);
    EXPECT_EQ(textButton->minimumWidth(), 50);
    // QWIDGETSIZE_MAX is Qt's default maximum, so no upper limit was set.
    EXPECT_EQ(textButton->maximumWidth(), QWIDGETSIZE_MAX);
    EXPECT_EQ(textButton->sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
    EXPECT_EQ(textButton->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
}

struct PositionCase {
    const char* iconName;
    int expectedItemWidth;
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base next to the one from the fixture.
class MenuPositionTest : public MenuBuilderTest, public ::testing::WithParamInterface<PositionCase> {};

// Three equal items make the bar 3 * 44 = 132, 3 * 30 = 90 or 3 * 36 = 108 wide. The middle case
// shows the lower limit at work, as its buttons are narrower than 30.
TEST_P(MenuPositionTest, BarWidthIsItemCountTimesTheWidestItemOfAtLeastThirty)
{
    auto bar = makeBar(Qt::ToolButtonIconOnly);
    const QIcon itemIcon = icon(GetParam().iconName);
    for (const char* name : {"a", "b", "c"})
        ASSERT_TRUE(bar->AddMenuBarItem(QString::fromLatin1(name), itemIcon));
    // Taken before positioning, because SetMenuPosition() may change the width but must leave the
    // height alone.
    const int height = bar->height();
    bar->SetMenuPosition(QPoint(12, 7));
    EXPECT_EQ(bar->ItemWidth(), GetParam().expectedItemWidth);
    EXPECT_EQ(bar->size(), QSize(3 * GetParam().expectedItemWidth, height));
    EXPECT_EQ(bar->pos(), QPoint(12, 7));
    EXPECT_EQ(bar->MenuPosition(), QPoint(12, 7));
}

INSTANTIATE_TEST_SUITE_P(Widths, MenuPositionTest,
                         ::testing::Values(PositionCase{"kt_big.png", 44},   // 40 + 4
                                           PositionCase{"kt_small.png", 30}, // 24 < 30
                                           PositionCase{"kt_wide.png", 36}));

// A bar separator is an empty label with equal minimum and maximum sizes, so the layout can
// neither stretch nor squeeze it. The given length of 30 runs along x when horizontal and along y
// otherwise, with 1 for the other side.
TEST_F(MenuBuilderTest, SeparatorIsABlankGapOfTheGivenSize)
{
    struct Case {
        bool horizontal;
        QSize size;
    };
    for (const Case& c : {Case{true, QSize(30, 1)}, Case{false, QSize(1, 30)}}) {
        auto bar = textBar();
        EXPECT_TRUE(bar->AddSeparator(c.horizontal, 30));
        // Has to hold before itemAt(0) is dereferenced on the next line.
        ASSERT_EQ(bar->layout()->count(), 1);
        auto* gap = qobject_cast<QLabel*>(bar->layout()->itemAt(0)->widget());
        ASSERT_NE(gap, nullptr);
        EXPECT_EQ(gap->parent(), bar.get());
        EXPECT_TRUE(gap->text().isEmpty());
        EXPECT_EQ(gap->minimumSize(), c.size);
        EXPECT_EQ(gap->maximumSize(), c.size);
    }
}

// Inserting B at index 1 between A and C gives A, B, C. The refused insert of a second A must
// leave no stray widget behind, which the count of 3 confirms.
TEST_F(MenuBuilderTest, InsertedItemTakesItsLayoutIndex)
{
    auto bar = textBar();
    ASSERT_TRUE(bar->AddMenuBarItem(QStringLiteral("A")));
    ASSERT_TRUE(bar->AddMenuBarItem(QStringLiteral("C")));
    ASSERT_TRUE(bar->InsertMenuBarItem(1, QStringLiteral("B")));
    EXPECT_FALSE(bar->InsertMenuBarItem(0, QStringLiteral("A")));
    ASSERT_EQ(bar->layout()->count(), 3);
    EXPECT_EQ(bar->layout()->itemAt(1)->widget(), bar->GetMenuBarItem(QStringLiteral("B")).data());
}

// Items that name the same group share one exclusive button group and become checkable, while an
// item without a group does neither. The alternate and original style sheets are kept as dynamic
// properties on the button.
TEST_F(MenuBuilderTest, AlternateStyleAndGroupAreRecordedOnTheButton)
{
    auto bar = textBar();
    const QString alternate = QStringLiteral("QToolButton { color: red; }");
    ASSERT_TRUE(bar->AddMenuBarItem(QStringLiteral("Dashboard"), QIcon(), alternate, QStringLiteral("workspace")));
    ASSERT_TRUE(bar->AddMenuBarItem(QStringLiteral("Editor"), QIcon(), QString(), QStringLiteral("workspace")));
    ASSERT_TRUE(bar->AddMenuBarItem(QStringLiteral("Help")));
    QSharedPointer<QToolButton> dashboard = bar->GetMenuBarItem(QStringLiteral("Dashboard"));
    QSharedPointer<QToolButton> editor = bar->GetMenuBarItem(QStringLiteral("Editor"));
    EXPECT_EQ(dashboard->property("AlternateStyle").toString(), alternate);
    EXPECT_EQ(dashboard->property("OriginalStyle").toString(), QStringLiteral("QToolButton { color: black; }"));
    ASSERT_NE(dashboard->group(), nullptr);
    EXPECT_EQ(dashboard->group(), editor->group());
    EXPECT_TRUE(dashboard->group()->exclusive());
    EXPECT_TRUE(dashboard->isCheckable());
    EXPECT_FALSE(bar->GetMenuBarItem(QStringLiteral("Help"))->isCheckable());
    // Each click checks its button, and the exclusive group then unchecks the other one, so Editor
    // is left as the checked button.
    dashboard->click();
    editor->click();
    EXPECT_FALSE(dashboard->isChecked());
    EXPECT_TRUE(editor->isChecked());
}

// The first record names its own receiver and the second leaves it null, so one click lands in the
// other window and one in the main window. A repeated record and a null record are both refused.
TEST_F(MenuBuilderTest, RecordItemConnectsToItsReceiverOrTheMainWindow)
{
    auto bar = textBar();
    CountingWindow other;
    auto own = QSharedPointer<AppMenuItemSpecifier>::create(entry(QStringLiteral("Sign in"), SLOT(OnOther()), &other));
    auto main = QSharedPointer<AppMenuItemSpecifier>::create(entry(QStringLiteral("Account"), SLOT(OnFirst())));
    ASSERT_TRUE(bar->AddMenuBarItem(own));
    ASSERT_TRUE(bar->AddMenuBarItem(main));
    EXPECT_FALSE(bar->AddMenuBarItem(own));
    EXPECT_FALSE(bar->AddMenuBarItem(QSharedPointer<AppMenuItemSpecifier>()));
    bar->GetMenuBarItem(QStringLiteral("Sign in"))->click();
    bar->GetMenuBarItem(QStringLiteral("Account"))->click();
    EXPECT_EQ(other.other, 1);
    EXPECT_EQ(window.first, 1);
    EXPECT_TRUE(bar->GetMenuBarItem(QStringLiteral("Sign in"))->toolTip().isEmpty());
}

// With isOn set, the button takes the on icon and the on tooltip. That tooltip reads "Turn off"
// because it tells what the next click will do.
TEST_F(MenuBuilderTest, ToggleItemShowsItsCurrentStateAndKeepsItsRecord)
{
    auto bar = makeBar(Qt::ToolButtonIconOnly);
    auto toggle = QSharedPointer<AppMenuToggleItemSpecifier>::create();
    toggle->onIcon = kPrefix + "kt_wide.png";
    toggle->offIcon = kPrefix + "kt_small.png";
    toggle->onToolTip = QStringLiteral("Turn off");
    toggle->offToolTip = QStringLiteral("Turn on");
    toggle->isOn = true;
    toggle->slot = SLOT(OnSecond());
    ASSERT_TRUE(bar->AddMenuBarToggleItem(QStringLiteral("Sync"), toggle));
    ASSERT_TRUE(bar->AddMenuBarItem(QStringLiteral("Plain"), icon("kt_small.png")));
    QSharedPointer<QToolButton> button = bar->GetMenuBarItem(QStringLiteral("Sync"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Turn off"));
    EXPECT_EQ(button->iconSize(), QSize(32, 24));
    button->click();
    EXPECT_EQ(window.second, 1);
    // QSharedPointer compares addresses, so this requires the very same record and not an equal
    // copy. A plain item and an unknown name both give null.
    EXPECT_EQ(bar->GetMenuBarToggleItemSpecifier(QStringLiteral("Sync")), toggle);
    EXPECT_TRUE(bar->GetMenuBarToggleItemSpecifier(QStringLiteral("Plain")).isNull());
    EXPECT_TRUE(bar->GetMenuBarToggleItemSpecifier(QStringLiteral("None")).isNull());
    EXPECT_FALSE(bar->AddMenuBarToggleItem(QStringLiteral("Sync"), toggle));
}

// On a taken name the call still changes the look of the existing button, here from icon to text,
// but it leaves tooltip and connections alone. On a free name it creates the item with everything
// set.
TEST_F(MenuBuilderTest, ToggleTextItemOnATakenNameRestylesTheExistingItem)
{
    auto bar = makeBar(Qt::ToolButtonIconOnly);
    ASSERT_TRUE(bar->AddMenuBarItem(QStringLiteral("Editor"), icon("kt_small.png")));
    const QString style = QStringLiteral("QToolButton { color: blue; }");
    bar->AddMenuBarToggleTextItem(QStringLiteral("Editor"), style, QStringLiteral("tip"), SLOT(OnFirst()), 24);
    bar->AddMenuBarToggleTextItem(QStringLiteral("Dashboard"), style, QStringLiteral("Go"), nullptr, 24);
    // Both the restyled and the new item must end up with the same appearance, and SCOPED_TRACE
    // names the one that fails.
    for (const QString& name : {QStringLiteral("Editor"), QStringLiteral("Dashboard")}) {
        SCOPED_TRACE(name.toStdString());
        QSharedPointer<QToolButton> button = bar->GetMenuBarItem(name);
        ASSERT_FALSE(button.isNull());
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextOnly);
        EXPECT_EQ(button->minimumWidth(), 50);
        EXPECT_EQ(button->styleSheet(), style);
        EXPECT_EQ(button->property("OriginalStyle").toString(), style);
        EXPECT_EQ(button->height(), 24);
        EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
    }
    // The taken name kept its first tooltip and got no connection.
    EXPECT_TRUE(bar->GetMenuBarItem(QStringLiteral("Editor"))->toolTip().isEmpty());
    // The slot passed for the taken name was not connected, so the click must leave the counter at
    // 0.
    bar->GetMenuBarItem(QStringLiteral("Editor"))->click();
    EXPECT_EQ(window.first, 0);
    EXPECT_EQ(bar->GetMenuBarItem(QStringLiteral("Dashboard"))->toolTip(), QStringLiteral("Go"));
}

// The four records cover each kind of entry: one for the main window, a separator, one with its
// own receiver, and one without a slot.
TEST_F(MenuBuilderTest, DropDownRecordsBecomeActionsSeparatorsAndConnections)
{
    auto bar = textBar();
    CountingWindow other;
    ASSERT_TRUE(bar->AddMenuBarItem(QStringLiteral("File")));
    QList<AppMenuItemSpecifier> items{entry(QStringLiteral("Open"), SLOT(OnFirst())), entry(QString()),
                                      entry(QStringLiteral("Send"), SLOT(OnOther()), &other),
                                      entry(QStringLiteral("Idle"))};
    ASSERT_TRUE(bar->AddDropDownMenu(QStringLiteral("File"), items));
    // The caller's list must come back unchanged in length.
    EXPECT_EQ(items.size(), 4);
    QMenu* menu = bar->MenuManager()->GetMenu(bar->GetMenuBarItem(QStringLiteral("File")).data());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->parent(), bar->GetMenuBarItem(QStringLiteral("File")).data());
    EXPECT_EQ(menu->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(menu->styleSheet(), QStringLiteral("QToolButton { color: black; }"));
    EXPECT_EQ(texts(menu), QStringList({"Open", "|", "Send", "Idle"}));
    // Every action is triggered, including the separator and the one without a slot. The totals
    // afterwards, one each for the two connected entries and nothing else, rule out stray
    // connections.
    for (QAction* action : menu->actions()) {
        EXPECT_EQ(action->menuRole(), QAction::TextHeuristicRole);
        if (!action->isSeparator()) {
            EXPECT_EQ(action->parent(), bar.get());
        }
        action->trigger();
    }
    EXPECT_EQ(window.first, 1);
    EXPECT_EQ(other.other, 1);
    EXPECT_EQ(window.second + window.other, 0);

    // An unknown item name is refused in both overloads. The second call spells out
    // QVector<QAction*> to choose the overload that takes ready-made actions.
    QList<AppMenuItemSpecifier> none;
    EXPECT_FALSE(bar->AddDropDownMenu(QStringLiteral("Missing"), none));
    EXPECT_FALSE(bar->AddDropDownMenu(QStringLiteral("Missing"), QVector<QAction*>()));
}

// Further calls for the same item extend its existing menu instead of replacing it, whichever
// overload is used.
TEST_F(MenuBuilderTest, SecondDropDownCallFillsTheSameMenuLinkedOnce)
{
    auto bar = textBar();
    ASSERT_TRUE(bar->AddMenuBarItem(QStringLiteral("File")));
    QSharedPointer<QToolButton> button = bar->GetMenuBarItem(QStringLiteral("File"));
    QList<AppMenuItemSpecifier> first{entry(QStringLiteral("Open"))};
    QList<AppMenuItemSpecifier> second{entry(QStringLiteral("Close"))};
    ASSERT_TRUE(bar->AddDropDownMenu(QStringLiteral("File"), first));
    QMenu* menu = bar->MenuManager()->GetMenu(button.data());
    // Created after the bar, so it is destroyed first and takes itself out of the menu.
    QAction extra(QStringLiteral("Extra"), nullptr);
    ASSERT_TRUE(bar->AddDropDownMenu(QStringLiteral("File"), second));
    ASSERT_TRUE(bar->AddDropDownMenu(QStringLiteral("File"), QVector<QAction*>{&extra}));
    EXPECT_EQ(bar->MenuManager()->GetMenu(button.data()), menu);
    // Limited to direct children, so exactly one menu may hang on the button after three calls.
    EXPECT_EQ(button->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    EXPECT_EQ(texts(menu), QStringList({"Open", "Close", "Extra"}));
}

// The second call inserts its actions in order before Quit, turning Undo, Quit into Undo, Redo,
// separator, Cut, Quit.
TEST_F(MenuBuilderTest, ActionVectorGoesBeforeTheInsertionPointWithNullAsSeparator)
{
    auto bar = textBar();
    ASSERT_TRUE(bar->AddMenuBarItem(QStringLiteral("Edit")));
    QAction undo(QStringLiteral("Undo"), nullptr);
    QAction redo(QStringLiteral("Redo"), nullptr);
    QAction cut(QStringLiteral("Cut"), nullptr);
    QAction quit(QStringLiteral("Quit"), nullptr);
    ASSERT_TRUE(bar->AddDropDownMenu(QStringLiteral("Edit"), QVector<QAction*>{&undo, &quit}));
    ASSERT_TRUE(bar->AddDropDownMenu(QStringLiteral("Edit"), QVector<QAction*>{&redo, nullptr, &cut}, &quit));
    QMenu* menu = bar->MenuManager()->GetMenu(bar->GetMenuBarItem(QStringLiteral("Edit")).data());
    EXPECT_EQ(texts(menu), QStringList({"Undo", "Redo", "|", "Cut", "Quit"}));
}

// Once the bar is started, new menus must be linked to their buttons without another Start(), for
// the record form as well as the vector form.
TEST_F(MenuBuilderTest, MenusAddedAfterStartAreInForceAtOnce)
{
    auto bar = textBar(false);
    ASSERT_TRUE(bar->AddMenuBarItem(QStringLiteral("File")));
    ASSERT_TRUE(bar->AddMenuBarItem(QStringLiteral("Edit")));
    bar->Start();
    QList<AppMenuItemSpecifier> items{entry(QStringLiteral("Open"))};
    ASSERT_TRUE(bar->AddDropDownMenu(QStringLiteral("File"), items));
    QAction copy(QStringLiteral("Copy"), nullptr);
    ASSERT_TRUE(bar->AddDropDownMenu(QStringLiteral("Edit"), QVector<QAction*>{&copy}));
    EXPECT_TRUE(bar->MenuManager()->IsStarted());
    QSharedPointer<QToolButton> file = bar->GetMenuBarItem(QStringLiteral("File"));
    QSharedPointer<QToolButton> edit = bar->GetMenuBarItem(QStringLiteral("Edit"));
    EXPECT_EQ(file->menu(), bar->MenuManager()->GetMenu(file.data()));
    EXPECT_EQ(edit->menu(), bar->MenuManager()->GetMenu(edit.data()));
    // The comparison above would also hold if both sides were null, so this makes sure that a menu
    // is really there.
    ASSERT_NE(edit->menu(), nullptr);

    // Sub-menus of the vector form unlink and relink around their work.
    ASSERT_TRUE(bar->AddSubMenu(QStringLiteral("Edit"), QStringLiteral("More"), QVector<QAction*>{&copy}));
    EXPECT_TRUE(bar->MenuManager()->IsStarted());
    // Adding the sub-menu must leave the manager started and the button linked to the same menu as
    // before.
    EXPECT_EQ(edit->menu(), bar->MenuManager()->GetMenu(edit.data()));
}

// In hover mode the menu is known to the manager but is not set on the button, since Qt would
// otherwise open it by itself on a click.
TEST_F(MenuBuilderTest, HoverBarGivesButtonsNoOwnMenu)
{
    auto bar = textBar(true);
    ASSERT_TRUE(bar->AddMenuBarItem(QStringLiteral("File")));
    QList<AppMenuItemSpecifier> items{entry(QStringLiteral("Open"))};
    ASSERT_TRUE(bar->AddDropDownMenu(QStringLiteral("File"), items));
    bar->Start();
    QSharedPointer<QToolButton> file = bar->GetMenuBarItem(QStringLiteral("File"));
    EXPECT_EQ(file->menu(), nullptr);
    QMenu* menu = bar->MenuManager()->GetMenu(file.data());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->windowFlags().testFlag(Qt::FramelessWindowHint));
    AppMenuItemSpecifier more = entry(QStringLiteral("More"));
    // Appending is refused on a hover bar even after Start(), whereas a started click bar accepts
    // it.
    EXPECT_FALSE(bar->AppendMenuItem(QStringLiteral("File"), more));
}

// Follows one View menu through several calls, where the text lists show its state after each
// step. The vector form looks for an existing title at any depth and fills that menu, while the
// record form adds a new sub-menu on each call.
TEST_F(MenuBuilderTest, VectorSubMenuReusesADeeperTitleWhileRecordSubMenuAlwaysAddsOne)
{
    auto bar = textBar();
    ASSERT_TRUE(bar->AddMenuBarItem(QStringLiteral("View")));
    QAction a(QStringLiteral("A"), nullptr);
    QAction b(QStringLiteral("B"), nullptr);
    QAction c(QStringLiteral("C"), nullptr);
    // View has no drop-down menu yet, so there is nothing to attach a sub-menu to, and both forms
    // refuse.
    EXPECT_FALSE(bar->AddSubMenu(QStringLiteral("View"), QStringLiteral("Panels"), QVector<QAction*>{&a}));
    QList<AppMenuItemSpecifier> none;
    EXPECT_FALSE(bar->AddSubMenu(QStringLiteral("View"), QStringLiteral("Panels"), none));
    ASSERT_TRUE(bar->AddDropDownMenu(QStringLiteral("View"), QVector<QAction*>{&a}));
    QMenu* menu = bar->MenuManager()->GetMenu(bar->GetMenuBarItem(QStringLiteral("View")).data());

    ASSERT_TRUE(
        bar->AddSubMenu(QStringLiteral("View"), QStringLiteral("Layout"), QVector<QAction*>{&b}, nullptr, true));
    // Index 0 is A, so the new sub-menu sits at 1. The final true in the call asked for the
    // separator that follows it.
    QMenu* layout = menu->actions().at(1)->menu();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(texts(menu), QStringList({"A", "Layout", "|"}));
    // A title found deeper down is reused, with no new entry in the top menu.
    layout->addMenu(QStringLiteral("Docks"));
    ASSERT_TRUE(bar->AddSubMenu(QStringLiteral("View"), QStringLiteral("Docks"), QVector<QAction*>{&c, nullptr}));
    EXPECT_EQ(texts(menu), QStringList({"A", "Layout", "|"}));
    // Layout holds B at index 0 and Docks at index 1. Docks was filled in place, with the null
    // action turned into a separator.
    EXPECT_EQ(texts(layout->actions().at(1)->menu()), QStringList({"C", "|"}));

    // Inserted before a given action, owned by the menu.
    ASSERT_TRUE(bar->AddSubMenu(QStringLiteral("View"), QStringLiteral("Zoom"), QVector<QAction*>{}, &a, true));
    // With A as the insertion point, both Zoom and its separator land before A and shift the older
    // entries by two.
    EXPECT_EQ(texts(menu), QStringList({"Zoom", "|", "A", "Layout", "|"}));
    EXPECT_EQ(menu->actions().at(0)->menu()->parent(), menu);

    QList<AppMenuItemSpecifier> records{entry(QStringLiteral("X")), entry(QString())};
    ASSERT_TRUE(bar->AddSubMenu(QStringLiteral("View"), QStringLiteral("Layout"), records));
    ASSERT_TRUE(bar->AddSubMenu(QStringLiteral("View"), QStringLiteral("Layout"), records));
    EXPECT_EQ(texts(menu), QStringList({"Zoom", "|", "A", "Layout", "|", "Layout", "Layout"}));
    // Each record call appended its own Layout at the end, at indices 5 and 6, so the first one
    // holds a single X and not two.
    EXPECT_EQ(texts(menu->actions().at(5)->menu()), QStringList({"X", "|"}));
}

// The top level reads Measure, Sub, Ruler, blank, with another Ruler inside Sub. The search enters
// Sub before it moves on, so it finds the nested Ruler and not the later one.
TEST_F(MenuBuilderTest, FindActionSearchesDepthFirst)
{
    auto bar = textBar();
    ASSERT_TRUE(bar->AddMenuBarItem(QStringLiteral("Tools")));
    QAction first(QStringLiteral("Measure"), nullptr);
    QAction deep(QStringLiteral("Ruler"), nullptr);
    QAction later(QStringLiteral("Ruler"), nullptr);
    QAction blank(QString(), nullptr);
    ASSERT_TRUE(bar->AddDropDownMenu(QStringLiteral("Tools"), QVector<QAction*>{&first}));
    ASSERT_TRUE(bar->AddSubMenu(QStringLiteral("Tools"), QStringLiteral("Sub"), QVector<QAction*>{&deep}));
    ASSERT_TRUE(bar->AddDropDownMenu(QStringLiteral("Tools"), QVector<QAction*>{&later, &blank}));
    EXPECT_EQ(bar->FindAction(QStringLiteral("Tools"), QStringLiteral("Ruler")), &deep);
    EXPECT_EQ(bar->FindAction(QStringLiteral("Tools"), QStringLiteral("Measure")), &first);
    // A blank action is in the menu, yet an empty text must not match it.
    EXPECT_EQ(bar->FindAction(QStringLiteral("Tools"), QString()), nullptr);
    EXPECT_EQ(bar->FindAction(QStringLiteral("Tools"), QStringLiteral("None")), nullptr);
    EXPECT_EQ(bar->FindAction(QStringLiteral("Other"), QStringLiteral("Ruler")), nullptr);
}

// The test bar records each menu whose shadow is removed. The order shows that the drop-down menu
// and both kinds of sub-menu pass through that step once, as they are created.
TEST_F(MenuBuilderTest, EveryStyledMenuAndSubMenuLosesItsNativeShadow)
{
    auto bar = textBar();
    ASSERT_TRUE(bar->AddMenuBarItem(QStringLiteral("File")));
    QList<AppMenuItemSpecifier> items{entry(QStringLiteral("Open"))};
    ASSERT_TRUE(bar->AddDropDownMenu(QStringLiteral("File"), items));
    ASSERT_TRUE(bar->AddSubMenu(QStringLiteral("File"), QStringLiteral("Recent"), items));
    QAction a(QStringLiteral("A"), nullptr);
    ASSERT_TRUE(bar->AddSubMenu(QStringLiteral("File"), QStringLiteral("Export"), QVector<QAction*>{&a}));
    QMenu* menu = bar->MenuManager()->GetMenu(bar->GetMenuBarItem(QStringLiteral("File")).data());
    ASSERT_EQ(bar->shadowless.size(), 3);
    EXPECT_EQ(bar->shadowless.at(0), menu);
    EXPECT_EQ(bar->shadowless.at(1)->title(), QStringLiteral("Recent"));
    EXPECT_EQ(bar->shadowless.at(2)->title(), QStringLiteral("Export"));
    // qAsConst keeps the range-based loop from detaching the shared Qt list.
    for (QMenu* styled : qAsConst(bar->shadowless))
        EXPECT_EQ(styled->styleSheet(), QStringLiteral("QToolButton { color: black; }"));
}

TEST_F(MenuBuilderTest, ButtonsAreEnabledByTheirItemName)
{
    auto bar = textBar();
    ASSERT_TRUE(bar->AddMenuBarItem(QStringLiteral("Dashboard")));
    bar->SetButtonEnabled(QStringLiteral("Dashboard"), false);
    EXPECT_FALSE(bar->GetMenuBarItem(QStringLiteral("Dashboard"))->isEnabled());
    // An unknown name has to be ignored without effect.
    bar->SetButtonEnabled(QStringLiteral("Nothing"), false);
    bar->SetButtonEnabled(QStringLiteral("Dashboard"), true);
    EXPECT_TRUE(bar->GetMenuBarItem(QStringLiteral("Dashboard"))->isEnabled());
}

// The same append call is refused before Start() and accepted after it, when the button has its
// own menu. An unknown name is refused even then.
TEST_F(MenuBuilderTest, ClickModeItemsTakeAppendedEntriesOnceStarted)
{
    auto bar = textBar(false);
    ASSERT_TRUE(bar->AddMenuBarItem(QStringLiteral("Account")));
    QList<AppMenuItemSpecifier> items{entry(QStringLiteral("Sign out"), SLOT(OnFirst()))};
    ASSERT_TRUE(bar->AddDropDownMenu(QStringLiteral("Account"), items));
    AppMenuItemSpecifier profile = entry(QStringLiteral("Profile"), SLOT(OnSecond()));
    EXPECT_FALSE(bar->AppendMenuItem(QStringLiteral("Account"), profile));
    bar->Start();
    EXPECT_TRUE(bar->AppendMenuItem(QStringLiteral("Account"), profile));
    EXPECT_FALSE(bar->AppendMenuItem(QStringLiteral("Missing"), profile));
    QMenu* menu = bar->GetMenuBarItem(QStringLiteral("Account"))->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(texts(menu), QStringList({"Sign out", "Profile"}));
    // Index 1 is the appended Profile entry, so this proves that its slot was connected and not
    // just its text added.
    menu->actions().at(1)->trigger();
    EXPECT_EQ(window.second, 1);
}

// An open menu keeps the bar from hiding by itself, but HideMe() overrides that and closes the
// menu together with the bar.
TEST_F(MenuBuilderTest, HiddenBarHasNoVisibleMenuAndMayHide)
{
    auto bar = textBar(false);
    ASSERT_TRUE(bar->AddMenuBarItem(QStringLiteral("File")));
    QList<AppMenuItemSpecifier> items{entry(QStringLiteral("Open"))};
    ASSERT_TRUE(bar->AddDropDownMenu(QStringLiteral("File"), items));
    bar->Start();
    EXPECT_FALSE(bar->IsMenuVisible());
    EXPECT_TRUE(bar->CanHide());

    bar->show();
    QMenu* menu = bar->GetMenuBarItem(QStringLiteral("File"))->menu();
    // show() returns at once, while exec() would block the test until the menu closed.
    menu->show();
    EXPECT_TRUE(bar->IsMenuVisible());
    EXPECT_FALSE(bar->CanHide());
    bar->HideMe();
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(bar->isVisible());
}

// Moves the real mouse pointer, so the result depends on a platform where QCursor::setPos() takes
// effect.
TEST_F(MenuBuilderTest, CursorOverAnItemKeepsTheBar)
{
    auto bar = textBar(false);
    ASSERT_TRUE(bar->AddMenuBarItem(QStringLiteral("File")));
    ASSERT_TRUE(bar->AddMenuBarItem(QStringLiteral("Help")));
    // Away from the screen corner, so that the point 50 pixels up and left of the bar, used below,
    // is still on the screen.
    bar->move(300, 300);
    bar->show();
    QSharedPointer<QToolButton> help = bar->GetMenuBarItem(QStringLiteral("Help"));
    // Aims at the second item, so the check has to go beyond the first button.
    QCursor::setPos(help->mapToGlobal(help->rect().center()));
    EXPECT_FALSE(bar->CanHide());
    QCursor::setPos(bar->mapToGlobal(QPoint(0, 0)) - QPoint(50, 50));
    EXPECT_TRUE(bar->CanHide());
    // A single hidden item is passed over.
    help->hide();
    EXPECT_TRUE(bar->CanHide());
}

// The mirror receives copies of entries as they come from records, action vectors and sub-menus.
// Entries with the About, Preferences or Quit role are left out; Qt moves those to the application
// menu on macOS. Open, separator, Save and Recent remain.
TEST_F(MenuBuilderTest, MirrorMenuTakesCopiesExceptAboutPreferencesAndQuit)
{
    auto bar = textBar();
    ASSERT_TRUE(bar->AddMenuBarItem(QStringLiteral("File")));
    ASSERT_TRUE(bar->AddMenuBarItem(QStringLiteral("Help")));
    QMenu mirror(QStringLiteral("File"));
    // Set before any entries are added, so all the calls below have a mirror to copy into.
    bar->SetMirrorMenu(QStringLiteral("File"), &mirror);
    QList<AppMenuItemSpecifier> items{entry(QStringLiteral("Open")), entry(QString()),
                                      entry(QStringLiteral("Quit"), nullptr, nullptr, QAction::QuitRole),
                                      entry(QStringLiteral("About"), nullptr, nullptr, QAction::AboutRole)};
    ASSERT_TRUE(bar->AddDropDownMenu(QStringLiteral("File"), items));
    QAction prefs(QStringLiteral("Preferences"), nullptr);
    prefs.setMenuRole(QAction::PreferencesRole);
    QAction save(QStringLiteral("Save"), nullptr);
    ASSERT_TRUE(bar->AddDropDownMenu(QStringLiteral("File"), QVector<QAction*>{&prefs, &save}));
    ASSERT_TRUE(bar->AddSubMenu(QStringLiteral("File"), QStringLiteral("Recent"), QVector<QAction*>{&save}));
    EXPECT_EQ(texts(&mirror), QStringList({"Open", "|", "Save", "Recent"}));
    // Recent is at index 3, and its contents are mirrored as well as its title.
    EXPECT_EQ(texts(mirror.actions().at(3)->menu()), QStringList({"Save"}));

    QMenuBar menuBar;
    bar->AppendMenuBarItems(nullptr);
    bar->AppendMenuBarItems(&menuBar);
    // Help has no mirror menu, so File alone reaches the menu bar, and the null menu bar before it
    // is ignored.
    ASSERT_EQ(menuBar.actions().size(), 1);
    EXPECT_EQ(menuBar.actions().at(0)->menu(), &mirror);
}

// One probe event is sent to each button and to the File menu. Help has no menu, so three objects
// are expected.
TEST_F(MenuBuilderTest, EventFilterReachesEveryItemAndItsOwnMenu)
{
    // The set counts each watched object once, however many events it gets. Returning false lets
    // events go on to their targets.
    class Counter : public QObject {
    public:
        QSet<QObject*> seen;
        bool eventFilter(QObject* watched, QEvent*) override
        {
            seen.insert(watched);
            return false;
        }
    };
    auto bar = textBar(false);
    ASSERT_TRUE(bar->AddMenuBarItem(QStringLiteral("File")));
    ASSERT_TRUE(bar->AddMenuBarItem(QStringLiteral("Help")));
    QList<AppMenuItemSpecifier> items{entry(QStringLiteral("Open"))};
    ASSERT_TRUE(bar->AddDropDownMenu(QStringLiteral("File"), items));
    bar->Start();
    Counter counter;
    // Installed after Start(), because in click mode the File button has its own menu by then.
    bar->InstallEventFilter(&counter);
    // A user event has no built-in meaning to these widgets, so sending it does not open or change
    // anything.
    QEvent probe(QEvent::User);
    QSharedPointer<QToolButton> file = bar->GetMenuBarItem(QStringLiteral("File"));
    QSharedPointer<QToolButton> help = bar->GetMenuBarItem(QStringLiteral("Help"));
    for (QObject* target :
         {static_cast<QObject*>(file.data()), static_cast<QObject*>(help.data()), static_cast<QObject*>(file->menu())})
        QCoreApplication::sendEvent(target, &probe);
    EXPECT_EQ(counter.seen.size(), 3);
}

} // namespace
