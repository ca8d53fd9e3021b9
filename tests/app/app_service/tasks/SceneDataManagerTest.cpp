#include "FakeTask.h"

#include <app_service/service/scenedata/ISceneData.h>
#include <app_service/service/scenedata/ISceneDataManager.h>

#include <gtest/gtest.h>

#include <QMap>
#include <QMetaMethod>
#include <QSignalSpy>

using Kvl::Data::ISceneData;
using Kvl::Data::ISceneDataManager;

namespace {

// The smallest manager: scenes by id, generation 0 only.
class MapManager : public ISceneDataManager {
public:
    bool Initialize() override { return true; }
    bool AddSceneData(std::shared_ptr<ISceneData> sceneData) override
    {
        if (!sceneData || scenes.contains(sceneData->GetId()))
            return false;
        scenes.insert(sceneData->GetId(), sceneData);
        emit SceneDataAdded(sceneData->GetId());
        return true;
    }
    bool RemoveSceneData(const QString& id, int) override
    {
        if (!scenes.remove(id))
            return false;
        emit SceneDataRemoved(id);
        return true;
    }
    std::shared_ptr<ISceneData> GetSceneData(const QString& id, int) const override { return scenes.value(id); }
    QStringList GetSceneDataIds() const override { return scenes.keys(); }
    QObject* GetSceneDataAsObject(const QString& id, int) override { return scenes.value(id).get(); }
    bool HasSceneData(const QString& id, int) const override { return scenes.contains(id); }

    QMap<QString, std::shared_ptr<ISceneData>> scenes;
};

} // namespace

TEST(SceneDataManagerTest, ItsMetaObjectOffersTheSignalsAndTheInvokableLookup)
{
    const QMetaObject& meta = ISceneDataManager::staticMetaObject;
    EXPECT_STREQ(meta.className(), "Kvl::Data::ISceneDataManager");
    for (const char* signature : {"SceneDataAdded(QString,int)", "SceneDataAdded(QString)",
                                  "SceneDataRemoved(QString,int)", "SceneDataRemoved(QString)"})
        EXPECT_GE(meta.indexOfSignal(signature), 0) << signature;
    EXPECT_GE(meta.indexOfMethod("GetSceneDataAsObject(QString,int)"), 0);
    EXPECT_GE(meta.indexOfMethod("GetSceneDataAsObject(QString)"), 0);

    MapManager manager;
    EXPECT_EQ(manager.qt_metacast("Kvl::Data::ISceneDataManager"), static_cast<void*>(&manager));
    EXPECT_EQ(manager.qt_metacast("Services::IManagerBase"),
              static_cast<void*>(static_cast<Kvl::Services::IManagerBase*>(&manager)));

    QSignalSpy added(&manager, SIGNAL(SceneDataAdded(QString)));
    auto scene = std::make_shared<Kvl::Tests::IdScene>("s-1");
    ASSERT_TRUE(manager.AddSceneData(scene));
    EXPECT_FALSE(manager.AddSceneData(scene));
    EXPECT_EQ(added.size(), 1);
    QObject* found = nullptr;
    ASSERT_TRUE(QMetaObject::invokeMethod(&manager, "GetSceneDataAsObject", Q_RETURN_ARG(QObject*, found),
                                          Q_ARG(QString, "s-1")));
    EXPECT_EQ(found, scene.get());
}
