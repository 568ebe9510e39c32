#pragma once
// Lookup of child nodes by name, shared by the text-data and XML trees.
#include "engine/core/memc.h"
#include "engine/core/string.h"

namespace Ko {
// The i-th node (0 the first) whose name equals `name`, case ignored; null when there is none.
template <typename Node> Node *FindNamed(Memc<Node> &nodes, const String &name, Int i) {
  if (i < 0) return nullptr;
  for (Node &node : nodes)
    if (Equal(node.name, name) && !i--) return &node;
  return nullptr;
}

// The first node of that name, added at the end when there is none.
template <typename Node> Node &GetNamed(Memc<Node> &nodes, const String &name) {
  if (Node *node = FindNamed(nodes, name, 0)) return *node;
  Node &node = nodes.New();
  node.name = name;
  return node;
}
}  // namespace Ko
