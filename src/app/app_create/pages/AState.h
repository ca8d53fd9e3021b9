#pragma once

#include <kvl_app_create_export.h>

#include <app_create/cloud/CloudFile.h>

#include <QList>
#include <QPointer>
#include <QReadWriteLock>
#include <QState>
#include <QVariant>

namespace Kvl::UiToolkit {
class PopUpWidget;
}

namespace Kvl::AppCreate {

class CreateViewController;

// The frame of every workflow state: its controller and view, an error
// prompt that any thread may raise and that ends the workflow on the GUI
// thread, the leave check with its question, and the completion flag that
// marks handed-over work (a submitted job, a started local run).
class KVL_APP_CREATE_EXPORT AState : public QState {
    Q_OBJECT

public:
    explicit AState(CreateViewController* controller);
    ~AState() override;

    AState(const AState&) = delete;
    AState& operator=(const AState&) = delete;

    CreateViewController* GetController() const;
    QWidget* GetView() const;
    bool IsActive() const;
    bool IsCompleted() const;
    bool IsErrorPrompted() const;

    // True once the work was handed over; otherwise the user's answer.
    virtual bool CanLeave();
    virtual bool HasPendingWork();
    // The location choice: a bool, true for the cloud.
    virtual void Start(const QVariant& location);
    virtual void Reset();
    virtual bool ConfirmCancel();
    virtual void Abort();
    virtual void CancelProject();
    // The folders at the top of the user's cloud drive. Blocks on the
    // network: a worker calls it.
    virtual void ListCloudFolders(QList<Kvl::Services::SCloudFile>& out);
    // A key pressed on a widget the state filters; the base does nothing.
    virtual void OnKeyPressed(int key);
    // The state's popup over the view; null without a view.
    Kvl::UiToolkit::PopUpWidget* Popup() const;
    void HidePopup();
    // Hides the popup unless the state is active and has something in it.
    void HidePopupIfInactive();

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // Any thread; shown on the GUI thread, then the workflow closes.
    void PromptError(const QString& title, const QString& message);
    void ReturnButtonClicked();

public slots:
    void OnErrorPrompted(const QString& title, const QString& message);
    void OnReturnButtonClicked();
    // Signs in to the cloud, showing the sign-in window when needed.
    virtual void OnSignIn();

protected:
    void onEntry(QEvent* event) override;
    void onExit(QEvent* event) override;
    void SetCompleted();
    // A hand-over that came to nothing: the project is open again.
    void ClearCompleted();
    // "Cancel this project?" and its like: true exactly for Yes.
    bool AskYesNo(const QString& title);

private:
    CreateViewController* m_controller;
    QWidget* m_view;
    // Owned by the view.
    QPointer<Kvl::UiToolkit::PopUpWidget> m_popup;
    bool m_active = false;
    bool m_completed = false;
    bool m_errorPrompted = false;
    mutable QReadWriteLock m_lock;
};

// The folder last used for a new project, in the per-user settings; the
// folder holding `path` is stored, an empty path stores nothing.
KVL_APP_CREATE_EXPORT void StoreMruFolder(const QString& path);
KVL_APP_CREATE_EXPORT QString RetrieveMruFolder();

} // namespace Kvl::AppCreate
