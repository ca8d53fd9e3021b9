#include <Hwx/Objects/AAttachable.h>
#include <Hwx/Objects/Intern.h>

#include <gtest/gtest.h>

#include <string>

using Hwx::Objects::AAttachable;
using Hwx::Objects::Intern;

Intern WidgetKeyFromOtherUnit();

namespace {

TEST(InternTest, SameTextIsTheSameKeyEverywhere)
{
    const Intern here("IWidget3D");
    EXPECT_EQ(here, WidgetKeyFromOtherUnit());
    EXPECT_EQ(&here.text(), &WidgetKeyFromOtherUnit().text());
    EXPECT_EQ(Intern(std::string("Widget3DGroup")), Intern("Widget3DGroup"));
    EXPECT_NE(Intern("IWidget3D"), Intern("Widget3DGroup"));
    EXPECT_EQ(here.text(), "IWidget3D");
}

TEST(AttachmentTest, AddSetGetRemove)
{
    AAttachable node;
    const Intern key("IWidget3D");
    int first = 1;
    int second = 2;

    EXPECT_EQ(node.GetAttachmentVoidData(key), nullptr);
    EXPECT_TRUE(node.AddVoidAttachment(key, &first));
    EXPECT_FALSE(node.AddVoidAttachment(key, &second)); // the old value stays
    EXPECT_EQ(node.GetAttachmentVoidData(key), &first);

    node.SetVoidAttachment(key, &second); // always wins
    EXPECT_EQ(node.GetAttachmentVoidData(key), &second);

    EXPECT_TRUE(node.RemoveAttachment(key));
    EXPECT_FALSE(node.RemoveAttachment(key));
    EXPECT_EQ(node.GetAttachmentVoidData(key), nullptr);
}

} // namespace
