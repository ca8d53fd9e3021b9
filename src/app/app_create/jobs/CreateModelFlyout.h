#pragma once

#include <kvl_app_create_export.h>

#include <app_service/service/jobs/MeshCreationTask.h>

#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace Kvl::AppCreate {

class MainState;

// What a model-creation flyout asks before a model is made: its name and
// quality. The name takes letters, digits, "-" and "_" only; keys outside
// that set are swallowed with a beep, and text that got in another way
// (pasted) is refused at Start. Accepted only by a Start whose name passes.
class KVL_APP_CREATE_EXPORT CreateModelFlyout : public QDialog {
    Q_OBJECT

public:
    using EMeshQuality = Kvl::Services::MeshCreationTask::CreationParameters::EMeshQuality;

    static constexpr int kMaximumNameLength = 256;

    CreateModelFlyout(MainState* state, QWidget* parent);
    ~CreateModelFlyout() override;

    CreateModelFlyout(const CreateModelFlyout&) = delete;
    CreateModelFlyout& operator=(const CreateModelFlyout&) = delete;

    // The name of the last accepted Start.
    QString GetModelName() const;
    MainState* GetState() const;
    // The name, quality and options chosen, for the page's mesh order.
    virtual void GetCreationParameters(Kvl::Services::MeshCreationTask::CreationParameters& parameters) const = 0;

    // Only letters, digits, "-" and "_".
    static bool IsValidModelName(const QString& name);
    static QString ModelNameRule();

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void QualityOptionChanged(Kvl::Services::MeshCreationTask::CreationParameters::EMeshQuality quality);

protected:
    // The derived form's widgets, once its form is built.
    void SetUpNameRow(QLineEdit* name, QWidget* info, QToolButton* close);
    void SetUpQualityButtons(QPushButton* standard, QPushButton* ultra);
    bool IsUltra() const;
    // The name check: false, with the reason shown, when the name is refused.
    // Return in the name field never reaches it (the key filter swallows
    // Return there); Start runs it.
    bool on_modelname_lineedit_returnPressed();
    // The name check, then accept; the name field is emptied for the next model.
    virtual void Start();
    // Exclusive choice: a click on the selected button changes nothing.
    // True when the selection changed.
    bool ChooseQuality(bool ultra);
    virtual void OnQualityChanged(bool ultra);
    // A click on Ultra; the cloud checks the account first.
    virtual void OnUltraClicked();

    void keyPressEvent(QKeyEvent* event) override;

protected slots:
    // The quality buttons of the derived form, connected by their names.
    void on_draft_button_clicked();
    void on_best_button_clicked();

    void showEvent(QShowEvent* event) override;

private:
    static bool IsNameKey(int key, Qt::KeyboardModifiers modifiers);

    MainState* m_state;
    QString m_modelName;
    QLineEdit* m_name = nullptr;
    QToolButton* m_close = nullptr;
    QPushButton* m_standard = nullptr;
    QPushButton* m_ultra = nullptr;
};

} // namespace Kvl::AppCreate
