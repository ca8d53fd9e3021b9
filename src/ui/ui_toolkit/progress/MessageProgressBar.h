#pragma once

#include "kvl_ui_toolkit_export.h"

#include <ui_toolkit/message/MessageBar.h>

#include <QMap>
#include <QString>

namespace Kvl::UiToolkit {

class MessageProgressBarPrivate;

// A message bar whose background fills from left to right with a job's
// progress, as a rectangle or a band with a slanted front edge; it fades out
// at 100. Left alone it collapses to a small strip without text and expands
// again under the pointer. Texts handed in with a value are shown, each on
// its own line, once the fill has reached that value.
class KVL_UI_TOOLKIT_EXPORT MessageProgressBar : public MessageBar {
    Q_OBJECT
    Q_PROPERTY(int CurrentProgress READ CurrentProgress WRITE SetCurrentProgress)

public:
    explicit MessageProgressBar(QWidget* parent = nullptr);
    ~MessageProgressBar() override;

    void UpdateProgress(int value);
    // The text waits as line 0's.
    void UpdateProgress(int value, const QString& text);
    // The texts wait by line index.
    void UpdateProgress(int value, const QMap<int, QString>& texts);
    // To 0 at once.
    void ResetProgress();

    int ProgressMargin() const;
    void SetProgressMargin(int margin);
    int ProgressAngle() const;
    // Limited to -45..45 degrees.
    void SetProgressAngle(int angle);
    bool Collapsible() const;
    void SetCollapsible(bool collapsible);
    void SetCollapseInterval(int ms);
    bool Collapsed() const;

    // The flag has no effect.
    void ShowMe(UiBase::ENotificationFadeOption option, bool unused, int fadeInMs, int showMs, int fadeOutMs);

signals:
    void ProgressAnimationFinished();

public slots:
    void OnProgressUpdate(int value);
    void OnProgressAnimationFinished();
    void OnProgressCompleted();
    void OnCollapseTimerTimeOut();
    void OnBarSizeChanged(int frame);
    void OnBarSizeAnimationFinished();

protected:
    MessageProgressBar(MessageProgressBarPrivate& dd, QWidget* parent);

    void Initialize();
    void InitializeTimeline();

    int CurrentProgress() const;
    void SetCurrentProgress(int progress);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void ResizeMe() override;
    void UpdateBackgroundWidget(QSize size) override;

    MessageProgressBarPrivate* const d_progress;

private:
    void UpdateProgressRect();
    void ShowPendingTexts();
    void SetLabelsVisible(bool visible);
    void StartSizeAnimation(int from, int to, int ms);
};

} // namespace Kvl::UiToolkit
