#include "CreateView.h"

#include <common_res/String.h>

#include <QLayout>
#include <QVBoxLayout>

namespace Kvl::AppCreate {

CreateView::CreateView(Qt::WindowFlags flags) : BaseView(nullptr, flags)
{
    setObjectName(QStringLiteral("CreateView"));
    setAutoFillBackground(true);
}

CreateView::~CreateView() = default;

bool CreateView::Initialize(QWidget*)
{
    if (layout() == nullptr) {
        auto* box = new QVBoxLayout(this);
        box->setSpacing(0);
        box->setContentsMargins(20, 30, 20, 20);
    }
    m_supportedFileFormats = QStringList{Kvl::Resource::String::FILE_EXTENSION_JPG};
    if (m_content != nullptr && layout()->indexOf(m_content) < 0)
        layout()->addWidget(m_content);
    return true;
}

void CreateView::SetContent(QWidget* content)
{
    if (content == nullptr || content == m_content)
        return;
    delete m_content;
    m_content = content;
    content->setParent(this);
    if (layout() != nullptr)
        layout()->addWidget(content);
}

QWidget* CreateView::Content() const
{
    return m_content;
}

void CreateView::SetSceneData(std::shared_ptr<Kvl::Data::ISceneData> scene)
{
    m_scene = std::move(scene);
}

std::shared_ptr<Kvl::Data::ISceneData> CreateView::GetSceneData() const
{
    return m_scene;
}

void CreateView::CancelProject()
{
    emit ProjectCancelled(m_scene);
}

const QStringList& CreateView::GetSupportedFileFormats() const
{
    return m_supportedFileFormats;
}

} // namespace Kvl::AppCreate
