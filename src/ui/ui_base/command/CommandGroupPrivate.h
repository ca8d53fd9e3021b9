#pragma once

#include <ui_base/button/ToolButton.h>
#include <ui_base/command/CommandBag.h>

#include <QMap>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class QActionGroup;

namespace Kvl::UiBase {

class ToolBar;

class CommandGroupPrivate {
public:
    virtual ~CommandGroupPrivate() = default;

    // Guarded: a group button's sub-toolbar is deleted when the button's menu
    // is replaced.
    QPointer<ToolBar> toolbar;
    // Guarded: the tool bar that made the button may destroy it first.
    QPointer<ToolButton> toolButton;
    QActionGroup* actionGroup = nullptr;
    CommandBag bag;
    // Groups merged into this one. Their former children still name them as
    // their group, so they live as long as this group does.
    std::vector<std::shared_ptr<CommandBase>> absorbed;
    QMap<QString, int> ranks;
    bool virtualGroup = false;
    bool grid = true;
    int gridSize = 2;
};

} // namespace Kvl::UiBase
