#pragma once
// What the building parts' records share: the object asset written by id (or by its name when it
// has none), the assets a record names looked up without ending the program, the sanity of a
// stored placement, the end tag's check and the images a record names by id or by name.
#include "engine/core/cache.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/math/matrix.h"
#include "engine/world/object.h"

namespace Ko {
class File;
}

// The compact id form of the asset: its id, else its cache name, else nothing.
void PutAssetName(Ko::File &f, const Ko::CacheRef<Ko::Object> &asset);
// The object asset of a stored name into out (an empty name or the zero id: none). A name that could leave the
// data folders, or an asset that cannot be loaded, is logged and gives false with out cleared.
Ko::Bool AcquireStoredObject(const Ko::String &name, Ko::CacheRef<Ko::Object> &out);
// The same for a mesh of the "Mesh" cache.
Ko::Bool AcquireStoredMesh(const Ko::String &name, Ko::LinkedRef &out);
// The same for a physical body of the "PhysBody" cache.
Ko::Bool AcquireStoredBody(const Ko::String &name, Ko::LinkedRef &out);
// A scale and matrix a part can stand with: every number finite, the scale positive and neither
// of them beyond the building's reach.
Ko::Bool PlacementUsable(const Ko::Vec &scale, const Ko::Matrix &matrix);
// Reads the end tag; a different one logs "Loading failed at data: " with the tag and gives false.
Ko::Bool ReadEndTag(Ko::File &f, const Ko::Char *tag);
namespace Ko {
class Image;
}
// The image of an id read from a record; none for the zero id, and none (logged) for one that
// cannot be loaded.
void SetStoredImage(Ko::CacheRef<Ko::Image> &icon, const Ko::UID &id);
// The image a record stores by its cache name: an empty name leaves none, one the package set
// lacks is logged and leaves none.
void IconByName(Ko::CacheRef<Ko::Image> &icon, const Ko::String &name);
// The cache name of an icon, empty for none.
Ko::String IconName(const Ko::CacheRef<Ko::Image> &icon);
