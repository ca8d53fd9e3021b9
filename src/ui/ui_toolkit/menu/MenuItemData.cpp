/*
 * Stores a menu item's record pointer in a slot chosen by kind and remembers that kind for
 * GetData. The typed overloads all go through the untyped SetData, so the kind and its slot change
 * together.
 */
#include "MenuItemData.h"

namespace Kvl::UiToolkit {

// The cast from void* is unchecked: data must really point to the record that type names. The
// typed overloads guarantee this by pairing the two themselves.
void MenuItemData::SetData(EMenuItemType type, void* data)
{
    m_type = type;
    switch (type) {
    case EMenuItemType_Integer: m_integerData = static_cast<MenuItem_IntegerData*>(data); break;
    case EMenuItemType_Real: m_realData = static_cast<MenuItem_RealData*>(data); break;
    case EMenuItemType_Bool: m_boolData = static_cast<MenuItem_BoolData*>(data); break;
    case EMenuItemType_Option: m_optionData = static_cast<MenuItem_OptionData*>(data); break;
    default: break;
    }
}

void MenuItemData::SetData(MenuItem_IntegerData& data)
{
    SetData(EMenuItemType_Integer, &data);
}

void MenuItemData::SetData(MenuItem_RealData& data)
{
    SetData(EMenuItemType_Real, &data);
}

void MenuItemData::SetData(MenuItem_BoolData& data)
{
    SetData(EMenuItemType_Bool, &data);
}

void MenuItemData::SetData(MenuItem_OptionData& data)
{
    SetData(EMenuItemType_Option, &data);
}

// Follows the current kind only: after an integer and then a bool record are set, this returns the
// bool one, while GetIntegerData still returns the integer one.
void* MenuItemData::GetData() const
{
    switch (m_type) {
    case EMenuItemType_Integer: return m_integerData;
    case EMenuItemType_Real: return m_realData;
    case EMenuItemType_Bool: return m_boolData;
    case EMenuItemType_Option: return m_optionData;
    default: return nullptr;
    }
}

MenuItem_IntegerData* MenuItemData::GetIntegerData() const
{
    return m_integerData;
}

MenuItem_RealData* MenuItemData::GetRealData() const
{
    return m_realData;
}

MenuItem_BoolData* MenuItemData::GetBoolData() const
{
    return m_boolData;
}

MenuItem_OptionData* MenuItemData::GetOptionData() const
{
    return m_optionData;
}

EMenuItemType MenuItemData::GetType() const
{
    return m_type;
}

} // namespace Kvl::UiToolkit
