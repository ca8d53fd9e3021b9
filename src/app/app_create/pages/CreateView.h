#pragma once

#include <kvl_app_create_export.h>

#include <ui_base/view/BaseView.h>

#include <QStringList>

#include <memory>

namespace Kvl::Data {
class ISceneData;
}

namespace Kvl::AppCreate {

// The creation page's view: the frame the workflow's panel lies in, and the
// scene of the project once one was handed over.
class KVL_APP_CREATE_EXPORT CreateView : public Kvl::UiBase::BaseView {
    Q_OBJECT

public:
    explicit CreateView(Qt::WindowFlags flags = Qt::WindowFlags());
    ~CreateView() override;

    // Lays the page out; the dashboard view is the one it opens over.
    virtual bool Initialize(QWidget* dashboardView);
    // Puts the workflow's panel into the page (the view owns it).
    void SetContent(QWidget* content);
    QWidget* Content() const;

    virtual void SetSceneData(std::shared_ptr<Kvl::Data::ISceneData> scene);
    virtual std::shared_ptr<Kvl::Data::ISceneData> GetSceneData() const;
    // Announces ProjectCancelled with the project's scene.
    virtual void CancelProject();
    virtual const QStringList& GetSupportedFileFormats() const;

signals:
    void ProjectCancelled(std::shared_ptr<Kvl::Data::ISceneData> scene);

private:
    std::shared_ptr<Kvl::Data::ISceneData> m_scene;
    QStringList m_supportedFileFormats;
    QWidget* m_content = nullptr;
};

} // namespace Kvl::AppCreate
