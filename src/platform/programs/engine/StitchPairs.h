#pragma once

#include <QString>

#include <utility>
#include <vector>

namespace Kvl::Engine {

// A small picture of a photo's content, for telling cheaply which photos show
// the same side of the object: a tiny grey image and a grid of gradient
// directions, each of unit length. Empty when the photo cannot be decoded.
using PhotoSignature = std::vector<float>;

PhotoSignature SignatureOfPhoto(const QString& photo);
// In [-1, 1]; 1 for photos that look alike. -1 where either signature is empty.
double SignatureSimilarity(const PhotoSignature& a, const PhotoSignature& b);

// The photo pairs the stitch matches when every pair would cost too much:
// each photo with the `sequenceNeighbours` photos after it in the list (a
// chain that keeps every photo connected), then the most similar pairs, as
// long as both photos have fewer than `mostPerPhoto` partners. Each pair once,
// smaller index first, in index order.
std::vector<std::pair<int, int>> SelectStitchPairs(const std::vector<PhotoSignature>& signatures, int mostPerPhoto,
                                                   int sequenceNeighbours);

} // namespace Kvl::Engine
