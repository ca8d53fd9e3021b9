/*
 * Finds the scene fixtures on disk and parses them into a scene object for the tests.
 * LoadFixtureScene takes its paths from DataPath and runs ParseInto for the scene's own document
 * and, unless told otherwise, for its locator document; it returns null when either parse fails.
 */
#pragma once

#include <app_service/scenexml/CpelxDocument.h>
#include <app_service/scenexml/CpelxParser.h>
#include <app_service/service/scenedata/PhotoSceneData.h>

#include <QString>

#include <memory>

namespace Kvl::Data::Fixture {

inline QString DataPath(const QString& name)
{
    // The folder macro must expand to a string literal, because it is joined to the text beside it
    // at compile time.
    return QStringLiteral(KVL_TEST_DATA_DIR "/scenedata/") + name;
}

inline bool ParseInto(const QString& path, CpelxDocument& document)
{
    CpelxParser parser;
    return parser.parse(path.toStdWString(), &document);
}

// The fixture scene: four photos, and its locators in a second document.
inline std::shared_ptr<PhotoSceneData> LoadFixtureScene(bool withLocators = true)
{
    auto scene = std::make_shared<PhotoSceneData>();
    // The path has to be set first, since the parse below reads it back through GetName.
    scene->SetFilePath(DataPath(QStringLiteral("scene.pelx")));
    if (!ParseInto(scene->GetName(), *scene->GetDocument()))
        return {};
    if (withLocators && !ParseInto(DataPath(QStringLiteral("scene_locators.pelx")), *scene->GetLocatorDocument()))
        return {};
    return scene;
}

} // namespace Kvl::Data::Fixture
