#pragma once

#include <kvl_app_edit_export.h>

#include <QWidget>

#include <memory>

class QCheckBox;
class QRadioButton;

namespace Ui {
class ExportYUp;
}

namespace Kvl::UiToolkit {
class MeshViewController;
}

namespace Kvl::AppEdit {

// Whether a model is written in the scene's or the world's coordinates and
// with Y up; while shown, the coordinate grid follows the choice.
class KVL_APP_EDIT_EXPORT ExportUpAxis : public QWidget {
    Q_OBJECT

public:
    explicit ExportUpAxis(Kvl::UiToolkit::MeshViewController* controller, QWidget* parent = nullptr);
    ~ExportUpAxis() override;

    QRadioButton* worldButton() const;
    QRadioButton* sceneButton() const;
    QCheckBox* yUpCheckBox() const;
    // 0 world, 1 scene.
    int coordSysType() const;
    bool isYUp() const;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void OnWorldClicked(bool checked);
    void OnSceneClicked(bool checked);
    void OnYUpChanged();

private:
    std::unique_ptr<Ui::ExportYUp> m_form;
    Kvl::UiToolkit::MeshViewController* m_controller = nullptr;
};

} // namespace Kvl::AppEdit
