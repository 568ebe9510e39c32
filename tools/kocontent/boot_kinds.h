#pragma once
// The kinds the game's start and its characters need beyond the window content: skeletons,
// animations and physical bodies, the meshes of other looks than the card, and the furniture's
// design values. The kind table takes their writers and readers.
#include <string>
#include <vector>

#include "engine/core/uid.h"
#include "engine/world/object.h"
#include "tools/kocontent/content_build.h"

namespace Ko {
class Mesh;
}

namespace Ko::Tool {
// The mesh as a Mesh entry's payload stores it; false with the reason when it cannot be stored.
bool StoreMesh(const Build &b, const ManifestEntry &e, const Mesh &mesh, std::string &bytes, std::string &error);
bool WriteSkeleton(Build &b, const ManifestEntry &e, std::string &payload, std::string &error);
bool ReadSkeleton(const std::string &payload, std::string &reason);
bool WriteAnimation(Build &b, const ManifestEntry &e, std::string &payload, std::string &error);
bool ReadAnimation(const std::string &payload, std::string &reason);
bool WritePhysBody(Build &b, const ManifestEntry &e, std::string &payload, std::string &error);
bool ReadPhysBody(const std::string &payload, std::string &reason);
// The scenario data: "Base" empty, every other key the built-in defaults under its own name.
bool WriteScenario(Build &b, const ManifestEntry &e, std::string &payload, std::string &error);
bool ReadScenario(const std::string &payload, std::string &reason);
// The world: its "Settings" (version 1: areas 32 wide, the Environment its `environment` field
// names, else none) and the four areas
// around the origin, each a ground quad at height 0 (of the Material its `ground` field names)
// and a flat box body under it.
bool WriteWorld(Build &b, const ManifestEntry &e, std::vector<FolderFile> &files, std::string &error);
bool ReadWorld(const std::vector<FolderFile> &files, std::string &reason);
// Its entries are no single files: these refuse.
bool WriteWorldFile(Build &b, const ManifestEntry &e, std::string &payload, std::string &error);
bool ReadWorldFile(const std::string &payload, std::string &reason);
// A one-second Theora clip of 64 x 36 pixels in the id's colour under every video.
bool WriteVideo(Build &b, const ManifestEntry &e, std::string &payload, std::string &error);
bool ReadVideo(const std::string &payload, std::string &reason);

// The icon dictionary of a new game: every key with the image id it names (keys without one
// left out), in key order. The caches it reaches must answer (the reference caches of a build, or
// the archives mounted).
struct DictionaryIcon {
  std::string key;
  UID image;
};
std::vector<DictionaryIcon> IconDictionary();

// A mesh whose description asks for `look=box` (with `size=x,y,z`, standing on the origin) or
// `look=figure` (the figure, with the skeleton its `skeleton` field names); `handled` stays
// false for the card look.
bool WriteLookedMesh(Build &b, const ManifestEntry &e, std::string &payload, std::string &error, bool &handled);

// The furniture table's price and groups for the catalogue key (content/tables/furniture.txt);
// false with the reason when the table or its row is missing or damaged, or a row names no
// furniture Object of the manifest.
bool FurnitureValuesOf(Build &b, const ManifestEntry &e, const std::string &key, Int &price, std::string &groups,
                       std::string &error);

// The furniture table's row of the catalogue key, with the same faults.
bool FurnitureRowOf(Build &b, const ManifestEntry &e, const std::string &key, const FurnitureRowValues *&row,
                    std::string &error);

// The Material a description field names by key; an invalid id when the field is not given.
bool DescribedMaterial(Build &b, const ManifestEntry &e, const char *field, UID &id, std::string &error);
// Every part of the mesh takes that material (nothing for an invalid id).
void GiveMaterial(Mesh &mesh, const UID &material);

// The body an Object's description names with `body=<PhysBody key>`; nothing without one.
bool GiveObjectBody(Build &b, const ManifestEntry &e, Object &o, std::string &error);

// While it lives, the skeleton and body caches answer every name with an empty element and load
// nothing, and Objects reach the body cache: meshes and Objects that name them are written and
// read without the files at hand.
class SkeletonBodyAnswers {
 public:
  SkeletonBodyAnswers();
  ~SkeletonBodyAnswers();
  SkeletonBodyAnswers(const SkeletonBodyAnswers &) = delete;
  SkeletonBodyAnswers &operator=(const SkeletonBodyAnswers &) = delete;

 private:
  _Cache *bodyLink_;
  bool outer_;
};
}  // namespace Ko::Tool
