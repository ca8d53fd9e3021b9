#pragma once

#include "kvl_ui_toolkit_export.h"

#include <common_util/ProgressThrottle.h>

#include <QPointer>
#include <QString>

#include <memory>

namespace Kvl::UiBase {
class BaseViewController;
}

namespace Kvl::UiToolkit {

class MessageProgressBar;

// The real fraction of one long job, shown in a view controller's
// notification bar as a message progress bar: the job's notice and its
// percent. A job made of stages (a conversion, then the load of its result)
// is one bar across its stages: stage k of n fills from (k-1)/n to k/n and
// says so. Reports come from any thread; the few worth showing are carried to
// the main queue, so the bar is touched there only, never goes back and is
// repainted a few times a second at most.
class KVL_UI_TOOLKIT_EXPORT JobProgress : public std::enable_shared_from_this<JobProgress> {
public:
    // `stage` counts from 1; a stage outside 1..stageCount is taken as 1 of 1.
    static std::shared_ptr<JobProgress> create(const QString& notice, int stage = 1, int stageCount = 1);

    JobProgress(const JobProgress&) = delete;
    JobProgress& operator=(const JobProgress&) = delete;
    ~JobProgress();

    // Main thread: makes the bar, not yet shown, so that a job whose end may
    // come at once is started before the show and not after making widgets.
    void prepare();
    // Main thread: shows the bar (made now unless prepared) at the stage's
    // start in the controller's notification bar, which owns it from then
    // on; it stays until the notification is hidden.
    void show(Kvl::UiBase::BaseViewController& controller);
    // Any thread: the stage's own fraction, 0..1.
    void report(float fraction);
    // Main thread: the job's end; later reports change nothing on screen.
    void close();

    // Main thread: the bar while it exists; null before show and once the
    // notification bar let it go.
    MessageProgressBar* bar() const;
    // The whole job's percent for a fraction of this stage, and its text.
    int percentOf(float fraction) const;
    QString text(int percent) const;

    // The shortest time between two values shown, for the jobs made after
    // the call; 250 ms unless changed. A job done in less would only show its
    // start: tests shorten it.
    static void setReportInterval(int ms);

private:
    JobProgress(const QString& notice, int stage, int stageCount);
    void showPercent(int percent);
    int wholePercentOf(int stagePercent) const;

    const QString m_notice;
    const int m_stage;
    const int m_stageCount;
    Kvl::Utilities::ProgressThrottle m_throttle;
    // Main thread only.
    QPointer<MessageProgressBar> m_bar;
    // Prepared and not yet handed to a notification: still this job's own.
    MessageProgressBar* m_unshown = nullptr;
};

} // namespace Kvl::UiToolkit
