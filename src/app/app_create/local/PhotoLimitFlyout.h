#pragma once

#include <kvl_app_create_export.h>

#include <QDialog>

namespace Ui {
class PhotoLimitFlyout;
}

namespace Kvl::AppCreate {

struct MachineFigures;

// The boost of the photo limit: one check box. Switching it on first checks
// the machine against the boosted minimum and warns when it falls short; the
// boost is applied all the same.
class KVL_APP_CREATE_EXPORT PhotoLimitFlyout : public QDialog {
    Q_OBJECT

public:
    static constexpr quint64 kVideoMemoryBytes = 3865470566ull;   // 3.6 GiB
    static constexpr quint64 kSystemMemoryBytes = 61847529062ull; // 57.6 GiB

    explicit PhotoLimitFlyout(QWidget* parent);
    ~PhotoLimitFlyout() override;

    PhotoLimitFlyout(const PhotoLimitFlyout&) = delete;
    PhotoLimitFlyout& operator=(const PhotoLimitFlyout&) = delete;

    bool IsBoosted() const;
    // The warning for these figures; empty when they meet the boosted minimum.
    static QString BoostReport(const MachineFigures& figures);

signals:
    void toggleLimit(bool on);

public slots:
    void on_photo_limit_checkBox_clicked(bool on);

private:
    Ui::PhotoLimitFlyout* m_ui;
};

} // namespace Kvl::AppCreate
