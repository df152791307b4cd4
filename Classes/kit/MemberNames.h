#pragma once
// Screens name their member nodes after the members that hold them, so scripts and tests
// find a node by name wherever the game put it. NAME_MEMBERS(a, b, c) names each member
// after itself as written; an array member's nodes carry their 0-based index ("Pimple[3]").

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/base/Trace.h"
#include "engine/scene/Node.h"

namespace membernames {

inline void nameMember(engine::Node* node, const char* member) {
    if (node) node->setName(member);
}

template <class T, std::size_t N>
void nameMember(const std::array<T, N>& nodes, const char* member) {
    for (std::size_t i = 0; i < N; ++i)
        if (nodes[i]) nodes[i]->setName(engine::formatText("%s[%zu]", member, i));
}

// The names come from the list as written, in its order.
template <class... Members>
void nameMembers(std::string_view list, const Members&... members) {
    const auto next = [&list] {
        const std::size_t comma = list.find(',');
        std::string name(list.substr(0, comma));
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
        while (!list.empty() && list.front() == ' ')
            list.remove_prefix(1);
        return name;
    };
    (nameMember(members, next().c_str()), ...);
}

}  // namespace membernames

#define NAME_MEMBERS(...) membernames::nameMembers(#__VA_ARGS__, __VA_ARGS__)
