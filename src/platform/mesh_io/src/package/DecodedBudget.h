#pragma once

#include <cstdint>
#include <string>

namespace Mavix::IO::Package {

// What one package may decode into memory besides its geometry arrays:
// textures, cameras, thumbnail (and a 1.x package's mesh text) all together.
// Every entry is charged its declared size before it is inflated, so a
// package of deflated zeros is refused before it fills the memory.
class DecodedBudget {
public:
    // The process-wide amount each package starts with (4 GiB unless set).
    static uint64_t perPackage();
    static void setPerPackage(uint64_t bytes);

    DecodedBudget() : m_left(perPackage()) {}

    // False, and nothing charged, when `bytes` exceed what is left.
    bool take(uint64_t bytes)
    {
        if (bytes > m_left)
            return false;
        m_left -= bytes;
        return true;
    }
    // The sentence a refusal gives, naming the entry.
    static std::string exceeded(const std::string& entry);

private:
    uint64_t m_left;
};

} // namespace Mavix::IO::Package
