#pragma once

namespace Ostrel::Veridane::Common {}

// Callers spell the namespace without the maker's prefix.
namespace Veridane = Ostrel::Veridane;
