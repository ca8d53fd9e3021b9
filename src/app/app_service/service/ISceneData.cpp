/*
 * Holds what scenes have in common, a task id and the creation parameters, in a private data
 * object that a derived class may supply through the second constructor.
 */
#include "ISceneData.h"

#include "ISceneDataPrivate.h"

#include <QCoreApplication>

#include <utility>

namespace Kvl::Data {

ISceneData::ISceneData() : ISceneData(*new ISceneDataPrivate())
{
}

// Takes ownership of data, which must come from new because the destructor deletes it.
ISceneData::ISceneData(ISceneDataPrivate& data) : QObject(nullptr), d(&data)
{
    Initialize();
}

ISceneData::~ISceneData()
{
    delete d;
}

void ISceneData::Initialize()
{
    // Without an application object nothing is connected. UniqueConnection keeps a repeated
    // Initialize from connecting twice.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &ISceneData::Deinitialize, Qt::UniqueConnection);
}

void ISceneData::SetTaskIndependentId(const QString& id)
{
    d->taskIndependentId = id;
}

const QString ISceneData::GetTaskIndependentId() const
{
    return d->taskIndependentId;
}

void ISceneData::AttachCreationParams(CreationParametersPtr params)
{
    d->creationParams = std::move(params);
}

ISceneData::CreationParametersPtr ISceneData::GetCreationParams() const
{
    return d->creationParams;
}

void ISceneData::Deinitialize()
{
}

} // namespace Kvl::Data
