/*
 * Checks a holder that keeps one record pointer for each of four menu item kinds, plus the kind
 * that is current. Setting a record stores its pointer under its kind and makes that kind current,
 * while the pointers of the other kinds stay. The checks compare addresses and do not read the
 * records, so plain integers can serve as their storage.
 */
#include <ui_toolkit/menu/MenuItemData.h>

#include <gtest/gtest.h>

using namespace Kvl::UiToolkit;

namespace {

// The records are opaque to the holder; any storage stands in for them.
struct Records {
    // Four separate elements give four different addresses, so a pointer stored under the wrong
    // kind shows up.
    int storage[4] = {};
    MenuItem_IntegerData& Integer() { return *reinterpret_cast<MenuItem_IntegerData*>(&storage[0]); }
    MenuItem_RealData& Real() { return *reinterpret_cast<MenuItem_RealData*>(&storage[1]); }
    MenuItem_BoolData& Bool() { return *reinterpret_cast<MenuItem_BoolData*>(&storage[2]); }
    MenuItem_OptionData& Option() { return *reinterpret_cast<MenuItem_OptionData*>(&storage[3]); }
};

// The record the holder keeps for each kind; null for a kind never set.
struct Held {
    // Untyped pointers let one struct carry the expected address of any kind, with null where
    // nothing was set.
    const void* integer;
    const void* real;
    const void* boolean;
    const void* option;
};

void ExpectHolds(const MenuItemData& data, const Held& held)
{
    EXPECT_EQ(data.GetIntegerData(), held.integer);
    EXPECT_EQ(data.GetRealData(), held.real);
    EXPECT_EQ(data.GetBoolData(), held.boolean);
    EXPECT_EQ(data.GetOptionData(), held.option);
}

// Setting a record makes its kind the item's and its record the current one.
template<class Record>
void ExpectSettingMakesCurrent(MenuItemData& data, Record& record, EMenuItemType type)
{
    // The overload for the record's type picks the kind, so the caller does not name it.
    data.SetData(record);
    EXPECT_EQ(data.GetType(), type);
    EXPECT_EQ(data.GetData(), &record);
}

TEST(MenuItemData, StartsAsAnIntegerItemWithoutRecord)
{
    const MenuItemData data;
    EXPECT_EQ(data.GetType(), EMenuItemType_Integer);
    EXPECT_EQ(data.GetData(), nullptr);
    ExpectHolds(data, Held{nullptr, nullptr, nullptr, nullptr});
}

TEST(MenuItemData, EachKindGivesItsOwnRecord)
{
    Records records;
    MenuItemData data;
    // Integer comes last because it is the kind a new item starts with. In this order every call
    // has to change the kind.
    ExpectSettingMakesCurrent(data, records.Real(), EMenuItemType_Real);
    ExpectSettingMakesCurrent(data, records.Bool(), EMenuItemType_Bool);
    ExpectSettingMakesCurrent(data, records.Option(), EMenuItemType_Option);
    ExpectSettingMakesCurrent(data, records.Integer(), EMenuItemType_Integer);
    // Changing the kind keeps the records of the other kinds.
    ExpectHolds(data, Held{&records.Integer(), &records.Real(), &records.Bool(), &records.Option()});
}

TEST(MenuItemData, AnUnknownKindKeepsEveryRecordAndGivesNone)
{
    Records records;
    MenuItemData data;
    data.SetData(records.Integer());
    data.SetData(records.Real());
    // The value 7 is none of the four kinds. The kind itself is taken over, but the pointer is
    // stored nowhere: the option record stays null although its address was passed.
    data.SetData(EMenuItemType(7), &records.storage[3]);
    EXPECT_EQ(int(data.GetType()), 7);
    EXPECT_EQ(data.GetData(), nullptr);
    ExpectHolds(data, Held{&records.Integer(), &records.Real(), nullptr, nullptr});
}

TEST(MenuItemData, TheTypedSetterStoresThePointerOfItsKind)
{
    Records records;
    MenuItemData data;
    // Here the kind comes from the argument and the pointer is untyped, so the two must match.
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
    // Gives the target a record the source lacks. After the assignment it must be null, which
    // shows that the records are replaced and not merged.
    copy.SetData(records.Bool());
    copy = source;
    EXPECT_EQ(copy.GetType(), EMenuItemType_Option);
    EXPECT_EQ(copy.GetData(), &records.Option());
    ExpectHolds(copy, Held{&records.Integer(), nullptr, nullptr, &records.Option()});
}

} // namespace
