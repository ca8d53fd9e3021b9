#pragma once

namespace Mavix::IO {

// How much an open judges of a package: everything that could be damaged, or
// only what its load needs (a package the user chose to open unrepaired).
enum class EPackageCheck { eJudgeDamage, eAsItIs };

} // namespace Mavix::IO
