#pragma once

#include <kvl_app_edit_export.h>

#include <QWidget>

class QAbstractButton;

namespace Kvl::AppEdit {

// The base of the panels whose "Flat" and "Smooth" buttons run a fill: the
// two are enabled together, and a click on either is told by its signal.
class KVL_APP_EDIT_EXPORT FillButtonsPanel : public QWidget {
    Q_OBJECT

public:
    ~FillButtonsPanel() override;

    void setFillEnabled(bool enabled);
    bool fillEnabled() const;

signals:
    void FlatFill();
    void SmoothFill();

protected:
    explicit FillButtonsPanel(QWidget* parent);

    // The buttons of the panel's form, once it is set up: shadowed and heard.
    void useFillButtons(QAbstractButton* flat, QAbstractButton* smooth);

private:
    QAbstractButton* m_flat = nullptr;
    QAbstractButton* m_smooth = nullptr;
};

} // namespace Kvl::AppEdit
