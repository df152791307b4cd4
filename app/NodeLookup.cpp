/*
 * Both lookups run on one recursive walk that carries visibility down the tree; the visitor's
 * answer decides whether it goes on, so one lookup stops at its first match and the other sees
 * every node.
 */
#include "NodeLookup.h"

#include <functional>

namespace {

// Returns false to stop the walk.
using Visitor = std::function<bool(const engine::Node& node, bool visible)>;

// Pre-order walk; false when the visitor stopped it.
bool walk(const engine::Node& node, bool ancestorsVisible, const Visitor& visit) {
    // A node hidden by an ancestor is still visited, but reported as not visible.
    const bool visible = ancestorsVisible && node.isVisible();
    if (!visit(node, visible)) return false;
    for (const engine::Node* child : node.children()) {
        if (!walk(*child, visible, visit)) return false;
    }
    return true;
}

}  // namespace

DesignPoint designCentreOf(const engine::Node& node) {
    const engine::Size size = node.contentSize();
    const engine::Rect box =
        node.nodeToWorldTransform().applyToRect({0, 0, size.width, size.height});
    // Averaging the two converted corners gives the same centre whichever way either axis runs.
    const DesignPoint low = worldToDesign({box.minX(), box.minY()});
    const DesignPoint high = worldToDesign({box.maxX(), box.maxY()});
    return {(low.x + high.x) / 2, (low.y + high.y) / 2};
}

std::optional<NamedNode> findNamedNode(const engine::Node* root, std::string_view name) {
    std::optional<NamedNode> found;
    // Without the test for an empty name, the first unnamed node would match.
    if (!root || name.empty()) return found;
    walk(*root, true, [&](const engine::Node& node, bool visible) {
        if (node.name() != name) return true;
        found = NamedNode{&node, designCentreOf(node), visible};
        return false;
    });
    return found;
}

std::vector<NamedNode> namedNodes(const engine::Node* root) {
    std::vector<NamedNode> nodes;
    if (!root) return nodes;
    walk(*root, true, [&](const engine::Node& node, bool visible) {
        if (!node.name().empty()) nodes.push_back({&node, designCentreOf(node), visible});
        return true;
    });
    return nodes;
}
