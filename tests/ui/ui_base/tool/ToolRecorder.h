/*
 * Provides a delegate that logs the notifications it gets, a tool whose protected members tests
 * can call, and builders for mouse events. A test gives the recorder to a tool, drives the tool
 * and compares the log, which grows until the test clears it.
 */
#pragma once

#include <ui_base/tool/InteractiveTool.h>
#include <ui_base/tool/ToolStateProtocol.h>

#include <QMouseEvent>

#include <ostream>
#include <string>
#include <vector>

namespace Kvl::UiBase::Testing {

// One notification: its name and the tool it came from.
struct Notice {
    std::string name;
    // Not owned; it serves to identify the sender by address.
    InteractiveTool* tool;
    // Lets whole lists of notices be compared, with the same sender meaning the same address.
    bool operator==(const Notice& other) const { return name == other.name && tool == other.tool; }
};

inline std::ostream& operator<<(std::ostream& out, const Notice& notice)
{
    return out << notice.name << "@" << notice.tool;
}

// Records every notification it receives, in order.
class ToolRecorder : public ToolStateProtocol {
public:
    // The short names given here must match the expected lists of the tests letter by letter.
    void toolActivated(InteractiveTool* tool) override { add("activated", tool); }
    void toolDeactivated(InteractiveTool* tool) override { add("deactivated", tool); }
    void toolBeganOperating(InteractiveTool* tool) override { add("began", tool); }
    void toolEndedOperating(InteractiveTool* tool) override { add("ended", tool); }
    void toolSuspended(InteractiveTool* tool) override { add("suspended", tool); }
    void toolResumed(InteractiveTool* tool) override { add("resumed", tool); }
    void toolCursorChange(InteractiveTool* tool) override { add("cursor", tool); }

    // Drops the senders, for tests in which a single tool reports.
    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (const Notice& notice : notices)
            result.push_back(notice.name);
        return result;
    }

    // Public so that tests can clear it between setup and the step they check.
    std::vector<Notice> notices;

private:
    void add(const char* name, InteractiveTool* tool) { notices.push_back({name, tool}); }
};

// Opens the protected operations of a tool to the tests.
class TestTool : public InteractiveTool {
public:
    using InteractiveTool::endOperation;
    using InteractiveTool::getPressEvent;
    using InteractiveTool::InteractiveTool;
    using InteractiveTool::loadCursorFromPath;
    using InteractiveTool::setIdleCursor;
    using InteractiveTool::setOperatingCursor;
    using InteractiveTool::startOperation;
};

inline QMouseEvent mouseEvent(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
                              QPointF position = QPointF(5, 5))
{
    return QMouseEvent(type, position, button, held, Qt::NoModifier);
}

inline QMouseEvent pressOf(Qt::MouseButton button)
{
    // Qt counts a button as held in its own press event, so it is passed in both places.
    return mouseEvent(QEvent::MouseButtonPress, button, button);
}

} // namespace Kvl::UiBase::Testing
