#pragma once
// What the objects' update, fire, menu, drawing and breaking share: typed variable access, goods
// into storage parts, notifications, effect slots and the mesh's box, and the hooks they fill for
// the world tick and the render stages.
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/math/matrix.h"
#include "engine/math/shape.h"
#include "engine/math/vec.h"

class GameObject;
class SlotParticle;
class TulObject;
struct Storage;
namespace Ko {
struct Mesh;
}

// The animation time sampled for a run looped between the two times (both 0: no loop).
Ko::Flt AnimationSampleTime(Ko::Flt time, Ko::Flt loopStart, Ko::Flt loopEnd);

void SetFloat(GameObject &object, const Ko::Char *name, Ko::Flt value);
Ko::Flt GetFloat(GameObject &object, const Ko::Char *name);


// The translated text of the key as a notification of the kind.
void Notify(const Ko::Char *textKey, Ko::Int kind, const Ko::UID &icon, TulObject *target);

// The group "flammable"'s nearest object within the distance that is neither broken nor
// burning; null when none is.
GameObject *NearestFlammable(const Ko::Vec &from, Ko::Flt maxDistance);

// The drawn mesh, when the meshes are the engine's own; null otherwise.
Ko::Mesh *DrawnMesh(const GameObject &object);
// The mesh's bounds in the object's own space; false without a mesh.
Ko::Bool MeshBox(const GameObject &object, Ko::Box &box);

// The immediate outline of a mesh placed by the matrix in the colour (components 0..1); the
// renderer's own draw while this is empty, a recording one's when a test sets it.
inline void (*OutlineMeshDraw)(Ko::Mesh &mesh, const Ko::Matrix &matrix, const Ko::Vec4 &colour) = nullptr;
void DrawMeshOutline(Ko::Mesh &mesh, const Ko::Matrix &matrix, const Ko::Vec4 &colour);

// A particle slot of the effect asset, not started, of that emitter life; its particles rise
// from the mesh's box with its top raised, scaled by 1.1.
SlotParticle &AddParticleSlot(GameObject &object, const Ko::UID &asset, Ko::Flt life, Ko::Flt raiseTop);

// The crops table's start-up step, where still empty.
void installObjectWorkHooks();
// Every task, game object and effect gone (the game's shut-down, while physics still exists).
void clearObjectWork();
// The crops table and the effect list freed with their memory.
void shutObjectWork();
