#pragma once
// Shader files, the process-wide registries of constant buffers, parameters and image slots,
// techniques with their lazily created stage shaders, and binding a technique for drawing
// through caches of what every slot of every stage holds.
//
// A file's elements are shader recipes: a template of the program's own and the defines and
// slots it is expanded with. Stage shaders are made from them on the first look-up of a
// technique that uses them, and compiled by the device at their first draw.
#include <atomic>

#include "engine/core/cache.h"
#include "engine/core/map.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/sync.h"
#include "engine/math/graphics_link.h"

namespace Ko {
class File;
class Image;
namespace Platform {
class GpuBuffer;
class GpuShader;
class GpuState;
class GpuView;
struct GpuSamplerDesc;
}  // namespace Platform

// One constant buffer and its CPU copy.
struct ShaderBuffer {
  struct Variant {
    Platform::GpuBuffer *buffer = nullptr;
    Int size = 0;
  };
  Platform::GpuBuffer *buffer = nullptr;  // the current one (a variant of the object-matrix buffers)
  Int size = 0;                           // of the current buffer
  Byte *data = nullptr;                   // size + 32 bytes, zero-filled; parameters point into it
  Bool changed = false;
  SByte bindSlot = -1;                    // bound to every stage at creation when 0 or more
  Int fullSize = 0;                       // as declared
  Memc<Variant> variants;                 // element 0 is the full buffer itself

  ShaderBuffer() = default;
  ShaderBuffer(const ShaderBuffer &) = delete;
  ShaderBuffer &operator=(const ShaderBuffer &) = delete;
  ~ShaderBuffer() { del(); }
  // The device buffer of that size, replacing the current one; fatal when none results.
  void create(Int bytes, const String8 &label);
  void del();
};

// A named texture slot: drawing code assigns the image before binding a technique.
struct ShaderImage {
  // Set by the thread that draws, cleared by whichever thread frees the image.
  std::atomic<Image *> image{nullptr};
  Platform::GpuState **sampler = nullptr;  // "ShdMap" and "ShdMap1" only
};

class ShaderFile;

// One technique: a shader per stage (vertex, hull, domain, pixel), the slots its buffers and
// images bind at, and the buffers it uploads.
class Shader {
 public:
  struct BufferLink {
    Int slot = 0;
    ShaderBuffer *buffer = nullptr;
  };
  struct ImageLink {
    Int slot = 0;
    ShaderImage *image = nullptr;
  };
  template <typename T> struct Links {
    const T *data = nullptr;
    Int count = 0;
  };

  Platform::GpuShader *shaders[4] = {};  // null until created; hull and domain stay null here
  Memc<ShaderBuffer *> uploads;
  Links<BufferLink> bufferLinks[4];
  Links<ImageLink> imageLinks[4];
  UInt dataIndex[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};  // absent stages are out of range
  String8 name;
  Bool placeholderLogged = false;
  // Its entry in this frame's single- and multi-material draw lists; -1 when not listed.
  Int drawListIndex[2] = {-1, -1};

  // Creates the missing stage shaders from the file's elements; true when the vertex and pixel
  // shaders exist. A creation that failed is not retried.
  Bool validate(ShaderFile &file);
  Bool placeholder() const;

  // Everything the technique binds, then the upload of its changed buffers.
  void begin();
  // The same without the upload.
  void bind();
  // Topology, shaders and constant buffers; images; the upload alone.
  void bindShadersBuffers();
  void bindImages();
  void commit();

  // One quad of the technique through the batcher: over a screen rectangle of the current
  // render target, or over the active view without one. A rectangle wholly outside the view
  // draws nothing; a reversed range draws mirrored. The texture coordinates are the pixels'
  // place in the target, or the given rectangle's corners.
  void draw(const Rect *rect);
  void draw(Image *image, const Rect *rect);
  void draw(const Rect *rect, const Rect &tex);
};

class ShaderFile {
 public:
  struct ShaderData {
    Memc<Byte> bytes;  // the recipe, freed after the first attempt to create its shader
    Platform::GpuShader *shader = nullptr;
  };
  Memc<ShaderData> data[4];
  Memc<Memc<Shader::BufferLink>> bufferLinkSets;
  Memc<Memc<Shader::ImageLink>> imageLinkSets;
  Memc<Shader> shaders;  // sorted by name in byte order, as written

  ShaderFile() = default;
  ShaderFile(const ShaderFile &) = delete;
  ShaderFile &operator=(const ShaderFile &) = delete;
  ~ShaderFile() { del(); }

  // Reads shader folder + name. False leaves the file empty (the reason is logged).
  Bool load(const String &name);
  // The same from an open stream; `name` is the one messages give.
  Bool load(File &f, const String &name);
  // A technique, its stage shaders created on first access. An empty name gives null; a
  // missing or unusable technique ends the program.
  Shader *get(const Char8 *name);
  Shader *get(const String8 &name) { return get(name()); }
  // The same without the fatal error; `error` receives the reason for a name not found.
  Shader *find(const Char8 *name, String *error = nullptr);
  Shader *find(const String8 &name, String *error = nullptr) { return find(name(), error); }
  void del();

 private:
  Shader *search(const Char8 *name);
};

// Names compare case-sensitively by byte value.
Int CompareBytes(const String8 &a, const String8 &b);

// The "Shader" cache of files by name (loaded from the shader folder) and the registries.
extern Cache<ShaderFile> ShaderFiles;
template <> Cache<ShaderFile> &CacheOf<ShaderFile>();
extern ThreadSafeMap<String8, ShaderBuffer> ShaderBuffers;
extern ThreadSafeMap<String8, ShaderParam> ShaderParams;  // the "Shader Constants Map"
extern ThreadSafeMap<String8, ShaderImage> ShaderImages;
// Serialises the creation of stage shaders.
extern SyncLock ShaderLock;

// Look-ups by name. The Get forms end the program when the name is missing.
ShaderBuffer *GetShaderBuffer(const Char8 *name);
ShaderImage *GetShaderImage(const Char8 *name);
// Also one element of an array parameter ("Color[1]"), made on its first look-up.
ShaderParam *FindShaderParam(const Char8 *name);
ShaderParam *GetShaderParam(const Char8 *name);

// The object-matrix buffers "ObjMatrix", "ObjVel" and "FurVel": their 13 size variants, made
// once the main shader set is bound. The matrix and fur counts select them (SetMatrixCount and
// SetFurVelCount of the math layer reach them through its shader link).
void InitMatrixBuffers();
// The variant index for n matrices (n clamped to 0..256).
Byte MatrixVariant(Int n);
// At shut-down: the buffers are going, nothing selects them any more.
void ForgetMatrixBuffers();

// Binding caches.
void ResetShaderCaches();
// Forgets a view wherever the caches record it as bound (every stage, or the pixel stage).
void ShaderImageReleased(Platform::GpuView *view);
void ShaderImageReleasedPS(Platform::GpuView *view);
// Takes a view out of every slot the caches know it in, on the device too: a texture about to
// be drawn into is no input meanwhile.
void ShaderImageUnbind(Platform::GpuView *view);
// Binds a buffer at its fixed slot of every stage, unless the cache has it there.
void BindFixedBuffer(ShaderBuffer &buffer);

// Sampler states, made with the display and bound by the display states.
extern Platform::GpuState *SamplerPoint, *SamplerLinearWrap, *SamplerLinearWrapU, *SamplerLinearWrapV,
    *SamplerLinearWrapVW, *SamplerLinearClamp, *SamplerShadow, *SamplerDefault, *SamplerLinearClampBias;
void CreateSamplerState(Platform::GpuState *&state, const Platform::GpuSamplerDesc &desc);
void ReleaseSamplerState(Platform::GpuState *&state);
// One sampler at a slot of all four stages, or of the pixel stage; not cached.
void SetSampler(Platform::GpuState *state, Int slot);
void SetSamplerPS(Platform::GpuState *state, Int slot);
void CreateSamplerStates();
void ReleaseSamplerStates();
// SamplerDefault again from the display's anisotropy, mip filter and first mip level.
void UpdateDefaultSampler();
}  // namespace Ko
