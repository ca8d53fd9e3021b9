#pragma once

#include <kvl_ui_toolkit_export.h>

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QVector>

class QAction;
class QShortcut;

namespace Kvl::UiBase {
class InteractiveTool;
}

namespace Kvl::UiToolkit {

class MeshViewController;

// One input and what it does, as a person reads it: "Right drag", "Orbit ...".
struct ControlLine {
    QString input;
    QString action;
};

struct ControlsSection {
    QString title;
    QVector<ControlLine> lines;
};

// The controls of the mesh view read from where they are registered, so that
// the help pages cannot teach what the program does not do: the tools the
// controller keeps on the mouse buttons and the wheel, the keys that lend a
// camera tool to the left button while held, and the shortcut of every
// command of the controller (groups searched to any depth), followed by the
// given window actions and shortcuts that carry a shortcut and a text.
class KVL_UI_TOOLKIT_EXPORT MeshViewControls {
    Q_DECLARE_TR_FUNCTIONS(Kvl::UiToolkit::MeshViewControls)

public:
    // What a tool does with the input that starts it; empty for a tool
    // this help does not know.
    static QString DescribeTool(const Kvl::UiBase::InteractiveTool* tool);

    static QVector<ControlLine> Mouse(MeshViewController& controller);
    static QVector<ControlLine> HeldKeys(MeshViewController& controller);
    static QVector<ControlLine> Shortcuts(MeshViewController& controller, const QList<QAction*>& windowActions = {},
                                          const QList<QShortcut*>& windowShortcuts = {});

    static QVector<ControlsSection> Sections(MeshViewController& controller, const QList<QAction*>& windowActions = {},
                                             const QList<QShortcut*>& windowShortcuts = {});
    // The sections as a page of the about box: a heading and a table each,
    // every text escaped.
    static QString Html(const QVector<ControlsSection>& sections);
};

} // namespace Kvl::UiToolkit
