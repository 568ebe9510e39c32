#pragma once
// Contact sheets for a person to look at: every icon, every furniture look or every skin piece
// in a labelled grid, written as a PNG file. Nothing of them goes into the archives.
#include <string>

#include "tools/kocontent/content_build.h"
#include "tools/kocontent/images.h"
#include "tools/kocontent/raster.h"

namespace Ko::Tool {
// "icons", "furniture" or "skin"; false with the reason for another name or a fault.
bool WriteSheet(Build &b, const std::string &which, const std::string &png, std::string &error);
// Every PNG picture of the folder, scaled down, in a labelled grid in name order.
bool PicturesSheet(const std::string &folder, const std::string &png, std::string &error);

// The colour and texture a Material entry of the build paints with, for pictures of the looks;
// textures are drawn once into `textures` by their Image keys.
bool SurfaceOfMaterial(Build &b, const std::string &materialKey, std::map<std::string, Canvas> &textures, Surface &out,
                       std::string &error);
// A picture of the mesh entry's shaped look on a transparent canvas; false when it has none.
bool PictureOfMesh(Build &b, const ManifestEntry &mesh, Canvas &canvas, int margin, std::map<std::string, Canvas> &textures,
                   std::string &error);
}  // namespace Ko::Tool
