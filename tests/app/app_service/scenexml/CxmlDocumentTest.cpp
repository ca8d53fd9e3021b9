/*
 * Checks that a document takes a single root element and owns it. createRoot and setRoot fill the
 * same slot: once setRoot has filled it, both refuse and the first root stays.
 */
#include <app_service/scenexml/CxmlDocument.h>
#include <app_service/scenexml/CxmlElement.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(CxmlDocumentTest, NewDocumentHasNoRoot)
{
    CxmlDocument plain;
    EXPECT_EQ(plain.getRoot(), nullptr);
    EXPECT_TRUE(plain.getDtdName().empty());
    CxmlDocument named(L"scene");
    EXPECT_EQ(named.getDtdName(), L"scene");
    named.setDtdName(L"other");
    EXPECT_EQ(named.getDtdName(), L"other");
}

TEST(CxmlDocumentTest, CreateRootOnlyOnce)
{
    CxmlDocument document;
    CxmlElement* root = document.createRoot(L"PELX");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getTag(), L"PELX");
    EXPECT_EQ(document.createRoot(L"OTHER"), nullptr);
    EXPECT_EQ(document.getRoot(), root);
}

TEST(CxmlDocumentTest, SetRootRefusesASecondRootAndLeavesItToTheCaller)
{
    CxmlDocument document;
    EXPECT_FALSE(document.setRoot(nullptr));
    auto* first = new CxmlElement(L"A");
    EXPECT_TRUE(document.setRoot(first));
    // A refused element still belongs to the caller, so a smart pointer holds it. Had the document
    // taken it as well, it would be deleted twice.
    auto second = std::make_unique<CxmlElement>(L"B");
    EXPECT_FALSE(document.setRoot(second.get()));
    EXPECT_EQ(document.getRoot(), first);
    EXPECT_EQ(document.createRoot(L"C"), nullptr);
}

} // namespace
