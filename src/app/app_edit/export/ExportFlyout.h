#pragma once

#include <kvl_app_edit_export.h>

#include <app_edit/export/ExportKind.h>
#include <app_edit/export/ExportTemplate.h>

#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QBoxLayout;
class QComboBox;
class QLabel;

namespace Ui {
class ExportFlyout;
}

namespace Kvl::Services {
class ExportParameters;
}

namespace Kvl::UiToolkit {
class MeshViewController;
}

namespace Kvl::AppEdit {

class ExportAsFlyout;
class ExportDecimationFlyout;
class ExportOBJQuadFlyout;
class ExportPointCloudFlyout;
class ExportPNGFlyout;
class ExportVideoFlyout;
class ExportTemplateFlyout;
class ExportTextureFlyout;
class ExportUpAxis;

// The content of every export flyout: the format (or template) choice, the
// option panels of the chosen format, the remembered last choice, the target
// file and, when the export starts, one parameter set of the format's kind.
class KVL_APP_EDIT_EXPORT ExportFlyout : public QWidget {
    Q_OBJECT

public:
    // Asks for the target: a folder when folderOnly (the textured OBJ case),
    // else a file. An empty answer cancels.
    using TargetChooser =
        std::function<QString(QWidget* parent, const QString& proposed, const QString& filter, bool folderOnly)>;

    ExportFlyout(ExportKind kind, Kvl::UiToolkit::MeshViewController* controller);
    ~ExportFlyout() override;

    ExportKind kind() const;
    // Asks the user for the target; false when cancelled or when the folder
    // of a textured OBJ cannot be made.
    bool chooseTargetFile();
    // Whether the chosen target's folder was made for this export (a textured
    // OBJ's own folder), so that a failed export takes it away again.
    bool targetFolderWasMade() const;
    // Null, with the reason, when the flyout's choices cannot make an export
    // (no template or format chosen).
    std::unique_ptr<Kvl::Services::ExportParameters> buildExportParameters(QString* why = nullptr) const;
    // The format the export is made in: the chosen template's format in
    // template mode, else the box's text; empty when there is none.
    QString currentFormat() const;
    bool isTemplateMode() const;
    QString defaultFileName(const QString& baseName) const;

    // The format names and their file-dialog filters.
    const QMap<QString, QString>& formatFilters() const;
    QLabel* fileTypeLabel() const;
    // The box the format (or template) is chosen in.
    QComboBox* currentFormatComboBox() const;
    void setCurrentTab(int index);

    ExportDecimationFlyout* decimationPanel() const;
    ExportTextureFlyout* texturePanel() const;
    ExportUpAxis* upAxisPanel() const;
    ExportTemplateFlyout* templatePanel() const;
    ExportOBJQuadFlyout* quadPanel() const;
    ExportPointCloudFlyout* pointCloudPanel() const;
    ExportPNGFlyout* imagePanel() const;
    ExportVideoFlyout* videoPanel() const;
    // Every option panel, in creation order.
    QList<QWidget*> subPanels() const;

    // Replaces the file dialogs, for tests; an empty chooser restores them.
    static void setTargetChooser(TargetChooser chooser);

public slots:
    QString filepath() const;
    double decimationLevel() const;
    int getCoordSysType() const;
    bool isYUp() const;
    void clearExportLayout();

signals:
    void StopPreview();

protected:
    void showEvent(QShowEvent* event) override;
    virtual void setupLayoutForKind(ExportKind kind);

private slots:
    void OnModelFormatChanged();
    void OnTemplateChanged();
    void OnExportTabChanged(int index);

private:
    void buildModelPanels(QWidget* parent, QBoxLayout* layout, int index);
    void buildTemplatePanel(QWidget* parent, QBoxLayout* layout, int index, QComboBox* box);
    void fillModelFormats(QComboBox* box);
    void addSubPanel(QWidget* panel, QBoxLayout* layout, int index);
    void showPanelsOf(const QString& format);
    void applyTemplateSettings(Kvl::Services::ExportParameters& parameters) const;
    QString formatFilterOf(const QString& format) const;
    QString formatNamed(const QString& format) const;
    QComboBox* modelFormatBox() const;
    QComboBox* templateBox() const;
    QString documentPath() const;

    std::unique_ptr<Ui::ExportFlyout> m_form;
    Kvl::UiToolkit::MeshViewController* m_controller = nullptr;
    ExportAsFlyout* m_quickRow = nullptr;
    ExportAsFlyout* m_advancedRow = nullptr;
    ExportTextureFlyout* m_texture = nullptr;
    ExportDecimationFlyout* m_decimation = nullptr;
    ExportPointCloudFlyout* m_pointCloud = nullptr;
    ExportOBJQuadFlyout* m_quads = nullptr;
    ExportUpAxis* m_upAxis = nullptr;
    ExportPNGFlyout* m_image = nullptr;
    ExportVideoFlyout* m_video = nullptr;
    ExportTemplateFlyout* m_template = nullptr;
    QList<QWidget*> m_subPanels;
    QString m_modelFilter;
    QString m_templateFilter;
    QString m_chosenPath;
    bool m_folderMade = false;
    ExportKind m_kind;
    QMap<QString, QString> m_formatFilters;
};

} // namespace Kvl::AppEdit
