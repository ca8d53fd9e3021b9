/*
 * Stores the matrix and counts its changes, so that holders can compare version numbers instead of
 * sixteen floats.
 */
#include <Hwx/Objects/SharedMatrix.h>

namespace Hwx::Objects {

SharedMatrix::SharedMatrix() = default;

SharedMatrix::SharedMatrix(const ADevMatrix& m) : m_matrix(m) {}

SharedMatrix::~SharedMatrix() = default;

const ADevMatrix& SharedMatrix::matrix() const
{
    return m_matrix;
}

void SharedMatrix::setMatrix(const ADevMatrix& m)
{
    m_matrix = m;
    // Bumps even when the new matrix equals the old.
    m_version.fetch_add(1, std::memory_order_acq_rel);
}

uint64_t SharedMatrix::version() const
{
    return m_version.load(std::memory_order_acquire);
}

} // namespace Hwx::Objects
