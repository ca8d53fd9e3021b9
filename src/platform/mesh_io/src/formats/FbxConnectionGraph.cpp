/*
 * Turns connection ids into dense indices and walks the graph from parents to children in
 * topological order, passing depth and path counts downward. Both limits are tested as a node is
 * taken; the loop test follows the walk. Nodes without parents all start the walk, not just id 0.
 */
#include "formats/FbxConnectionGraph.h"

#include <algorithm>
#include <unordered_map>

namespace Mavix::IO::Formats {

namespace {

constexpr uint32_t kMaxDepth = 1024;
constexpr uint64_t kMaxPaths = uint64_t(1) << 20;

struct GraphNode {
    std::vector<uint32_t> children;
    uint32_t parentsLeft = 0; // parents not yet visited in topological order
    uint32_t depth = 0;
    uint64_t paths = 0;
};

} // namespace

bool checkFbxConnections(const std::vector<FbxConnection>& connections, std::string& error)
{
    std::unordered_map<uint64_t, uint32_t> indexOf;
    std::vector<GraphNode> nodes;
    const auto nodeFor = [&](uint64_t id) {
        const auto [it, added] = indexOf.emplace(id, uint32_t(nodes.size()));
        if (added)
            nodes.emplace_back();
        return it->second;
    };
    for (const FbxConnection& connection : connections) {
        const uint32_t parent = nodeFor(connection.parent);
        const uint32_t child = nodeFor(connection.child);
        // A repeated connection is kept twice: it lists the child twice and raises parentsLeft by
        // two, so the count still reaches zero and both paths are counted.
        nodes[parent].children.push_back(child);
        ++nodes[child].parentsLeft;
    }
    // Kahn's order: a node is taken once all its parents are; what is never
    // taken lies on a loop or below one.
    std::vector<uint32_t> ready;
    for (uint32_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].parentsLeft == 0) {
            nodes[i].paths = 1;
            ready.push_back(i);
        }
    }
    size_t taken = 0;
    uint64_t totalPaths = 0;
    while (!ready.empty()) {
        const uint32_t current = ready.back();
        ready.pop_back();
        ++taken;
        const GraphNode& node = nodes[current];
        // Capping at kMaxPaths + 1 keeps the sum from wrapping yet above the limit. In a chain
        // whose links are all doubled the nodes have 1, 2, 4 and so on paths: 20 nodes total 2^20
        // - 1 and pass, 21 are refused.
        totalPaths = std::min(kMaxPaths + 1, totalPaths + node.paths);
        if (node.depth > kMaxDepth || totalPaths > kMaxPaths) {
            error = node.depth > kMaxDepth ? "objects nested more than " + std::to_string(kMaxDepth) + " deep"
                                           : "objects reached on more than " + std::to_string(kMaxPaths) + " paths";
            return false;
        }
        for (const uint32_t child : node.children) {
            GraphNode& below = nodes[child];
            below.depth = std::max(below.depth, node.depth + 1);
            below.paths = std::min(kMaxPaths + 1, below.paths + node.paths);
            if (--below.parentsLeft == 0)
                ready.push_back(child);
        }
    }
    if (taken != nodes.size()) {
        error = "the object connections form a loop";
        return false;
    }
    return true;
}

} // namespace Mavix::IO::Formats
