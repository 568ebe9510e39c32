// Binding techniques through caches of what the device holds, and the sampler states.
#include <cstdint>

#include "engine/core/exit.h"
#include "engine/core/log.h"
#include "engine/graphics/display.h"
#include "engine/graphics/image.h"
#include "engine/graphics/shader.h"
#include "engine/platform/gpu/gpu.h"

namespace Ko {
using Platform::GpuBuffer;
using Platform::GpuDevice;
using Platform::GpuSamplerDesc;
using Platform::GpuShader;
using Platform::GpuState;
using Platform::GpuView;
using Platform::GPU_STAGE;

// These stay null until CreateSamplerStates runs with a device, and ReleaseSamplerStates makes
// them null again.
GpuState *SamplerPoint = nullptr, *SamplerLinearWrap = nullptr, *SamplerLinearWrapU = nullptr,
         *SamplerLinearWrapV = nullptr, *SamplerLinearWrapVW = nullptr, *SamplerLinearClamp = nullptr,
         *SamplerShadow = nullptr, *SamplerDefault = nullptr, *SamplerLinearClampBias = nullptr;

namespace {
// The slot counts size the cache arrays, which are indexed by link slot without a further check.
// The file loader refuses image slots from 20 and buffer slots from 16 up, so raising a limit
// there means raising it here as well.
constexpr Int kStages = 4, kImageSlots = 20, kBufferSlots = 16;
constexpr UInt kTriangleList = 4, kPatchList = 35;

// All address bits set, for comparison only and never to be dereferenced. It has to differ from
// null, because null in a cache means the slot is known to be empty.
template <typename T> T *Invalid() { return reinterpret_cast<T *>(~std::uintptr_t(0)); }

// What the device holds at every slot of every stage, as far as these caches know; the invalid
// value never equals a real object, so the next bind reaches the device.
struct Caches {
  // Null here means the stage is known to be switched off.
  GpuShader *shader[kStages];
  GpuView *image[kStages][kImageSlots];
  GpuBuffer *buffer[kStages][kBufferSlots];
  Caches() { reset(); }
  void reset() {
    for (Int s = 0; s < kStages; ++s) {
      shader[s] = Invalid<GpuShader>();
      for (GpuView *&v : image[s]) v = Invalid<GpuView>();
      for (GpuBuffer *&b : buffer[s]) b = Invalid<GpuBuffer>();
    }
  }
} Bound;

// Null without a display device; the binding functions then return and leave the caches as they
// were.
GpuDevice *Dev() { return Display::device; }

GpuView *ValueOf(const Shader::ImageLink &l) {
  // The atomic is loaded once, so the null test and the use see the same pointer even if another
  // thread clears the slot in between. A slot without an image yields a null view, which unbinds
  // whatever was there.
  Image *image = l.image ? l.image->image.load() : nullptr;
  return image ? image->view : nullptr;
}
// Reads the buffer that is current now, so selecting another size variant shows up as a change at
// the next bind.
GpuBuffer *ValueOf(const Shader::BufferLink &l) { return l.buffer->buffer; }

// Two overloads of one name let BindRange serve views and constant buffers with the same code.
void Issue(GpuDevice *d, GPU_STAGE stage, Int low, Int count, GpuView *const *values) {
  d->setShaderResources(stage, low, count, values);
}
void Issue(GpuDevice *d, GPU_STAGE stage, Int low, Int count, GpuBuffer *const *values) {
  d->setConstantBuffers(stage, low, count, values);
}

// One call for the changed range of a stage's links, found from the highest slot down. Slots
// in between that the technique does not use go again with what the cache holds, or empty
// where the cache knows nothing.
template <typename Link, typename V> void BindRange(GPU_STAGE stage, const Shader::Links<Link> &links, V **cache) {
  // The links must ascend by slot, as the last changed link met on the way down sets the low end.
  // With links at slots 0, 2 and 5 of which 0 and 2 changed, slot 5 is passed over, high becomes
  // 2, low becomes 0, and one call sends slots 0 to 2, slot 1 going along from the cache.
  Int i = links.count - 1;
  for (; i >= 0; --i)
    if (ValueOf(links.data[i]) != cache[links.data[i].slot]) break;
  // Everything is already in place, so the device is not called at all.
  if (i < 0) return;
  Int high = links.data[i].slot, low = high;
  // The cache is updated before the call because the cache array itself is what the device is
  // handed.
  cache[high] = ValueOf(links.data[i]);
  for (--i; i >= 0; --i) {
    const Link &l = links.data[i];
    V *v = ValueOf(l);
    if (v != cache[l.slot]) {
      cache[l.slot] = v;
      low = l.slot;
    }
  }
  // The invalid marker must not reach the device as a pointer. Storing null keeps the cache in
  // step with what is sent for that slot.
  for (Int s = low; s <= high; ++s)
    if (cache[s] == Invalid<V>()) cache[s] = nullptr;
  Issue(Dev(), stage, low, high - low + 1, cache + low);
}

void SetShader(GPU_STAGE stage, GpuShader *shader) {
  // After a reset the cache holds the invalid marker, so even a null shader passes this test and
  // reaches the device.
  if (Bound.shader[stage] == shader) return;
  Bound.shader[stage] = shader;
  Dev()->setShader(stage, shader);
}

void BindImages(const Shader &s, GPU_STAGE stage) { BindRange(stage, s.imageLinks[stage], Bound.image[stage]); }
void BindBuffers(const Shader &s, GPU_STAGE stage) { BindRange(stage, s.bufferLinks[stage], Bound.buffer[stage]); }

// Fields not given here, such as the comparison and the LOD range, keep the descriptor's defaults.
void Sampler(GpuState *&state, Byte filter, Byte u, Byte v, Byte w) {
  GpuSamplerDesc d;
  d.filter = filter;
  d.addressU = u;
  d.addressV = v;
  d.addressW = w;
  CreateSamplerState(state, d);
}
}  // namespace

// Techniques --------------------------------------------------------------------------------------
void Shader::bindShadersBuffers() {
  if (!Dev()) return;
  // The hull shader alone decides whether the technique tessellates; the domain shader is then
  // bound along with it.
  Bool tess = shaders[Platform::GPU_STAGE_HULL] != nullptr;
  if (tess) {
    D.topology(kPatchList);
    SetShader(Platform::GPU_STAGE_HULL, shaders[Platform::GPU_STAGE_HULL]);
    SetShader(Platform::GPU_STAGE_DOMAIN, shaders[Platform::GPU_STAGE_DOMAIN]);
    BindBuffers(*this, Platform::GPU_STAGE_HULL);
    BindBuffers(*this, Platform::GPU_STAGE_DOMAIN);
  } else {
    D.topology(kTriangleList);
    // A hull or domain shader left from an earlier technique would stay active for this one, so
    // both stages are switched off. The unknown state after a reset is not null and is cleared
    // too.
    if (Bound.shader[Platform::GPU_STAGE_HULL]) SetShader(Platform::GPU_STAGE_HULL, nullptr);
    if (Bound.shader[Platform::GPU_STAGE_DOMAIN]) SetShader(Platform::GPU_STAGE_DOMAIN, nullptr);
  }
  SetShader(Platform::GPU_STAGE_VERTEX, shaders[Platform::GPU_STAGE_VERTEX]);
  SetShader(Platform::GPU_STAGE_PIXEL, shaders[Platform::GPU_STAGE_PIXEL]);
  BindBuffers(*this, Platform::GPU_STAGE_VERTEX);
  BindBuffers(*this, Platform::GPU_STAGE_PIXEL);
}

void Shader::bindImages() {
  if (!Dev()) return;
  // Without a hull shader both tessellation stages are skipped, and their slots and cache entries
  // stay as the last tessellated technique left them.
  if (shaders[Platform::GPU_STAGE_HULL]) {
    BindImages(*this, Platform::GPU_STAGE_HULL);
    BindImages(*this, Platform::GPU_STAGE_DOMAIN);
  }
  BindImages(*this, Platform::GPU_STAGE_VERTEX);
  BindImages(*this, Platform::GPU_STAGE_PIXEL);
}

void Shader::bind() {
  if (!Dev()) return;
  // The same sequence as bindShadersBuffers with the images added; a change to the topology or
  // stage handling belongs in both.
  Bool tess = shaders[Platform::GPU_STAGE_HULL] != nullptr;
  if (tess) {
    D.topology(kPatchList);
    SetShader(Platform::GPU_STAGE_HULL, shaders[Platform::GPU_STAGE_HULL]);
    SetShader(Platform::GPU_STAGE_DOMAIN, shaders[Platform::GPU_STAGE_DOMAIN]);
    BindImages(*this, Platform::GPU_STAGE_HULL);
    BindImages(*this, Platform::GPU_STAGE_DOMAIN);
    BindBuffers(*this, Platform::GPU_STAGE_HULL);
    BindBuffers(*this, Platform::GPU_STAGE_DOMAIN);
  } else {
    D.topology(kTriangleList);
    if (Bound.shader[Platform::GPU_STAGE_HULL]) SetShader(Platform::GPU_STAGE_HULL, nullptr);
    if (Bound.shader[Platform::GPU_STAGE_DOMAIN]) SetShader(Platform::GPU_STAGE_DOMAIN, nullptr);
  }
  SetShader(Platform::GPU_STAGE_VERTEX, shaders[Platform::GPU_STAGE_VERTEX]);
  SetShader(Platform::GPU_STAGE_PIXEL, shaders[Platform::GPU_STAGE_PIXEL]);
  BindImages(*this, Platform::GPU_STAGE_VERTEX);
  BindImages(*this, Platform::GPU_STAGE_PIXEL);
  BindBuffers(*this, Platform::GPU_STAGE_VERTEX);
  BindBuffers(*this, Platform::GPU_STAGE_PIXEL);
}

void Shader::commit() {
  GpuDevice *d = Dev();
  if (!d) return;
  // Images set since the technique began (a material bound after it) reach the device too.
  BindImages(*this, Platform::GPU_STAGE_VERTEX);
  BindImages(*this, Platform::GPU_STAGE_PIXEL);
  // The changed flag belongs to the buffer, not to the technique. A buffer shared by several
  // techniques is therefore uploaded by the first one to commit after a change, and the others
  // skip it.
  for (Int i = uploads.count() - 1; i >= 0; --i) {
    ShaderBuffer *b = uploads[i];
    if (!b->changed) continue;
    // The size is that of the current buffer, so with a small variant selected only the front part
    // of the CPU copy goes up.
    if (b->buffer) d->updateBuffer(b->buffer, 0, b->size, b->data);
    b->changed = false;
  }
}

void Shader::begin() {
  // Binding comes first; the image pass that commit repeats then finds the caches matching and
  // normally sends nothing.
  bind();
  commit();
  // What still draws with a stand-in shows in the log, once per technique.
  if (!placeholderLogged && placeholder()) {
    placeholderLogged = true;
    WriteLogLine(EmptyString + u"Technique \"" + name + u"\" draws with a placeholder shader");
  }
}

// Cache upkeep ------------------------------------------------------------------------------------
void ResetShaderCaches() { Bound.reset(); }

void ShaderImageReleased(GpuView *view) {
  if (!view) return;
  // Left in the cache, the old address could match a new view created at the same place, and that
  // view would never be bound.
  for (auto &stage : Bound.image)
    for (GpuView *&v : stage)
      if (v == view) v = nullptr;
}

void ShaderImageReleasedPS(GpuView *view) {
  if (!view) return;
  for (GpuView *&v : Bound.image[Platform::GPU_STAGE_PIXEL])
    if (v == view) v = nullptr;
}

void ShaderImageUnbind(GpuView *view) {
  if (!view) return;
  GpuDevice *d = Dev();
  for (Int stage = 0; stage < kStages; ++stage)
    for (Int slot = 0; slot < kImageSlots; ++slot) {
      GpuView *&v = Bound.image[stage][slot];
      if (v != view) continue;
      // Cache and device are both set to empty, so the next technique using this view sees a
      // difference and binds it again.
      v = nullptr;
      GpuView *none = nullptr;
      if (d) d->setShaderResources(GPU_STAGE(stage), slot, 1, &none);
    }
}

void BindFixedBuffer(ShaderBuffer &buffer) {
  GpuDevice *d = Dev();
  // A negative slot marks a buffer that is bound only through technique links.
  if (!d || buffer.bindSlot < 0) return;
  for (Int stage = 0; stage < kStages; ++stage) {
    GpuBuffer *&cached = Bound.buffer[stage][buffer.bindSlot];
    if (cached == buffer.buffer) continue;
    cached = buffer.buffer;
    d->setConstantBuffers(GPU_STAGE(stage), buffer.bindSlot, 1, &buffer.buffer);
  }
}

// Sampler states ----------------------------------------------------------------------------------
void CreateSamplerState(GpuState *&state, const GpuSamplerDesc &desc) {
  // The old state goes first, so the function also serves to rebuild a sampler. Without a device
  // the pointer simply stays null.
  ReleaseSamplerState(state);
  if (!Dev()) return;
  state = Dev()->createSamplerState(desc);
  if (!state)
    Exit(EmptyString + u"Can't create Sampler State\nFilter: " + Int(desc.filter) + u"\nAddress: " +
         Int(desc.addressU) + u"," + Int(desc.addressV) + u"," + Int(desc.addressW) + u"\nMipLODBias: " +
         desc.mipLodBias + u"\nAnisotropy: " + Int(desc.maxAnisotropy) + u"\nComparisonFunc: " +
         Int(desc.compare) + u"\nMinMaxLOD: " + desc.minLod + u"," + desc.maxLod);
}

void ReleaseSamplerState(GpuState *&state) {
  if (state && Dev()) state->release();
  // Cleared even when there is no device left to release it on.
  state = nullptr;
}

void SetSampler(GpuState *state, Int slot) {
  if (!Dev()) return;
  for (Int stage = 0; stage < kStages; ++stage) Dev()->setSamplers(GPU_STAGE(stage), slot, 1, &state);
}

void SetSamplerPS(GpuState *state, Int slot) {
  if (Dev()) Dev()->setSamplers(Platform::GPU_STAGE_PIXEL, slot, 1, &state);
}

void CreateSamplerStates() {
  using namespace Platform;
  constexpr Byte point = 0x00, linear = 0x15, shadow = 0x94;
  constexpr Byte W = GPU_ADDRESS_WRAP, C = GPU_ADDRESS_CLAMP;
  Sampler(SamplerPoint, point, C, C, C);
  // The letters after Wrap name the axes that wrap and the others clamp; plain Wrap repeats on all
  // three.
  Sampler(SamplerLinearWrap, linear, W, W, W);
  Sampler(SamplerLinearWrapU, linear, W, C, C);
  Sampler(SamplerLinearWrapV, linear, C, W, C);
  Sampler(SamplerLinearWrapVW, linear, C, W, W);
  Sampler(SamplerLinearClamp, linear, C, C, C);
  GpuSamplerDesc d;
  d.filter = shadow;
  d.addressU = d.addressV = d.addressW = C;
  // The comparison is why this sampler fills its own descriptor instead of going through the
  // helper.
  d.compare = GPU_GREATER_EQUAL;
  CreateSamplerState(SamplerShadow, d);
  UpdateDefaultSampler();
  // A fresh descriptor, or the shadow comparison would carry over into this sampler.
  d = GpuSamplerDesc();
  d.filter = linear;
  d.addressU = d.addressV = d.addressW = C;
  // Read once at this point; UpdateDefaultSampler does not rebuild this sampler.
  d.mipLodBias = -D.mipBias;
  CreateSamplerState(SamplerLinearClampBias, d);
}

void UpdateDefaultSampler() {
  using namespace Platform;
  GpuSamplerDesc d;
  Byte a = D.anisotropy;
  d.filter = a >= 2 ? 0x55 : a == 1 ? (D.mipFilter ? 0x15 : 0x14) : (D.mipFilter ? 0x10 : 0x11);
  d.addressU = d.addressV = d.addressW = GPU_ADDRESS_WRAP;
  // Kept within 1 to 16, the range Direct3D accepts: 0 becomes 1, 4 stays 4 and 32 becomes 16.
  d.maxAnisotropy = a < 1 ? 1 : a > 16 ? 16 : a;
  d.minLod = D.textureMinLod;
  // This replaces the state object, so a slot that was given the former one has to be set again.
  CreateSamplerState(SamplerDefault, d);
}

void ReleaseSamplerStates() {
  for (GpuState **s : {&SamplerPoint, &SamplerLinearWrap, &SamplerLinearWrapU, &SamplerLinearWrapV, &SamplerLinearWrapVW,
                       &SamplerLinearClamp, &SamplerShadow, &SamplerDefault, &SamplerLinearClampBias})
    ReleaseSamplerState(*s);
}
}  // namespace Ko
