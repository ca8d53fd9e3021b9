#pragma once

#include <kvl_app_edit_export.h>

#include <app_edit/export/ExportKind.h>

#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;

namespace Ui {
class ExportTextureFlyout;
}

namespace Kvl::Services {
class ExportParameters;
}

namespace Kvl::UiToolkit {
class MeshView;
}

namespace Kvl::AppEdit {

// How textures go into an exported OBJ or FBX: rebaked maps of a chosen size,
// the model's own textures, or none. Tells the decimation panel the size and
// mode so that it can judge the face count of a rebake.
class KVL_APP_EDIT_EXPORT ExportTextureFlyout : public QWidget {
    Q_OBJECT

public:
    explicit ExportTextureFlyout(Kvl::UiToolkit::MeshView* view, QWidget* parent = nullptr);
    ~ExportTextureFlyout() override;

    void fillParameters(Kvl::Services::ExportParameters& parameters) const;
    // Clears the optional maps; the show handler enables the diffuse map
    // again when there is a model.
    void resetMaps();
    QComboBox* textureModeComboBox() const;
    QComboBox* textureSizeComboBox() const;
    Kvl::UiToolkit::MeshView* meshView() const;
    TextureMode textureMode() const;
    // The box of one map by its object name; null for another name.
    QCheckBox* mapCheckBox(const QString& objectName) const;

signals:
    // The width of the chosen size, -1 for several images.
    void UpdateDecimationSliderValue(int textureSize);
    void updateTextureModeChange(Kvl::AppEdit::TextureMode mode);

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void OnTextureModeChanged(int index);
    void OnTextureSizeChanged(int index);
    void OnMapClicked();

private:
    std::unique_ptr<Ui::ExportTextureFlyout> m_form;
    Kvl::UiToolkit::MeshView* m_view = nullptr;
};

} // namespace Kvl::AppEdit
