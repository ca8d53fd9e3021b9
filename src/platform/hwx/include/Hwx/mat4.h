#pragma once

namespace Hwx {

// 4x4 matrix in row-major storage for row vectors (p' = p x M); the
// translation sits in m[12], m[13], m[14]. Starts as the identity.
template<class T>
struct mat4 {
    T m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

} // namespace Hwx
