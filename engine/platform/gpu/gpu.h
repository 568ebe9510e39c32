#pragma once
// The graphics device: textures, views, buffers, pipeline states, the swap chain and present.
// Objects, descriptors and format numbers follow what the graphics code calls: formats are DXGI
// numbers, subresource i of a texture is mip (i % mips) of slice (i / mips), rectangles are
// top-left based and memory rows run from the top (row 0 = top) everywhere.
//
// Two back ends: OpenGL (gpu_gl.h) and a null device that keeps CPU storage and records its
// calls (gpu_null.h). Only the thread that created the device calls into the driver; any other
// thread's work is queued and run, in order, before the device thread's next call.
#include <atomic>

#include "engine/core/types.h"

namespace Ko {
class SyncLock;
}

namespace Ko::Platform {
struct NativeWindow;

// Counted device object. The creator holds the first reference; the last `release` frees it
// (from another thread the driver's part is queued).
class GpuObject {
 public:
  GpuObject(const GpuObject &) = delete;
  GpuObject &operator=(const GpuObject &) = delete;
  void addRef() { refs_.fetch_add(1, std::memory_order_relaxed); }
  void release() {
    if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) destroy();
  }
  Int refs() const { return refs_.load(std::memory_order_relaxed); }

 protected:
  GpuObject() = default;
  virtual ~GpuObject() = default;
  virtual void destroy() { delete this; }

 private:
  std::atomic<Int> refs_{1};
};

// Releases an object and clears the pointer; null is allowed.
template <typename T>
inline void GpuRelease(T *&object) {
  if (object) {
    object->release();
    object = nullptr;
  }
}

enum GPU_USAGE : Byte {
  GPU_USAGE_DEFAULT = 0,
  GPU_USAGE_IMMUTABLE = 1,
  GPU_USAGE_DYNAMIC = 2,
  GPU_USAGE_STAGING = 3,  // CPU memory only: copy targets and sources, mapped by the CPU
};

enum GPU_BIND : UInt {
  GPU_BIND_VERTEX_BUFFER = 0x1,
  GPU_BIND_INDEX_BUFFER = 0x2,
  GPU_BIND_CONSTANT_BUFFER = 0x4,
  GPU_BIND_SHADER_RESOURCE = 0x8,
  GPU_BIND_RENDER_TARGET = 0x20,
  GPU_BIND_DEPTH_STENCIL = 0x40,
};

// Support bits of a format, the order the image type table keeps.
enum GPU_SUPPORT : Byte {
  GPU_SUPPORT_VERTEX = 1 << 0,
  GPU_SUPPORT_2D = 1 << 1,
  GPU_SUPPORT_3D = 1 << 2,
  GPU_SUPPORT_CUBE = 1 << 3,
  GPU_SUPPORT_RT = 1 << 4,
  GPU_SUPPORT_DS = 1 << 5,
  GPU_SUPPORT_MSRT = 1 << 6,
};

struct GpuTextureDesc {
  Int width = 0, height = 0;
  Int depth = 1;      // slices of a volume texture
  Int mips = 1;       // 1 or more; the chain is width >> mip (at least 1)
  Int arraySize = 1;  // 6 for a cube
  Int format = 0;     // DXGI number, typeless or typed
  Byte samples = 1;
  GPU_USAGE usage = GPU_USAGE_DEFAULT;
  UInt bind = GPU_BIND_SHADER_RESOURCE;
  Bool cube = false;
  Bool volume = false;  // 3D texture

  Int subresources() const { return mips * (volume ? 1 : arraySize); }
};

// Initial data or an update of one subresource. Pitches of block-compressed formats count
// rows of blocks.
struct GpuSubresourceData {
  const void *data = nullptr;
  Int rowPitch = 0;
  Int slicePitch = 0;
};

struct GpuBox {
  Int left = 0, top = 0, front = 0, right = 0, bottom = 0, back = 1;
};

struct GpuMapped {
  void *data = nullptr;
  Int rowPitch = 0;
  Int slicePitch = 0;
};

class GpuTexture : public GpuObject {
 public:
  const GpuTextureDesc &desc() const { return desc_; }
  // Size of a level, at least 1 in each dimension.
  Int mipWidth(Int mip) const { return Max1(desc_.width >> mip); }
  Int mipHeight(Int mip) const { return Max1(desc_.height >> mip); }
  Int mipDepth(Int mip) const { return desc_.volume ? Max1(desc_.depth >> mip) : 1; }

 protected:
  explicit GpuTexture(const GpuTextureDesc &desc) : desc_(desc) {}
  static Int Max1(Int v) { return v < 1 ? 1 : v; }
  GpuTextureDesc desc_;
};

enum GPU_VIEW : Byte { GPU_VIEW_SHADER, GPU_VIEW_RENDER_TARGET, GPU_VIEW_DEPTH };

// A shader-resource, render-target or depth-stencil view of a texture. A view keeps its
// texture alive.
class GpuView : public GpuObject {
 public:
  GPU_VIEW kind() const { return kind_; }
  Int format() const { return format_; }
  GpuTexture *texture() const { return texture_; }
  Int mip() const { return mip_; }
  Int slice() const { return slice_; }
  Bool readOnly() const { return readOnly_; }

 protected:
  GpuView(GPU_VIEW kind, GpuTexture *texture, Int format, Int mip, Int slice, Bool read_only)
      : kind_(kind), format_(format), mip_(mip), slice_(slice), readOnly_(read_only), texture_(texture) {
    texture_->addRef();
  }
  ~GpuView() override { texture_->release(); }
  GPU_VIEW kind_;
  Int format_, mip_, slice_;
  Bool readOnly_;
  GpuTexture *texture_;
};

struct GpuBufferDesc {
  Int byteWidth = 0;
  GPU_USAGE usage = GPU_USAGE_DEFAULT;
  UInt bind = GPU_BIND_VERTEX_BUFFER;
};

// Vertex and index buffers keep a CPU copy, so any thread can read them back.
class GpuBuffer : public GpuObject {
 public:
  const GpuBufferDesc &desc() const { return desc_; }

 protected:
  explicit GpuBuffer(const GpuBufferDesc &desc) : desc_(desc) {}
  GpuBufferDesc desc_;
};

// Blend factors and operations use the D3D11 numbers (1 ZERO, 2 ONE, 3 SRC_COLOR,
// 4 INV_SRC_COLOR, 5 SRC_ALPHA, 6 INV_SRC_ALPHA, 7 DEST_ALPHA, 8 INV_DEST_ALPHA, 9 DEST_COLOR,
// 10 INV_DEST_COLOR, 14 BLEND_FACTOR, 15 INV_BLEND_FACTOR; operation 1 ADD).
enum GPU_BLEND : Byte {
  GPU_BLEND_ZERO = 1,
  GPU_BLEND_ONE = 2,
  GPU_BLEND_SRC_COLOR = 3,
  GPU_BLEND_INV_SRC_COLOR = 4,
  GPU_BLEND_SRC_ALPHA = 5,
  GPU_BLEND_INV_SRC_ALPHA = 6,
  GPU_BLEND_DEST_ALPHA = 7,
  GPU_BLEND_INV_DEST_ALPHA = 8,
  GPU_BLEND_DEST_COLOR = 9,
  GPU_BLEND_INV_DEST_COLOR = 10,
  GPU_BLEND_FACTOR = 14,
  GPU_BLEND_INV_FACTOR = 15,
};
enum : Byte { GPU_BLEND_OP_ADD = 1 };

struct GpuBlendDesc {
  Bool enable = false;
  Byte srcColor = GPU_BLEND_ONE, dstColor = GPU_BLEND_ZERO, opColor = GPU_BLEND_OP_ADD;
  Byte srcAlpha = GPU_BLEND_ONE, dstAlpha = GPU_BLEND_ZERO, opAlpha = GPU_BLEND_OP_ADD;
  Byte writeMask = 0xF;
  Bool alphaToCoverage = false;
};

// Comparison functions 1 NEVER .. 8 ALWAYS; stencil operations 1 KEEP, 2 ZERO, 3 REPLACE.
enum GPU_COMPARE : Byte {
  GPU_NEVER = 1,
  GPU_LESS = 2,
  GPU_EQUAL = 3,
  GPU_LESS_EQUAL = 4,
  GPU_GREATER = 5,
  GPU_NOT_EQUAL = 6,
  GPU_GREATER_EQUAL = 7,
  GPU_ALWAYS = 8,
};
enum GPU_STENCIL_OP : Byte { GPU_STENCIL_KEEP = 1, GPU_STENCIL_ZERO = 2, GPU_STENCIL_REPLACE = 3 };

struct GpuDepthStencilDesc {
  Bool depthEnable = true;
  Bool depthWrite = true;
  Byte depthFunc = GPU_LESS;
  Bool stencilEnable = false;
  Byte readMask = 0xFF, writeMask = 0xFF;
  Byte stencilFunc = GPU_ALWAYS;
  Byte failOp = GPU_STENCIL_KEEP, depthFailOp = GPU_STENCIL_KEEP, passOp = GPU_STENCIL_KEEP;
};

enum GPU_FILL : Byte { GPU_FILL_WIREFRAME = 2, GPU_FILL_SOLID = 3 };
enum GPU_CULL : Byte { GPU_CULL_NONE = 1, GPU_CULL_FRONT = 2, GPU_CULL_BACK = 3 };

struct GpuRasterizerDesc {
  Byte fill = GPU_FILL_SOLID;
  Byte cull = GPU_CULL_BACK;
  Bool frontCCW = false;
  Int depthBias = 0;
  Flt depthBiasClamp = 0, slopeScaledDepthBias = 0;
  Bool depthClip = true;
  Bool scissor = false;
  Bool multisample = false;
  Bool antialiasedLines = false;
};

// Filters use the D3D11 numbers (0 point, 0x15 linear, 0x55 anisotropic, +0x80 comparison);
// address modes 1 WRAP, 3 CLAMP.
enum GPU_ADDRESS : Byte { GPU_ADDRESS_WRAP = 1, GPU_ADDRESS_MIRROR = 2, GPU_ADDRESS_CLAMP = 3 };
struct GpuSamplerDesc {
  Byte filter = 0x15;
  Byte addressU = GPU_ADDRESS_CLAMP, addressV = GPU_ADDRESS_CLAMP, addressW = GPU_ADDRESS_CLAMP;
  Flt mipLodBias = 0;
  Byte maxAnisotropy = 1;
  Byte compare = GPU_NEVER;
  Flt border[4] = {0, 0, 0, 0};
  Flt minLod = 0, maxLod = 3.402823466e+38f;
};

enum GPU_STATE_KIND : Byte { GPU_STATE_BLEND, GPU_STATE_DEPTH_STENCIL, GPU_STATE_RASTERIZER, GPU_STATE_SAMPLER };

// A pipeline-state object: a record of its descriptor.
class GpuState : public GpuObject {
 public:
  GPU_STATE_KIND kind() const { return kind_; }
  const GpuBlendDesc &blend() const { return blend_; }
  const GpuDepthStencilDesc &depthStencil() const { return depthStencil_; }
  const GpuRasterizerDesc &rasterizer() const { return rasterizer_; }
  const GpuSamplerDesc &sampler() const { return sampler_; }

 protected:
  explicit GpuState(GPU_STATE_KIND kind) : kind_(kind) {}
  GPU_STATE_KIND kind_;
  GpuBlendDesc blend_;
  GpuDepthStencilDesc depthStencil_;
  GpuRasterizerDesc rasterizer_;
  GpuSamplerDesc sampler_;
};

enum GPU_STAGE : Byte { GPU_STAGE_VERTEX, GPU_STAGE_HULL, GPU_STAGE_DOMAIN, GPU_STAGE_PIXEL, GPU_STAGE_NUM };

// The shader of one stage: GLSL source without its version line (the device adds that and the
// stage and depth-range defines), compiled at first use. A source that defines KO_PLACEHOLDER
// stands in for a shader not written yet; draws with it are counted. A vertex source that
// defines KO_CLIP_PLANE writes the clip distance of the user clip plane.
class GpuShader : public GpuObject {
 public:
  GPU_STAGE stage() const { return stage_; }
  Bool placeholder() const { return placeholder_; }
  Bool clips() const { return clips_; }

 protected:
  GpuShader(GPU_STAGE stage, Bool placeholder, Bool clips = false)
      : stage_(stage), placeholder_(placeholder), clips_(clips) {}
  GPU_STAGE stage_;
  Bool placeholder_;
  Bool clips_;
};
// Whether a source marks itself as a placeholder, and as writing the clip distance.
Bool GpuSourceIsPlaceholder(const char *source, Int length);
Bool GpuSourceClips(const char *source, Int length);

// Vertex input. Every element names a semantic, read by the shaders at the attribute location
// of that semantic: POSITION 0 and 1 at 0 and 1, NORMAL 2, TANGENT 3, TEXCOORD 0..2 at 4..6,
// PSIZE 7, BLENDINDICES 8 (integer), BLENDWEIGHT 9, COLOR 0 and 1 at 10 and 11, BINORMAL 12.
enum GPU_SEMANTIC : Byte {
  GPU_SEMANTIC_POSITION,
  GPU_SEMANTIC_NORMAL,
  GPU_SEMANTIC_TANGENT,
  GPU_SEMANTIC_BINORMAL,
  GPU_SEMANTIC_TEXCOORD,
  GPU_SEMANTIC_PSIZE,
  GPU_SEMANTIC_BLENDINDICES,
  GPU_SEMANTIC_BLENDWEIGHT,
  GPU_SEMANTIC_COLOR,
};
constexpr Int GPU_INPUT_LOCATIONS = 13;
// The location of a semantic and index; -1 for one the shaders have no place for.
Int GpuInputLocation(GPU_SEMANTIC semantic, Int index);
// Bytes one element of a vertex format takes; 0 for a format vertices cannot have (the float
// formats 2, 6, 16, 41, the half-float ones 10, 34, and 28 UNORM, 30 UINT, 31 SNORM bytes).
Int GpuVertexFormatSize(Int format);

struct GpuInputElement {
  GPU_SEMANTIC semantic = GPU_SEMANTIC_POSITION;
  Byte index = 0;
  Int format = 0;  // DXGI number
  Byte slot = 0;   // input slot; per-vertex data
  Int offset = 0;  // bytes from the vertex start
};

// How vertices of a buffer reach the shaders. An element whose bytes run past the bound stride
// is not read: the shader sees the constant (0, 0, 0, 1) instead, as for an input the layout
// does not carry.
class GpuInputLayout : public GpuObject {
 public:
  static constexpr Int MAX_ELEMENTS = 16;
  Int count() const { return count_; }
  const GpuInputElement &element(Int i) const { return elements_[i]; }

 protected:
  GpuInputLayout(const GpuInputElement *elements, Int count) : count_(count) {
    for (Int i = 0; i < count; ++i) elements_[i] = elements[i];
  }
  Int count_;
  GpuInputElement elements_[MAX_ELEMENTS];
};
// Whether a device takes the element list: 1 to MAX_ELEMENTS elements, each of a vertex format,
// a semantic with a location, slot 0 and a non-negative offset.
Bool GpuInputLayoutValid(const GpuInputElement *elements, Int count);

// Index formats.
enum : Int { GPU_INDEX_16 = 57, GPU_INDEX_32 = 42 };

struct GpuViewport {
  Flt x = 0, y = 0, width = 0, height = 0, minDepth = 0, maxDepth = 1;
};
struct GpuRect {
  Int left = 0, top = 0, right = 0, bottom = 0;
};

// Primitive topologies, D3D numbers.
enum GPU_TOPOLOGY : UInt {
  GPU_TOPOLOGY_UNDEFINED = 0,
  GPU_TOPOLOGY_POINTS = 1,
  GPU_TOPOLOGY_LINES = 2,
  GPU_TOPOLOGY_LINE_STRIP = 3,
  GPU_TOPOLOGY_TRIANGLES = 4,
  GPU_TOPOLOGY_TRIANGLE_STRIP = 5,
};

enum GPU_CLEAR : UInt { GPU_CLEAR_DEPTH = 1, GPU_CLEAR_STENCIL = 2 };

enum GPU_MAP : Byte { GPU_MAP_READ = 1, GPU_MAP_WRITE = 2, GPU_MAP_READ_WRITE = 3, GPU_MAP_WRITE_DISCARD = 4, GPU_MAP_WRITE_NO_OVERWRITE = 5 };

// What the device is; fixed at creation.
// DXGI format numbers below this have a support entry.
constexpr Int GpuFormatCount = 120;

struct GpuCaps {
  Int featureLevel = 0;  // D3D numbering: 0xa100 for 10.1
  Bool software = false;
  Int maxTextureSize = 0;
  Int maxSamples = 0;
  Int maxColorTargets = 0;  // colour targets one framebuffer binds at once
  Int maxAnisotropy = 0;
  Bool compressedS3TC = false, bptc = false;
  // The GPU_SUPPORT bits of each format, found once when the device is made.
  Byte support[GpuFormatCount] = {};
};

// Device objects alive and calls made, for tests and statistics.
struct GpuStats {
  Long textures = 0, views = 0, buffers = 0, states = 0;
  Long driverObjects = 0;  // names the driver holds for us (0 on the null device)
  Long queued = 0;         // work queued by other threads, in total
  Long waiting = 0;        // of that, what the device thread has not run yet
  Long calls = 0;          // device calls made
  Long shaders = 0;        // stage shaders alive
  Long programs = 0;       // linked shader pairs the driver holds (0 on the null device)
  Long draws = 0;
  Long placeholderDraws = 0;  // of those, draws with a placeholder shader
  Long layouts = 0;           // input layouts alive
  Long barriers = 0;          // texture barriers before a depth target just written is sampled
  Long gammaRamps = 0;        // gamma ramps set
};

// What the device reports to the engine above it; filled before the first device is made. A
// compile or link error of a shader is fatal; without a handler it ends the process here.
struct GpuReports {
  void (*fatal)(const char *utf8) = nullptr;
  void (*log)(const char *utf8) = nullptr;
};
extern GpuReports GpuReport;
[[noreturn]] void GpuFatal(const char *utf8);
void GpuLog(const char *utf8);

enum GPU_BACKEND : Byte { GPU_BACKEND_NULL, GPU_BACKEND_GL };

class GpuDevice {
 public:
  virtual ~GpuDevice() = default;
  virtual GPU_BACKEND backend() const = 0;
  const GpuCaps &caps() const { return caps_; }

  // The support bits of a DXGI format (0 for one the device cannot create).
  virtual Byte formatSupport(Int format) = 0;

  // Textures. `init`, when given, holds desc.subresources() entries; its data is copied before
  // the call returns. Null when the device refuses the description (decided at once, from any
  // thread).
  virtual GpuTexture *createTexture(const GpuTextureDesc &desc, const GpuSubresourceData *init) = 0;
  // Writes part of a subresource (the whole of it without a box).
  virtual void updateTexture(GpuTexture *texture, Int subresource, const GpuBox *box, const void *data,
                             Int rowPitch, Int slicePitch) = 0;
  // Reads a whole subresource into memory, rows from the top. Off the device thread the caller
  // must not hold a lock the device thread may wait for: the display lock is released for the
  // wait and taken back.
  virtual Bool readTexture(GpuTexture *texture, Int subresource, void *dest, Int rowPitch, Int slicePitch) = 0;
  // Whole-subresource copy between textures of one size and format family; a staging target is
  // filled from the source's contents.
  virtual void copySubresource(GpuTexture *dst, Int dstSubresource, GpuTexture *src, Int srcSubresource) = 0;
  void copyResource(GpuTexture *dst, GpuTexture *src) {
    for (Int i = 0, n = dst->desc().subresources(); i < n; ++i) copySubresource(dst, i, src, i);
  }
  // A multisampled subresource into a single-sampled one.
  virtual void resolveSubresource(GpuTexture *dst, Int dstSubresource, GpuTexture *src, Int srcSubresource,
                                  Int format) = 0;
  // Staging textures only.
  virtual Bool map(GpuTexture *staging, Int subresource, GPU_MAP mode, GpuMapped &out) = 0;
  virtual void unmap(GpuTexture *staging, Int subresource) = 0;

  // Views. Format 0 takes the texture's own; a typeless texture needs a typed one.
  virtual GpuView *createShaderView(GpuTexture *texture, Int format) = 0;
  virtual GpuView *createRenderTargetView(GpuTexture *texture, Int format, Int mip = 0, Int slice = 0) = 0;
  virtual GpuView *createDepthView(GpuTexture *texture, Int format, Bool readOnly = false) = 0;

  // Buffers.
  virtual GpuBuffer *createBuffer(const GpuBufferDesc &desc, const void *init) = 0;
  virtual void updateBuffer(GpuBuffer *buffer, Int offset, Int size, const void *data) = 0;
  // From the CPU copy (vertex, index and staging buffers); false for other buffers or ranges.
  virtual Bool readBuffer(GpuBuffer *buffer, Int offset, Int size, void *dest) = 0;
  // Dynamic buffers only: the whole buffer for writing, WRITE_DISCARD (the previous contents
  // are gone) or WRITE_NO_OVERWRITE (the caller writes only bytes no pending draw reads).
  // Unmapping names the bytes written meanwhile (writtenSize < 0: all of them); only those
  // reach the device.
  virtual Bool mapBuffer(GpuBuffer *buffer, GPU_MAP mode, GpuMapped &out) = 0;
  virtual void unmapBuffer(GpuBuffer *buffer, Int writtenOffset, Int writtenSize) = 0;

  // Input layouts; null for an element list GpuInputLayoutValid refuses.
  virtual GpuInputLayout *createInputLayout(const GpuInputElement *elements, Int count) = 0;

  // Pipeline states.
  virtual GpuState *createBlendState(const GpuBlendDesc &desc) = 0;
  virtual GpuState *createDepthStencilState(const GpuDepthStencilDesc &desc) = 0;
  virtual GpuState *createRasterizerState(const GpuRasterizerDesc &desc) = 0;
  virtual GpuState *createSamplerState(const GpuSamplerDesc &desc) = 0;

  // The immediate context (the drawing thread).
  // A read-only depth view keeps depth and stencil writes off while it is bound, so shaders may
  // sample the same texture; what was written into it before is made visible to them.
  virtual void setRenderTargets(Int count, GpuView *const *targets, GpuView *depth) = 0;
  virtual void clearRenderTarget(GpuView *target, const Flt color[4]) = 0;
  virtual void clearDepthStencil(GpuView *depth, UInt flags, Flt value, Byte stencil) = 0;
  virtual void setBlendState(GpuState *state, const Flt factor[4], UInt sampleMask) = 0;
  virtual void setDepthStencilState(GpuState *state, UInt stencilRef) = 0;
  virtual void setRasterizerState(GpuState *state) = 0;
  virtual void setViewport(const GpuViewport &viewport) = 0;
  virtual void setScissor(const GpuRect &rect) = 0;
  virtual void setInputLayout(GpuInputLayout *layout) = 0;
  // The vertex buffer of input slot 0 (other slots are refused) and the index buffer; null
  // unbinds. Offsets in bytes.
  virtual void setVertexBuffer(Int slot, GpuBuffer *buffer, Int stride, Int offset) = 0;
  virtual void setIndexBuffer(GpuBuffer *buffer, Int format, Int offset) = 0;
  virtual void setTopology(UInt topology) = 0;
  // The user clip plane: while on, draws whose vertex shader writes the clip distance lose
  // what lies below the plane; other draws are never cut.
  virtual void setClipPlane(Bool on) = 0;
  // Sampler slots of a stage. Shaders name the sampler slot they sample each image with, and
  // the device pairs every image with that slot's sampler at the draw.
  virtual void setSamplers(GPU_STAGE stage, Int slot, Int count, GpuState *const *samplers) = 0;

  // Shaders and their resources. A stage the device has no shader for (hull, domain) gives
  // null. Constant-buffer slots run 0..15 and image slots 0..19 per stage; a null entry
  // unbinds its slot.
  virtual GpuShader *createShader(GPU_STAGE stage, const char *source, Int length, const char *label) = 0;
  virtual void setShader(GPU_STAGE stage, GpuShader *shader) = 0;
  virtual void setConstantBuffers(GPU_STAGE stage, Int slot, Int count, GpuBuffer *const *buffers) = 0;
  virtual void setShaderResources(GPU_STAGE stage, Int slot, Int count, GpuView *const *views) = 0;
  // count vertices from `start` with the current topology, shaders, input layout and vertex
  // buffer; without a layout the shaders' inputs read their constant defaults.
  virtual void draw(Int count, Int start) = 0;
  // count indexes of the index buffer from `startIndex`, each added to `baseVertex`.
  virtual void drawIndexed(Int count, Int startIndex, Int baseVertex) = 0;
  // The same, `instances` times; the vertex shader tells them apart by the instance number.
  virtual void drawIndexedInstanced(Int count, Int instances, Int startIndex, Int baseVertex) = 0;
  // Debug names the driver shows for an object.
  virtual void setLabel(GpuBuffer *buffer, const char *label) = 0;
  virtual void setLabel(GpuTexture *texture, const char *label) = 0;

  // The swap chain of the window: one back buffer (a texture with render-target and shader
  // views, format 29 or 28).
  virtual Bool createSwapChain(NativeWindow *window, Int width, Int height, Int format) = 0;
  virtual Bool resizeSwapChain(Int width, Int height) = 0;
  virtual void releaseSwapChain() = 0;
  virtual GpuTexture *backBuffer() = 0;
  // Shows the back buffer, rows from the top; sync 1 waits for the vertical blank. Off the
  // device thread it is queued and runs at the device thread's next call.
  virtual Bool present(Int syncInterval) = 0;
  // The ramp the window shows the back buffer through: 3 x 256 entries (red, then green, then
  // blue; 65535 is full), each stored byte b of a channel shown as entry b. Null, or the
  // identity, shows the bytes as they are. The desktop's own ramp is never touched.
  virtual void setGammaRamp(const UShort *ramp) = 0;
  // The outputs (screens) and the sizes their modes list, as width, height pairs: returns the
  // count, writing at most `maxModes` pairs (none with a null `sizes`).
  virtual Int outputCount() = 0;
  virtual Int outputModes(Int output, Int *sizes, Int maxModes) = 0;
  // The refresh rate the swap chain shows at, in Hz; 0 when unknown.
  virtual Int refreshRate() = 0;
  // Waits until the work submitted so far is finished.
  virtual void flush() = 0;
  // Sends the work submitted so far to the device without waiting for it, so that it runs while
  // the caller does something else before reading its results back.
  virtual void submit() = 0;

  // Threads. The device thread is the creating one.
  virtual Bool onDeviceThread() const = 0;
  // Runs the work other threads queued (device thread only; elsewhere nothing happens).
  virtual void drain() = 0;
  // The lock released while another thread waits for a read-back (the display lock).
  void setWaitLock(SyncLock *lock) { waitLock_ = lock; }

  virtual GpuStats stats() const = 0;

 protected:
  GpuCaps caps_;
  SyncLock *waitLock_ = nullptr;
};

// The most support a device gives a DXGI format it can create (what feature level 10.1 allows
// it); a device reports this or less, as its driver has it. `compressedS3TC`, `bptc`: whether the
// device has those block families.
Byte GpuFormatSupport(Int format, Bool compressedS3TC, Bool bptc);

// Whether a device accepts the description: sizes within the limits, a valid chain and sample
// count, and the support the format needs for its binds (a typeless format through its family).
Bool GpuDescriptionValid(const GpuTextureDesc &desc, const GpuCaps &caps);

// Bytes of one row (of blocks, for block formats) of a level `width` pixels wide, and the number
// of such rows for `height` pixels; 0 for formats without a device form.
Int GpuRowPitch(Int format, Int width);
Int GpuRowCount(Int format, Int height);
// Whether the format is block-compressed (4x4 blocks).
Bool GpuFormatCompressed(Int format);
// The typeless family of a typed format (the format itself when it has none).
Int GpuFormatFamily(Int format);
}  // namespace Ko::Platform
