#pragma once
// An icon of the scenario's icon dictionary: an image named by an asset id or, failing that, by
// a path inside the game's data.
#include "engine/core/cache.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/graphics/image.h"

namespace Ko {
class File;
}

struct ImageGet {
  // Takes the id and the tags; the other fields stay.
  ImageGet &set(const Ko::UID &id, Ko::String tags);
  // The image of the id, else the image of the path; empty when neither can be had. Never ends
  // the program. Paths that leave the game's data (absolute, with a drive or a ".." part) give
  // nothing.
  Ko::CacheRef<Ko::Image> image() const;

  Ko::Bool save(Ko::File &f) const;
  Ko::Bool load(Ko::File &f);

  Ko::String name;
  Ko::String extraText;
  Ko::Bool extraFlag = true;
  Ko::UID imageId;
  Ko::String imagePath;
  Ko::String tags;
};

// The end tag of a stored icon record.
extern const Ko::Char8 ImageGetModuleName[];
