#pragma once

#include <kvl_app_edit_export.h>

#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;

namespace Ui {
class ExportAsFlyout;
}

namespace Kvl::AppEdit {

// The "Export as:" row: a label and a file-type box that its owner fills.
class KVL_APP_EDIT_EXPORT ExportAsFlyout : public QWidget {
    Q_OBJECT

public:
    explicit ExportAsFlyout(QWidget* parent = nullptr);
    ~ExportAsFlyout() override;

    QLabel* fileTypeLabel() const;
    QComboBox* fileTypeComboBox() const;

private:
    std::unique_ptr<Ui::ExportAsFlyout> m_form;
};

} // namespace Kvl::AppEdit
