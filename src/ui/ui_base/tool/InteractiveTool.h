#pragma once

#include "kvl_ui_base_export.h"

#include <Mavix/Core/Delegator.h>
#include <ui_base/tool/ToolStateProtocol.h>
#include <ui_base/view/ViewResponder.h>

#include <QPoint>
#include <QString>

#include <memory>

class QCursor;

namespace Kvl::UiBase {

class BaseView;
class CmdsViewController;
class InteractiveToolPrivate;

// The base of every mouse- and key-driven tool working on a view. A tool is
// inactive, active, suspended or operating; a press of an active tool starts
// an operation and the release of the same button ends it. Each change of state
// is reported to the delegate. Derived tools call the base operations from
// their overrides so that the life cycle and the notifications stay intact.
class KVL_UI_BASE_EXPORT InteractiveTool : public ViewResponder, public Mavix::Core::Delegator<ToolStateProtocol> {
public:
    explicit InteractiveTool(BaseView* view = nullptr);
    ~InteractiveTool() override;

    InteractiveTool(const InteractiveTool&) = delete;
    InteractiveTool& operator=(const InteractiveTool&) = delete;

    BaseView* getView() const;
    bool isActive() const;
    bool isSuspended() const;
    bool isOperating() const;

    const QCursor& getOperatingCursor() const;
    // The idle cursor once one has been set, the operating cursor before that.
    const QCursor& getIdleCursor() const;

    // Each acts only in one state (activate: inactive, deactivate and suspend:
    // active, resume: suspended) and does nothing in the others.
    virtual void activate();
    virtual void suspend();
    virtual void resume();
    virtual void deactivate();
    // Ends an operation in progress as its release would (Esc during a drag);
    // false, changing nothing, when none runs.
    bool cancelOperation();

    bool mousePress(QMouseEvent* event) override;
    bool mouseMove(QMouseEvent* event) override;
    bool mouseRelease(QMouseEvent* event) override;

protected:
    // The press that started the current operation; the empty event otherwise.
    const QMouseEvent& getPressEvent() const;

    // Called by an accepted press; acts only on an active tool.
    virtual void startOperation();
    // Forgets the kept press in any state; leaves the operating state only.
    virtual void endOperation();

    // The image at path as a cursor with the given hot spot in logical pixels,
    // its @2x variant on high-DPI screens; the arrow when the path names no
    // readable image.
    QCursor loadCursorFromPath(const QString& path, const QPoint& hotSpot);
    void setOperatingCursor(const QCursor& cursor);
    void setIdleCursor(const QCursor& cursor);

private:
    // The controller ends one tool's operation when a press for another arrives.
    friend class CmdsViewController;

    void changeState(int from, int to, void (ToolStateProtocol::*notification)(InteractiveTool*));

    std::unique_ptr<InteractiveToolPrivate> d;
};

} // namespace Kvl::UiBase
