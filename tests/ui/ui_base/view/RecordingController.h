#pragma once

#include <Mavix/Core/Dispatch.h>
#include <ui_base/view/BaseView.h>
#include <ui_base/view/BaseViewController.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <set>
#include <string>
#include <vector>

namespace Kvl::UiBase::Testing {

using CallLog = std::vector<std::string>;

// Runs what the event loop would run next: deferred deletions and the jobs on
// the main queue. Queued notifications of the shutdown vote hold a reference
// to their controller, so a controller is only gone once they have run.
inline bool settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const bool drained = Mavix::Core::Testing::drainMainQueue(10000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return drained;
}

// A controller that writes every call it gets, prefixed with its name, to a
// log shared by all controllers of a test, so that the order across
// controllers can be checked. It handles the input operations listed in
// `handled` and declines the rest.
class RecordingController : public BaseViewController {
public:
    RecordingController(std::string name, CallLog& log, bool* destroyed = nullptr)
        : name(std::move(name)), log(log), destroyed(destroyed)
    {}

    explicit RecordingController(BaseView* view, std::string name, CallLog& log, bool* destroyed = nullptr)
        : BaseViewController(view), name(std::move(name)), log(log), destroyed(destroyed)
    {}

    ~RecordingController() override
    {
        if (destroyed != nullptr)
            *destroyed = true;
    }

    void viewDidLoad() override
    {
        record("viewDidLoad");
        BaseViewController::viewDidLoad();
    }
    void viewWillAppear() override
    {
        record("viewWillAppear");
        BaseViewController::viewWillAppear();
    }
    void viewWillDisappear() override
    {
        record("viewWillDisappear");
        BaseViewController::viewWillDisappear();
    }
    bool viewWillClose() override
    {
        record("viewWillClose");
        return refuseClose ? false : BaseViewController::viewWillClose();
    }

    bool mouseDoubleClick(QMouseEvent*) override { return answer("mouseDoubleClick"); }
    bool mouseMove(QMouseEvent*) override { return answer("mouseMove"); }
    bool mousePress(QMouseEvent*) override { return answer("mousePress"); }
    bool mouseRelease(QMouseEvent*) override { return answer("mouseRelease"); }
    bool mouseWheel(QWheelEvent*) override { return answer("mouseWheel"); }
    bool mouseEnter(QEvent*) override { return answer("mouseEnter"); }
    bool mouseLeave(QEvent*) override { return answer("mouseLeave"); }
    bool mouseDragEnter(QDragEnterEvent*) override { return answer("mouseDragEnter"); }
    bool mouseDragLeave(QDragLeaveEvent*) override { return answer("mouseDragLeave"); }
    bool mouseDragMove(QDragMoveEvent*) override { return answer("mouseDragMove"); }
    bool mouseDrop(QDropEvent*) override { return answer("mouseDrop"); }
    bool keyPress(QKeyEvent* event) override { return answer("keyPress:" + std::to_string(event->key())); }
    bool keyRelease(QKeyEvent* event) override { return answer("keyRelease:" + std::to_string(event->key())); }

    std::set<std::string> handled;
    bool handleAll = false;
    bool refuseClose = false;

private:
    void record(const std::string& call) { log.push_back(name + "." + call); }
    bool answer(const std::string& call)
    {
        record(call);
        const std::string operation = call.substr(0, call.find(':'));
        return handleAll || handled.count(operation) > 0;
    }

    std::string name;
    CallLog& log;
    bool* destroyed;
};

} // namespace Kvl::UiBase::Testing
