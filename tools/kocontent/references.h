#pragma once
// While it lives, the caches that GUI objects, skins, text styles and Objects reach through
// references (images, fonts, text styles, skins, panels, panel images, meshes, materials, base Objects) answer every name
// with an empty element and load nothing: the tool writes and reads those files without the assets at hand.
// A name that is not the id of a manifest entry of the cache's kind is kept in `unknown`.
#include <set>
#include <string>
#include <vector>

#include "engine/core/cache.h"
#include "tools/lib/manifest.h"

namespace Ko::Tool {
class ReferenceCaches {
 public:
  explicit ReferenceCaches(const std::vector<ManifestEntry> &manifest);
  ~ReferenceCaches();
  ReferenceCaches(const ReferenceCaches &) = delete;
  ReferenceCaches &operator=(const ReferenceCaches &) = delete;

  // "kind name" of every reference no entry of its kind answers, in the order met.
  std::vector<std::string> unknown;

  struct Kind {
    ReferenceCaches *owner;
    const char *name;
    std::set<std::string> ids;  // id texts (UTF-8)
  };

 private:
  Kind kinds_[9];
  _Cache *meshLink_ = nullptr;  // what the Objects' mesh link was
};
}  // namespace Ko::Tool
