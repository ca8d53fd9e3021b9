#pragma once

#include <kvl_ui_toolkit_export.h>

#include <QWidget>

#include <memory>

class QTimer;

namespace Ui {
class SeeThroughFlyout;
}

namespace Kvl::UiToolkit {

// Steps the see-through depth (the shade level) up or down, or resets it. A
// step button held down repeats: the first repeat after kFirstDelayMs, then
// every kRepeatIntervalMs until the release; a click sends one step.
class KVL_UI_TOOLKIT_EXPORT SeeThroughFlyout : public QWidget {
    Q_OBJECT

public:
    static constexpr int kFirstDelayMs = 300;
    static constexpr int kRepeatIntervalMs = 50;

    SeeThroughFlyout();
    ~SeeThroughFlyout() override;

    QTimer* repeatTimer() const;

signals:
    void StepOccludedViewDepth(bool increase);
    void ResetOccludedViewDepth();
    void CloseFlyout();

private slots:
    void on_reduce_button_clicked();
    void on_increase_button_clicked();
    void on_reset_button_clicked();
    void onTimerTimeOut();

protected:
    // Watches the two step buttons; never consumes an event.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::unique_ptr<Ui::SeeThroughFlyout> m_form;
    QTimer* m_timer;
    bool m_increase = true;
};

} // namespace Kvl::UiToolkit
