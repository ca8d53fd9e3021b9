#pragma once

#include <string>
#include <vector>

namespace Qanto {

// One named value of a waypoint's state, stored exactly as given.
struct Attribute {
    std::wstring name;
    std::wstring value;
};

// A named group of attributes reported with a waypoint.
struct State {
    std::wstring name;
    std::vector<Attribute> attributes;
};

} // namespace Qanto
