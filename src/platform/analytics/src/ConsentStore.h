#pragma once

#include <optional>

// The user's answer to the consent question, in the per-user settings of the
// application (group "Qanto", key "consent").
namespace Qanto::ConsentStore {

// Empty while the user has not answered.
std::optional<bool> Load();

// False, with a log entry, when the settings cannot be written.
bool Save(bool given);

} // namespace Qanto::ConsentStore
