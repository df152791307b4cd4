#pragma once
// Finds a scene's nodes by name, for scripts that address nodes rather than points. The
// search is the drawing order, depth first: a node before its children, children in z
// order. A node stands at the centre of its bounding box in the world, in design units.

#include <optional>
#include <string_view>
#include <vector>

#include "DesignUnits.h"
#include "engine/scene/Node.h"

struct NamedNode {
    const engine::Node* node = nullptr;
    DesignPoint centre;
    bool visible = false;  // it and all its ancestors are visible
};

// The first node of root's tree (root included) named name; nothing when none is.
[[nodiscard]] std::optional<NamedNode> findNamedNode(const engine::Node* root,
                                                     std::string_view name);
// Every node of root's tree that has a name, duplicates included, in search order.
[[nodiscard]] std::vector<NamedNode> namedNodes(const engine::Node* root);
// The centre of the node's content rectangle as it lies in the world, in design units.
DesignPoint designCentreOf(const engine::Node& node);
