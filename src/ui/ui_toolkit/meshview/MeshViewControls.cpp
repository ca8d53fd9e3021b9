/*
 * Builds the help text on what the mouse, held keys and shortcuts do in a mesh view, by asking the
 * controller at the moment of the call. Sections runs Mouse, HeldKeys and Shortcuts on one
 * controller, and Html turns their lines into a page. Mouse and HeldKeys get their wording from
 * DescribeTool, which goes by the type of a tool, while Shortcuts words its lines from the tool
 * tips and texts of commands, actions and shortcuts. An empty text means there is nothing to tell,
 * and its line is left out. Nothing is kept between calls.
 */
#include "MeshViewControls.h"

#include "MeshView.h"
#include "MeshViewController.h"

#include <common_res/String.h>
#include <ui_base/command/CommandBag.h>
#include <ui_base/command/CommandBase.h>
#include <ui_base/command/CommandGroup.h>
#include <ui_base/command/CycleCheckableCommand.h>
#include <ui_base/tool/EToolActivationButton.h>
#include <ui_base/tool/InteractiveTool.h>
#include <ui_toolkit/commands/navigation/FirstPersonNavigationCommand.h>
#include <ui_toolkit/commands/navigation/NavCommandGroup.h>
#include <ui_toolkit/commands/navigation/OrbitCommand.h>
#include <ui_toolkit/commands/navigation/PanCommand.h>
#include <ui_toolkit/commands/navigation/ZoomCommand.h>
#include <ui_toolkit/commands/selection/SelectionCommand.h>
#include <ui_toolkit/tools/BrushSelection.h>
#include <ui_toolkit/tools/Move.h>
#include <ui_toolkit/tools/Orbit.h>
#include <ui_toolkit/tools/Pan.h>
#include <ui_toolkit/tools/PolygonSelection.h>
#include <ui_toolkit/tools/WindowSelection.h>
#include <ui_toolkit/tools/Zoom.h>

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QRegularExpression>
#include <QSet>
#include <QShortcut>
#include <QTextDocumentFragment>

#include <functional>
#include <memory>

namespace Kvl::UiToolkit {

using Kvl::UiBase::CommandBase;
using Kvl::UiBase::CommandGroup;

namespace {

// False for a null tool, since dynamic_cast of a null pointer gives null, so callers may pass an
// empty button's tool unchecked. A class derived from Tool matches too.
template<class Tool>
bool Is(const Kvl::UiBase::InteractiveTool* tool)
{
    return dynamic_cast<const Tool*>(tool) != nullptr;
}

// A tool tip's first line as plain text: "Fit to view<br>Shortcut: HOME"
// gives "Fit to view".
QString FirstLine(const QString& richText)
{
    // The cut comes before the HTML conversion, which would turn a raw line feed into a space and
    // run the first two lines together.
    const QString first = richText.split(QRegularExpression(QStringLiteral("<br\\s*/?>|\\n"))).value(0);
    return QTextDocumentFragment::fromHtml(first).toPlainText().trimmed();
}

// The fallback first parks each "&&" as \x01, since removing single ampersands would otherwise
// take the real ones too: "Cut && &Paste" ends as "Cut & Paste".
QString ActionText(const QAction& action)
{
    // Qt answers with the action's own text when no tool tip was set, so the fallback below is
    // reached only when the tip's first line is blank.
    const QString tip = FirstLine(action.toolTip());
    if (!tip.isEmpty())
        return tip;
    // "&Open" shows as "Open"; "&&" is a real ampersand.
    return action.text()
        .replace(QLatin1String("&&"), QLatin1String("\x01"))
        .remove(QLatin1Char('&'))
        .replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

// What each child of the group is, in order; a cycle key steps through them.
QString CycleText(const CommandGroup& group)
{
    QStringList names;
    for (const Kvl::UiBase::CommandBagEntry& entry : group.commandBag())
        names.append(ActionText(*entry.second));
    // A child without a text would otherwise leave a gap between two commas.
    names.removeAll(QString());
    return MeshViewControls::tr("Switch to the next of: %1").arg(names.join(QStringLiteral(", ")));
}

// A cycling command is described by the children it steps through, not by its own tip; without a
// group it falls back to its own text like other commands.
QString CommandText(const CommandBase& command)
{
    if (const auto* cycle = qobject_cast<const Kvl::UiBase::CycleCheckableCommand*>(&command)) {
        if (const CommandGroup* group = cycle->group())
            return CycleText(*group);
    }
    return ActionText(command);
}

// The modifier a key alone stands for; none for other keys.
Qt::KeyboardModifier ModifierOfKey(int key)
{
    // The caller passes key and modifier bits together, so Shift+A equals none of these cases and
    // is named as an ordinary combination.
    switch (key) {
    case Qt::Key_Shift: return Qt::ShiftModifier;
    case Qt::Key_Control: return Qt::ControlModifier;
    case Qt::Key_Alt: return Qt::AltModifier;
    case Qt::Key_Meta: return Qt::MetaModifier;
    default: return Qt::NoModifier;
    }
}

QString KeyText(const QKeySequence& sequence)
{
    // A modifier alone works while it is held, as the selection modes do; Qt
    // names it only as part of a combination ("Shift+").
    const Qt::KeyboardModifier modifier = sequence.count() == 1 ? ModifierOfKey(sequence[0]) : Qt::NoModifier;
    if (modifier != Qt::NoModifier) {
        QString name = QKeySequence(static_cast<int>(modifier)).toString(QKeySequence::NativeText);
        // "Shift+" becomes "Shift". The ending is tested first because macOS names modifiers by
        // symbols with no plus sign, and chopping blindly would remove the symbol itself.
        if (name.endsWith(QLatin1Char('+')))
            name.chop(1);
        return MeshViewControls::tr("%1 (held)").arg(name);
    }
    return sequence.toString(QKeySequence::NativeText);
}

// What the selection command that is on by default puts on the left button
// once a model opens; empty when no selection command starts checked.
QString DescribeDefaultSelection(MeshViewController& controller)
{
    MeshView* view = controller.getView();
    if (view == nullptr)
        return QString();
    // The tools sit behind functions so that only the one to be described is built. The order
    // matters: if several commands start checked, the first in this table is told.
    const struct {
        QString id;
        std::function<std::shared_ptr<Kvl::UiBase::InteractiveTool>()> tool;
    } selections[] = {{WindowSelectionCommand::className(), [view] { return std::make_shared<WindowSelection>(view); }},
                      {LassoSelectionCommand::className(), [view] { return std::make_shared<PolygonSelection>(view); }},
                      {BrushSelectionCommand::className(), [view] { return std::make_shared<BrushSelection>(view); }}};
    for (const auto& selection : selections) {
        const CommandBase* command = controller.findCommand(selection.id);
        if (command != nullptr && command->defaultCommandState().checked == Kvl::UiBase::State::On)
            return MeshViewControls::DescribeTool(selection.tool().get());
    }
    return QString();
}

// What the navigation bar's default mode puts on the left button, for a view
// where no mode is on yet (no model open).
QString DescribeDefaultNavigation(MeshViewController& controller)
{
    auto* group = qobject_cast<NavCommandGroup*>(controller.findCommand(NavCommandGroup::className()));
    // The group hands out a weak reference; locking it keeps the command alive through the type
    // tests below.
    const std::shared_ptr<NavCommand> command = group != nullptr ? group->getDefaultAction().lock() : nullptr;
    MeshView* view = controller.getView();
    if (!command || view == nullptr)
        return QString();
    // DescribeTool judges an object, so a temporary tool is built for the view and dropped once
    // described. That keeps the wording the same as for a tool already on the button.
    if (qobject_cast<FirstPersonNavigationCommand*>(command.get()) != nullptr)
        return MeshViewControls::DescribeTool(std::make_shared<Move>(view).get());
    if (qobject_cast<OrbitCommand*>(command.get()) != nullptr)
        return MeshViewControls::DescribeTool(std::make_shared<Orbit>(view).get());
    if (qobject_cast<PanCommand*>(command.get()) != nullptr)
        return MeshViewControls::DescribeTool(std::make_shared<Pan>(view).get());
    if (qobject_cast<ZoomCommand*>(command.get()) != nullptr)
        return MeshViewControls::DescribeTool(std::make_shared<Zoom>(view).get());
    return QString();
}

void AddShortcutLines(const QList<QKeySequence>& sequences, const QString& text, QVector<ControlLine>& lines)
{
    if (text.isEmpty())
        return;
    // One line for each key sequence: a command with both Ctrl+Y and Ctrl+Shift+Z is listed twice
    // with the same text.
    for (const QKeySequence& sequence : sequences)
        if (!sequence.isEmpty())
            lines.append({KeyText(sequence), text});
}

void CollectCommandShortcuts(const Kvl::UiBase::CommandBag& bag, QSet<const CommandBase*>& seen,
                             QVector<ControlLine>& lines)
{
    for (const Kvl::UiBase::CommandBagEntry& entry : bag) {
        const CommandBase* command = entry.second.get();
        if (command == nullptr || seen.contains(command))
            continue;
        // Marked before its children are visited, so a command reachable through several groups is
        // listed once, and a group that contains itself cannot recurse without end.
        seen.insert(command);
        AddShortcutLines(command->shortcuts(), CommandText(*command), lines);
        if (const auto* group = qobject_cast<const CommandGroup*>(command))
            CollectCommandShortcuts(group->commandBag(), seen, lines);
    }
}

} // namespace

QString MeshViewControls::DescribeTool(const Kvl::UiBase::InteractiveTool* tool)
{
    // The first match wins and derived classes match as well, so a tool derived from another one
    // listed here has to be tested before its base.
    if (Is<Orbit>(tool))
        return tr("Orbit about the point under the cursor");
    if (Is<Pan>(tool))
        return Kvl::Resource::String::NAVIGATION_PAN_BUTTON_TEXT;
    if (Is<Zoom>(tool))
        return tr("Zoom towards the cursor");
    if (Is<Move>(tool))
        return tr("Walk and turn (first-person navigation); with the right or middle button also held, orbit "
                  "or pan; with Ctrl, zoom into the dragged rectangle. The arrow keys or W, A, S, D walk");
    if (Is<WindowSelection>(tool))
        return tr("Select inside the dragged rectangle");
    if (Is<PolygonSelection>(tool))
        return tr("Select inside the drawn lasso");
    if (Is<BrushSelection>(tool))
        return tr("Select under the brush");
    return QString();
}

QVector<ControlLine> MeshViewControls::Mouse(MeshViewController& controller)
{
    using namespace Kvl::UiBase;
    // The macro only marks the literals for the translation tools; tr looks them up when a line is
    // built. Its context must stay equal to the one this class declares, or the lookup finds no
    // translation.
    const struct {
        EToolActivationButton button;
        const char* input;
    } buttons[] = {{EToolActivationButton_Left, QT_TRANSLATE_NOOP("Kvl::UiToolkit::MeshViewControls", "Left drag")},
                   {EToolActivationButton_Right, QT_TRANSLATE_NOOP("Kvl::UiToolkit::MeshViewControls", "Right drag")},
                   {EToolActivationButton_Middle, QT_TRANSLATE_NOOP("Kvl::UiToolkit::MeshViewControls", "Middle drag")},
                   {EToolActivationButton_Wheel, QT_TRANSLATE_NOOP("Kvl::UiToolkit::MeshViewControls", "Wheel")}};
    QVector<ControlLine> lines;
    for (const auto& entry : buttons) {
        QString action = DescribeTool(controller.getTool(entry.button).get());
        // Before a model opens the left button holds no tool yet: the page
        // tells what it will do, the default selection winning over the
        // navigation underneath, as it does once the model is open.
        if (action.isEmpty() && entry.button == EToolActivationButton_Left)
            action = DescribeDefaultSelection(controller);
        // Reached with an empty text only when no selection command starts checked.
        if (action.isEmpty() && entry.button == EToolActivationButton_Left)
            action = DescribeDefaultNavigation(controller);
        if (!action.isEmpty())
            lines.append({tr(entry.input), action});
    }
    return lines;
}

QVector<ControlLine> MeshViewControls::HeldKeys(MeshViewController& controller)
{
    QVector<ControlLine> lines;
    for (const int key : MeshViewController::springLoadedKeys()) {
        // The tool is made just to be described and goes away at the end of the statement; a key
        // whose tool has no description gets no line.
        const QString action = DescribeTool(MeshViewController::makeSpringLoadedTool(key, controller.getView()).get());
        if (!action.isEmpty())
            lines.append({tr("%1 held + left drag").arg(QKeySequence(key).toString(QKeySequence::NativeText)), action});
    }
    return lines;
}

QVector<ControlLine> MeshViewControls::Shortcuts(MeshViewController& controller, const QList<QAction*>& windowActions,
                                                 const QList<QShortcut*>& windowShortcuts)
{
    QVector<ControlLine> lines;
    QSet<const CommandBase*> seen;
    CollectCommandShortcuts(controller.commandBagCopy(), seen, lines);
    // Commands among the window's actions are left to the walk over the controller's bag, so they
    // do not appear twice.
    for (const QAction* action : windowActions)
        if (action != nullptr && dynamic_cast<const CommandBase*>(action) == nullptr)
            AddShortcutLines(action->shortcuts(), ActionText(*action), lines);
    // A QShortcut has no text of its own, so its "What's this" help serves as the description;
    // without one it is not listed.
    for (const QShortcut* shortcut : windowShortcuts)
        if (shortcut != nullptr)
            AddShortcutLines({shortcut->key()}, FirstLine(shortcut->whatsThis()), lines);
    return lines;
}

QVector<ControlsSection> MeshViewControls::Sections(MeshViewController& controller,
                                                    const QList<QAction*>& windowActions,
                                                    const QList<QShortcut*>& windowShortcuts)
{
    // The order here is the order on the page. Empty sections are returned as well, and Html
    // passes over them.
    return {{tr("Mouse"), Mouse(controller)},
            {tr("Keys held down"), HeldKeys(controller)},
            {tr("Keys"), Shortcuts(controller, windowActions, windowShortcuts)}};
}

QString MeshViewControls::Html(const QVector<ControlsSection>& sections)
{
    QString html = QStringLiteral("<html><body>");
    for (const ControlsSection& section : sections) {
        // Skipped before the heading is written, so no title stands over an empty table.
        if (section.lines.isEmpty())
            continue;
        html += QStringLiteral("<h3>%1</h3><table cellspacing=\"4\">").arg(section.title.toHtmlEscaped());
        // Both texts go into one arg call, which fills the places in a single pass: a "%2" inside
        // the input text stays as it is, where chained calls would replace it.
        for (const ControlLine& line : section.lines)
            html += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>")
                        .arg(line.input.toHtmlEscaped(), line.action.toHtmlEscaped());
        html += QStringLiteral("</table>");
    }
    return html + QStringLiteral("</body></html>");
}

} // namespace Kvl::UiToolkit
