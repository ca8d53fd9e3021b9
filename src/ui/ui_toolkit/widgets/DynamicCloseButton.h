#pragma once

#include "kvl_ui_toolkit_export.h"

#include <QObject>
#include <QPoint>

#include <memory>

class QTimer;
class QToolButton;

namespace Kvl::UiToolkit {

class DynamicCloseButtonPrivate;

// A small close button shown over a target widget while the pointer is on the
// target (or on the button), hidden 300 ms after it left both. A click calls
// the receiver's slot. The target may be deleted at any time: the button
// then detaches by itself.
class KVL_UI_TOOLKIT_EXPORT DynamicCloseButton : public QObject {
    Q_OBJECT

public:
    static constexpr int HIDE_DELAY_MS = 300;

    // The parent carries the button and must outlive every attachment.
    explicit DynamicCloseButton(QWidget* parent = nullptr);
    ~DynamicCloseButton() override;

    // offset: the button's top-left corner relative to the target's. member is
    // a slot signature as SLOT() writes it. Watches the target, its present
    // widget children and the button; a null target does nothing.
    void AttachTo(QWidget* target, QPoint offset, QObject* receiver, const char* member);
    void Detach();

    QWidget* Target() const;
    QToolButton* Button() const;
    QWidget* Holder() const;
    QTimer* HideTimer() const;

protected:
    DynamicCloseButton(DynamicCloseButtonPrivate& dd, QWidget* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void OnTimerTimeOut();
    void OnTargetDestroyed();

private:
    void Initialize(QWidget* parent);
    void InitializeTimer();
    void SetCloseButtonVisible(bool visible);
    void FilterEventsOfTargetWidget(bool install);

    const std::unique_ptr<DynamicCloseButtonPrivate> d;
};

} // namespace Kvl::UiToolkit
