#pragma once

#include <kvl_app_service_export.h>

#include <string>

// One attribute as read from a file (entities already decoded), kept on an
// element when its class does not recognise the name so that it is written
// back unchanged.
class KVL_APP_SERVICE_EXPORT CxmlAttribute {
public:
    CxmlAttribute(const std::wstring& name, const std::wstring& value) : name(name), value(value) {}

    const std::wstring& getName() const { return name; }
    const std::wstring& getValue() const { return value; }

private:
    std::wstring name;
    std::wstring value;
};
