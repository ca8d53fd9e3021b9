#pragma once

#include "kvl_ui_toolkit_export.h"

#include <QLabel>

#include <memory>

class QEvent;
class QMouseEvent;
class QObject;

namespace Kvl::UiToolkit {

class FeedbackButtonPrivate;

// The small picture near the host's lower left corner that opens the
// feedback dialog when it is clicked with the left button. It lights up while
// the pointer enters its container over it and keeps its place at the
// container's bottom as the container is resized; the container must have
// installed the button as its event filter.
class KVL_UI_TOOLKIT_EXPORT FeedbackButton : public QLabel {
    Q_OBJECT

public:
    static const QString NORMAL_IMAGE;
    static const QString ACTIVE_IMAGE;

    FeedbackButton();
    ~FeedbackButton() override;

    // Acts on the container's enter, leave and resize; never consumes them.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Whether the active image is shown.
    bool isActive() const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showImage(bool active);

    std::unique_ptr<FeedbackButtonPrivate> d;
};

} // namespace Kvl::UiToolkit
