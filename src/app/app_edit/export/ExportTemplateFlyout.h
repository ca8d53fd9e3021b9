#pragma once

#include <kvl_app_edit_export.h>

#include <app_edit/export/ExportTemplate.h>

#include <QList>
#include <QWidget>

#include <memory>

class QRadioButton;

namespace Ui {
class exporttemplateflyout;
}

namespace Kvl::UiToolkit {
class MeshView;
}

namespace Kvl::AppEdit {

// The chosen template's web link and the quality (Low, Med, High) whose
// target face count an export with the template uses.
class KVL_APP_EDIT_EXPORT ExportTemplateFlyout : public QWidget {
    Q_OBJECT

public:
    // The largest count an export asks for.
    static constexpr qint64 kMaximumFaceCount = 500000000;

    ExportTemplateFlyout(Kvl::UiToolkit::MeshView* view, const QList<ExportTemplate>& templates,
                         QWidget* parent = nullptr);
    ~ExportTemplateFlyout() override;

    // False, with nothing changed, for an index outside the list.
    bool selectTemplate(int index);
    // The selected template; null when there is none (an empty list).
    const ExportTemplate* currentTemplate() const;
    // The selected template's count for the checked quality, capped; 0
    // without a template.
    qint64 targetFaceCount() const;
    // Shows the grid in the selected template's axis convention.
    void syncCoordinateGrid();
    QString hyperlinkText() const;
    QRadioButton* qualityButton(int quality) const; // 0 Low, 1 Med, 2 High

public slots:
    void showEvent(QShowEvent* event) override;

private:
    void updateQualityToolTips();

    std::unique_ptr<Ui::exporttemplateflyout> m_form;
    Kvl::UiToolkit::MeshView* m_view = nullptr;
    QList<ExportTemplate> m_templates;
    int m_selection = 0;
};

} // namespace Kvl::AppEdit
