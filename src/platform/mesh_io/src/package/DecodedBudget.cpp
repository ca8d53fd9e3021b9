/*
 * Keeps the process-wide starting amount in an atomic, so threads may read and set it.
 */
#include "package/DecodedBudget.h"

#include "package/PackageLayout.h"

#include <atomic>

namespace Mavix::IO::Package {
namespace {

std::atomic<uint64_t> g_perPackage{kDefaultDecodedBudgetBytes};

} // namespace

uint64_t DecodedBudget::perPackage()
{
    return g_perPackage.load();
}

// Budgets already made keep the amount they copied; only later ones start with `bytes`.
void DecodedBudget::setPerPackage(uint64_t bytes)
{
    g_perPackage = bytes;
}

std::string DecodedBudget::exceeded(const std::string& entry)
{
    return entry + " exceeds what one package may decode (" + std::to_string(perPackage())
           + " bytes for textures, cameras and thumbnail together)";
}

} // namespace Mavix::IO::Package
