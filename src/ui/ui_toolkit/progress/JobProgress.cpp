#include "ui_toolkit/progress/JobProgress.h"

#include "ui_toolkit/progress/MessageProgressBar.h"

#include <Mavix/Core/Dispatch.h>
#include <ui_base/view/BaseViewController.h>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace Kvl::UiToolkit {
namespace {

// The notification waits this long before it dismisses itself: the job's
// end hides it, however long the job takes.
constexpr int kUntilHidden = std::numeric_limits<int>::max();

constexpr int kDefaultReportIntervalMs = 250;
// Room beyond the measured text: digits and the label's own margins vary.
constexpr double kTextSlack = 1.3;
std::atomic<int> g_reportIntervalMs{kDefaultReportIntervalMs};

// One line as wide as the longest text the job shows, and a size that stays:
// the notification measures its control once, and a bar that grew with its
// digits would be cut off there.
void FitToLongestText(MessageProgressBar& bar, const QString& longest)
{
    const QLabel* label = bar.findChild<QLabel*>();
    const QFontMetrics metrics(label ? label->font() : bar.font());
    const QMargins margins = bar.ContentMargins();
    bar.SetFixedWidth(int(metrics.horizontalAdvance(longest) * kTextSlack) + margins.left() + margins.right());
    bar.SetUseFixedWidth(true);
    bar.setFixedSize(bar.size());
}

} // namespace

std::shared_ptr<JobProgress> JobProgress::create(const QString& notice, int stage, int stageCount)
{
    const bool known = stageCount >= 1 && stage >= 1 && stage <= stageCount;
    return std::shared_ptr<JobProgress>(new JobProgress(notice, known ? stage : 1, known ? stageCount : 1));
}

JobProgress::JobProgress(const QString& notice, int stage, int stageCount)
    : m_notice(notice), m_stage(stage), m_stageCount(stageCount), m_throttle(g_reportIntervalMs.load())
{}

void JobProgress::setReportInterval(int ms)
{
    g_reportIntervalMs = ms < 0 ? kDefaultReportIntervalMs : ms;
}

// The last holder may be a worker's handler: an unshown bar goes on the main thread.
JobProgress::~JobProgress()
{
    if (m_unshown)
        m_unshown->deleteLater();
}

int JobProgress::percentOf(float fraction) const
{
    const double within = std::isfinite(fraction) ? std::clamp(double(fraction), 0.0, 1.0) : 0.0;
    return wholePercentOf(Kvl::Utilities::ProgressThrottle::percentOf(within));
}

// In whole numbers: a percent through a float would come back one short.
int JobProgress::wholePercentOf(int stagePercent) const
{
    return ((m_stage - 1) * 100 + stagePercent) / m_stageCount;
}

QString JobProgress::text(int percent) const
{
    // Literal texts at the call, where lupdate finds them.
    if (m_stageCount == 1)
        return QCoreApplication::translate("Kvl::UiToolkit::JobProgress", "%1 %2%").arg(m_notice).arg(percent);
    return QCoreApplication::translate("Kvl::UiToolkit::JobProgress", "%1 (stage %2 of %3) %4%")
        .arg(m_notice)
        .arg(m_stage)
        .arg(m_stageCount)
        .arg(percent);
}

MessageProgressBar* JobProgress::bar() const
{
    return m_bar.data();
}

void JobProgress::prepare()
{
    if (m_bar)
        return;
    auto* bar = new MessageProgressBar;
    // Collapsed, the bar would hide the number the person waits for.
    bar->SetCollapsible(false);
    // The notification's box frames it already; and the fill, which spans the
    // bar's whole size, would run into a shadow's margin.
    bar->SetShowShadow(false);
    bar->SetSimpleText(text(100), EMessageBarEventType_Normal, false);
    FitToLongestText(*bar, text(100));
    m_bar = bar;
    m_unshown = bar;
}

void JobProgress::show(Kvl::UiBase::BaseViewController& controller)
{
    prepare();
    MessageProgressBar* bar = m_bar;
    if (!bar || !m_unshown)
        return;
    m_unshown = nullptr;
    // Reports let through before the show are not lost.
    const int start = wholePercentOf(std::max(0, m_throttle.shown()));
    bar->SetSimpleText(text(start), EMessageBarEventType_Normal, false);
    bar->ShowMe(Kvl::UiBase::ENotificationFadeOption_NoFade, false, 0, 0, 0);
    // The fill starts where the stages before this one ended, at once.
    if (start > 0)
        bar->setProperty("CurrentProgress", start);
    // At once: the bar fades its own content, and a fade of the notification
    // around it would nest the two opacity effects, which Qt cannot paint.
    controller.showNotification(bar, Kvl::UiBase::ENotificationFadeOption_NoFade, kUntilHidden, false);
}

void JobProgress::report(float fraction)
{
    // The throttle thins this stage's reports; the stage's share of the
    // whole job only scales what it lets through.
    const int stagePercent = m_throttle.admit(fraction);
    if (stagePercent < 0)
        return;
    // Two reporters' values may reach the main queue in the other order than
    // they were let through: the main thread shows the highest let through
    // by then, so the bar never goes back.
    const std::weak_ptr<JobProgress> weak = weak_from_this();
    Mavix::Core::dispatchAsync(
        [weak] {
            if (const std::shared_ptr<JobProgress> self = weak.lock())
                self->showPercent(self->wholePercentOf(self->m_throttle.shown()));
        },
        Mavix::Core::eQoSMain);
}

// The bar goes before the notification fades out, for the same reason it
// came without a fade.
void JobProgress::close()
{
    delete m_unshown;
    m_unshown = nullptr;
    if (m_bar)
        m_bar->hide();
    m_bar = nullptr;
}

// The number is the job's own at once; the fill follows in its animation.
void JobProgress::showPercent(int percent)
{
    // A bar without a parent yet would show as a window of its own.
    if (!m_bar || m_unshown)
        return;
    m_bar->SetSimpleText(text(percent), EMessageBarEventType_Normal, false);
    m_bar->UpdateProgress(percent);
}

} // namespace Kvl::UiToolkit
