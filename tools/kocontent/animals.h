#pragma once
// The animals' bodies: a chicken, a horse, a griffon and a rat, each a skeleton of its own
// (Skeleton "animal.<kind>"), a mesh skinned to it and its moves (the Animations "animal.<kind>Walk",
// "Run", "Idle", and the horse's fidgets):
//   Mesh <key> look=chicken|horse|griffon|rat skeleton=<Skeleton> materials=<Material>,...
//     variants=<Material>,...   the first material the coat, the others its beak, legs and
//     marks as the look takes them; each variant is a variation of the coat
#include <string>

#include "tools/kocontent/content_build.h"

namespace Ko {
struct Animation;
}

namespace Ko::Tool {
// The skeleton of an animal's Skeleton key; `handled` false for other keys.
void WriteAnimalSkeleton(const ManifestEntry &e, std::string &payload, bool &handled);
// The mesh of an animal look; `handled` false for meshes of other looks.
bool WriteAnimalMesh(Build &b, const ManifestEntry &e, std::string &payload, std::string &error, bool &handled);
// The move of an animal's Animation key ("animal.horseWalk"); false for other keys.
bool MakeAnimalMotion(const std::string &key, Animation &a);
}  // namespace Ko::Tool
