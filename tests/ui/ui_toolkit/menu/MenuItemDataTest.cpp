#include <ui_toolkit/menu/MenuItemData.h>

#include <gtest/gtest.h>

using namespace Kvl::UiToolkit;

namespace {

// The records are opaque to the holder; any storage stands in for them.
struct Records {
    int storage[4] = {};
    MenuItem_IntegerData& Integer() { return *reinterpret_cast<MenuItem_IntegerData*>(&storage[0]); }
    MenuItem_RealData& Real() { return *reinterpret_cast<MenuItem_RealData*>(&storage[1]); }
    MenuItem_BoolData& Bool() { return *reinterpret_cast<MenuItem_BoolData*>(&storage[2]); }
    MenuItem_OptionData& Option() { return *reinterpret_cast<MenuItem_OptionData*>(&storage[3]); }
};

TEST(MenuItemData, StartsAsAnIntegerItemWithoutRecord)
{
    const MenuItemData data;
    EXPECT_EQ(data.GetType(), EMenuItemType_Integer);
    EXPECT_EQ(data.GetData(), nullptr);
    EXPECT_EQ(data.GetRealData(), nullptr);
    EXPECT_EQ(data.GetBoolData(), nullptr);
    EXPECT_EQ(data.GetOptionData(), nullptr);
}

TEST(MenuItemData, EachKindGivesItsOwnRecord)
{
    Records records;
    MenuItemData data;
    data.SetData(records.Real());
    EXPECT_EQ(data.GetType(), EMenuItemType_Real);
    EXPECT_EQ(data.GetData(), &records.Real());
    data.SetData(records.Bool());
    EXPECT_EQ(data.GetType(), EMenuItemType_Bool);
    EXPECT_EQ(data.GetData(), &records.Bool());
    data.SetData(records.Option());
    EXPECT_EQ(data.GetType(), EMenuItemType_Option);
    EXPECT_EQ(data.GetData(), &records.Option());
    data.SetData(records.Integer());
    EXPECT_EQ(data.GetType(), EMenuItemType_Integer);
    EXPECT_EQ(data.GetData(), &records.Integer());
    // Changing the kind keeps the records of the other kinds.
    EXPECT_EQ(data.GetRealData(), &records.Real());
    EXPECT_EQ(data.GetBoolData(), &records.Bool());
    EXPECT_EQ(data.GetOptionData(), &records.Option());
}

TEST(MenuItemData, AnUnknownKindKeepsEveryRecordAndGivesNone)
{
    Records records;
    MenuItemData data;
    data.SetData(records.Integer());
    data.SetData(records.Real());
    data.SetData(EMenuItemType(7), &records.storage[3]);
    EXPECT_EQ(int(data.GetType()), 7);
    EXPECT_EQ(data.GetData(), nullptr);
    EXPECT_EQ(data.GetIntegerData(), &records.Integer());
    EXPECT_EQ(data.GetRealData(), &records.Real());
    EXPECT_EQ(data.GetBoolData(), nullptr);
    EXPECT_EQ(data.GetOptionData(), nullptr);
}

TEST(MenuItemData, TheTypedSetterStoresThePointerOfItsKind)
{
    Records records;
    MenuItemData data;
    data.SetData(EMenuItemType_Bool, &records.storage[2]);
    EXPECT_EQ(data.GetType(), EMenuItemType_Bool);
    EXPECT_EQ(data.GetBoolData(), &records.Bool());
}

TEST(MenuItemData, AssignmentCopiesKindAndRecords)
{
    Records records;
    MenuItemData source;
    source.SetData(records.Integer());
    source.SetData(records.Option());
    MenuItemData copy;
    copy.SetData(records.Bool());
    copy = source;
    EXPECT_EQ(copy.GetType(), EMenuItemType_Option);
    EXPECT_EQ(copy.GetData(), &records.Option());
    EXPECT_EQ(copy.GetIntegerData(), &records.Integer());
    EXPECT_EQ(copy.GetBoolData(), nullptr);
    EXPECT_EQ(copy.GetRealData(), nullptr);
}

} // namespace
