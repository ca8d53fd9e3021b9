#pragma once

#include <hwx_objects_export.h>

#include <Hwx/Objects/ADevMatrix.h>
#include <Hwx/Objects/ARefCounted.h>
#include <Hwx/Objects/HeapOperators.h>

#include <atomic>
#include <cstdint>

namespace Hwx::Objects {

// A counted matrix that several nodes can share, so that moving one moves all
// (a model and the widgets placed on it). Starts with a count of 0.
class HWX_OBJECTS_EXPORT SharedMatrix : public ARefCounted, public HeapOperators {
public:
    SharedMatrix();
    explicit SharedMatrix(const ADevMatrix& m);
    ~SharedMatrix() override;

    const ADevMatrix& matrix() const;
    void setMatrix(const ADevMatrix& m);
    // Bumps on every setMatrix, so that holders notice a change cheaply.
    uint64_t version() const;

private:
    ADevMatrix m_matrix;
    std::atomic<uint64_t> m_version{0};
};

} // namespace Hwx::Objects
