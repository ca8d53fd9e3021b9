#include "ISceneData.h"

#include "ISceneDataPrivate.h"

#include <QCoreApplication>

#include <utility>

namespace Kvl::Data {

ISceneData::ISceneData() : ISceneData(*new ISceneDataPrivate()) {}

ISceneData::ISceneData(ISceneDataPrivate& data) : QObject(nullptr), d_ptr(&data)
{
    Initialize();
}

ISceneData::~ISceneData()
{
    delete d_ptr;
}

void ISceneData::Initialize()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &ISceneData::Deinitialize, Qt::UniqueConnection);
}

void ISceneData::SetTaskIndependentId(const QString& id)
{
    d_func()->taskIndependentId = id;
}

const QString ISceneData::GetTaskIndependentId() const
{
    return d_func()->taskIndependentId;
}

void ISceneData::AttachCreationParams(CreationParametersPtr params)
{
    d_func()->creationParams = std::move(params);
}

ISceneData::CreationParametersPtr ISceneData::GetCreationParams() const
{
    return d_func()->creationParams;
}

void ISceneData::Deinitialize() {}

} // namespace Kvl::Data
