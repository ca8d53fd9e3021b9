#pragma once

#include "kvl_ui_toolkit_export.h"

namespace Kvl::UiToolkit {

// The kind of value a menu item carries.
enum EMenuItemType : int {
    EMenuItemType_Integer = 0,
    EMenuItemType_Real = 1,
    EMenuItemType_Bool = 2,
    EMenuItemType_Option = 3
};

// Value records of menu items; their contents belong to the menus that use them.
struct MenuItem_IntegerData;
struct MenuItem_RealData;
struct MenuItem_BoolData;
struct MenuItem_OptionData;

// Tags the value record of a menu item with its kind, so that one holder can
// travel for every kind of value item. It neither owns nor reads the records:
// the caller keeps each record alive for as long as a holder points at it.
class KVL_UI_TOOLKIT_EXPORT MenuItemData {
public:
    MenuItemData() = default;

    // For a kind outside EMenuItemType only the kind is stored; every record stays.
    void SetData(EMenuItemType type, void* data);
    void SetData(MenuItem_IntegerData& data);
    void SetData(MenuItem_RealData& data);
    void SetData(MenuItem_BoolData& data);
    void SetData(MenuItem_OptionData& data);

    // The record of the current kind; null for a kind outside EMenuItemType.
    void* GetData() const;
    // The record last set of each kind, whatever the current kind is.
    MenuItem_IntegerData* GetIntegerData() const;
    MenuItem_RealData* GetRealData() const;
    MenuItem_BoolData* GetBoolData() const;
    MenuItem_OptionData* GetOptionData() const;
    EMenuItemType GetType() const;

private:
    EMenuItemType m_type = EMenuItemType_Integer;
    MenuItem_IntegerData* m_integerData = nullptr;
    MenuItem_RealData* m_realData = nullptr;
    MenuItem_BoolData* m_boolData = nullptr;
    MenuItem_OptionData* m_optionData = nullptr;
};

} // namespace Kvl::UiToolkit
