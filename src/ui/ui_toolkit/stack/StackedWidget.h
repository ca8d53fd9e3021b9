#pragma once

#include "kvl_ui_toolkit_export.h"

#include <ui_base/view/ETransitionDirection.h>

#include <QEasingCurve>
#include <QStackedWidget>
#include <QVariant>

#include <memory>

namespace Kvl::UiToolkit {

class StackedWidgetPrivate;

// A stacked widget that can change its page with a slide: the current page
// slides out while the next one slides in from a side, and the completion
// carries a payload the caller chose. Pages may also be switched directly
// with setCurrentIndex; after a slide every page sits where it started.
class KVL_UI_TOOLKIT_EXPORT StackedWidget : public QStackedWidget {
    Q_OBJECT

public:
    explicit StackedWidget(QWidget* parent = nullptr);
    ~StackedWidget() override;

    // Slides to the page at index. Ignored, without a signal, for a missing or
    // the current page and while another transition is under way. A duration
    // of 0 or less switches the page without moving it once control returns
    // to the event loop.
    void TransitionTo(int index, Kvl::UiBase::ETransitionDirection direction, QEasingCurve::Type easing, int durationMs,
                      const QVariant& payload = QVariant());

    // True from an accepted TransitionTo until its completion.
    bool IsTransitionRunning() const;

signals:
    // Once for every accepted TransitionTo, when the transition is over: also
    // when its page was removed meanwhile (the current page then stays).
    void TransitionCompleted(QVariant payload);

public slots:
    // Ends the transition under way: the next page becomes current, both pages
    // go back to the starting position and TransitionCompleted(payload) is
    // emitted. Does nothing when no transition is under way.
    void OnTransitionCompleted(QVariant payload = QVariant());
    void OnTransitionCompletedNoParams();

private slots:
    void OnPageRemoved(int index);

private:
    void StartSlide(QWidget* current, QWidget* next, Kvl::UiBase::ETransitionDirection direction,
                    QEasingCurve::Type easing, int durationMs);

    std::unique_ptr<StackedWidgetPrivate> d;
};

} // namespace Kvl::UiToolkit
