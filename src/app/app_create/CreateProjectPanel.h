#pragma once

#include "MainState.h"
#include <kvl_app_create_export.h>

#include <QWidget>

class QListWidgetItem;

namespace Ui {
class CreateProjectPanel;
}

namespace Kvl::AppCreate {

// The creation page's project: where it stands, its folder, its photos as
// they are listed, the photos left out with their reasons, and the buttons
// that add photos and ask for the model. It follows the main state.
class KVL_APP_CREATE_EXPORT CreateProjectPanel : public QWidget {
    Q_OBJECT

public:
    CreateProjectPanel(MainState* state, QWidget* parent);
    ~CreateProjectPanel() override;

    CreateProjectPanel(const CreateProjectPanel&) = delete;
    CreateProjectPanel& operator=(const CreateProjectPanel&) = delete;

    int ListedPhotoCount() const;
    int RefusedPhotoCount() const;
    QString StepText() const;
    QString NoticeText() const;
    QString FolderText() const;

public slots:
    void on_add_button_clicked();
    void on_folder_button_clicked();
    void on_create_button_clicked();
    void on_photo_list_itemChanged(QListWidgetItem* item);

private:
    void OnStepChanged(EWorkflowStep step);
    void OnPhotosChanged();
    void OnPhotosRefused(const QList<RefusedPhoto>& photos);
    void OnPhotoLimitExceeded(int wanted, int limit);
    void UpdateFolder();
    void UpdateCounts();

    Ui::CreateProjectPanel* m_ui;
    MainState* m_state;
};

} // namespace Kvl::AppCreate
