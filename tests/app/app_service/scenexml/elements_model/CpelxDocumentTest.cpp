/*
 * Drives a CpelxDocument through creation, root assignment and index use, and checks it both
 * through its getters and as the exact text that CxmlFormatter produces. A document has one root
 * slot: createProject and setProject fill it only while it is free, and createRoot competes for
 * the same slot. The number-to-element indexes are filled by the caller; adding an element to the
 * tree doesn't enter it there.
 */
#include <app_service/scenexml/CpelxDocument.h>
#include <app_service/scenexml/CpelxLocator.h>
#include <app_service/scenexml/CpelxProject.h>
#include <app_service/scenexml/CpelxShot.h>
#include <app_service/scenexml/CxmlFormatter.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// The result includes the XML declaration, so expected strings start with it even for a document
// without a root.
std::string written(const CxmlDocument& document)
{
    std::ostringstream stream;
    CxmlFormatter formatter(stream);
    formatter.write(document);
    return stream.str();
}

TEST(CpelxDocumentTest, NewDocumentIsEmptyAndStandalone)
{
    CpelxDocument document;
    EXPECT_EQ(document.getDtdName(), L"");
    EXPECT_EQ(document.getRoot(), nullptr);
    EXPECT_EQ(document.getProject(), nullptr);
    EXPECT_TRUE(document.getLocatorIndex().empty());
    EXPECT_TRUE(document.getCalibrationSystemIndex().empty());
    EXPECT_TRUE(document.getReferenceSystemIndex().empty());
    EXPECT_TRUE(document.getCameraInfoIndex().empty());
    EXPECT_TRUE(document.getShotIndex().empty());
    EXPECT_TRUE(document.getContourMaskIndex().empty());
    EXPECT_TRUE(document.getPairEqualizationFuncIndex().empty());
    EXPECT_TRUE(document.getSceneObjectIndex().empty());
    EXPECT_TRUE(document.getMaterialIndex().empty());
    EXPECT_TRUE(document.getAnimationPathIndex().empty());
    EXPECT_TRUE(document.getChunkIndex().empty());
    EXPECT_TRUE(document.getClusterIndex().empty());
    EXPECT_TRUE(document.getTrackIndex().empty());
    EXPECT_EQ(written(document), "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
}

TEST(CpelxDocumentTest, ProjectBecomesRootOnce)
{
    CpelxDocument document;
    CpelxProject* project = document.createProject();
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(document.getProject(), project);
    EXPECT_EQ(document.getRoot(), project);

    EXPECT_EQ(document.createProject(), nullptr);
    auto* second = new CpelxProject();
    EXPECT_FALSE(document.setProject(second));
    delete second; // refused, so still ours
    // Null is refused as well rather than clearing the slot, so the first project survives all
    // three attempts.
    EXPECT_FALSE(document.setProject(nullptr));
    EXPECT_EQ(document.getProject(), project);

    project->setV(L"3");
    project->addShot()->setI(4);
    EXPECT_EQ(written(document), "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                 "<PELX v=\"3\">\n<SHOT i=\"4\"/>\n</PELX>\n");
}

TEST(CpelxDocumentTest, PlainRootLeavesProjectNull)
{
    CpelxDocument document;
    // An element that isn't a project now holds the root slot, so getProject has nothing to return
    // and createProject must refuse.
    ASSERT_NE(document.createRoot(L"X"), nullptr);
    EXPECT_EQ(document.getProject(), nullptr);
    EXPECT_EQ(document.createProject(), nullptr);
}

TEST(CpelxDocumentTest, IndexesReferToTreeElements)
{
    CpelxDocument document;
    CpelxProject* project = document.createProject();
    CpelxLocator* first = project->addLocator();
    CpelxLocator* later = project->addLocator();
    document.getLocatorIndex()[7] = first;
    document.getLocatorIndex()[7] = later; // a repeated number names the later element
    document.getShotIndex()[1] = project->addShot();

    // Reading through a const reference needs the const getters, and at() because operator[] could
    // insert an entry.
    const CpelxDocument& view = document;
    EXPECT_EQ(view.getLocatorIndex().size(), 1u);
    EXPECT_EQ(view.getLocatorIndex().at(7), later);
    EXPECT_EQ(view.getShotIndex().at(1), project->getShot(0));
}

} // namespace
