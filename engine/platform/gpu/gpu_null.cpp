/*
 * Implements the GPU device interface in plain memory: textures and buffers are byte vectors, and
 * draws are logged instead of rasterized. Most device methods take the Impl mutex, count
 * themselves by name through `record`, then check their arguments, so refused calls are counted
 * too. The set methods store raw pointers in Impl; a draw copies that bound state into a log
 * entry, and the bound, last and drawn getters hand it back. Created objects share one block of
 * live counters with the device, which `stats` reads. The back buffer is an ordinary texture that
 * the swap chain methods own and replace.
 */
#include "engine/platform/gpu/gpu_null.h"

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Ko::Platform {
namespace {
// Live object counts, raised in each object's constructor and lowered in its destructor. The
// device and its objects hold the block through a shared pointer, so an object released after the
// device still has a valid counter to lower. The fields are atomic because destructors do not take
// the device mutex.
struct Counters {
  std::atomic<Long> textures{0}, views{0}, buffers{0}, states{0}, shaders{0}, layouts{0};
};

// Clamps to 0..1 and rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128. The test is written
// as a negation so that NaN, which fails every comparison, also ends as 0 and never reaches the
// cast.
Byte ToByte(Flt v) {
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return Byte(v * 255 + 0.5f);
}
// Linear to sRGB transfer curve, for one color channel. Input is not clamped here; `ToByte` does
// that afterwards. 0.5 becomes about 0.735, which is stored as byte 188.
Flt EncodeSRGB(Flt v) { return v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1 / 2.4f) - 0.055f; }

// A texture whose subresources each own their bytes. They are ordered mip first, then array slice:
// index = mip + slice * mips, which is why `i % mips` recovers the mip.
class NullTexture : public GpuTexture {
 public:
  NullTexture(const GpuTextureDesc &desc, std::shared_ptr<Counters> counters)
      : GpuTexture(desc), counters_(std::move(counters)) {
    ++counters_->textures;
    Int n = desc.subresources();
    subs.resize(n);
    for (Int i = 0; i < n; ++i) {
      Int mip = i % desc.mips;
      Int pitch = GpuRowPitch(desc.format, mipWidth(mip));
      Int rows = GpuRowCount(desc.format, mipHeight(mip));
      subs[i].rowPitch = pitch;
      subs[i].slicePitch = pitch * rows;
      // One allocation holds all depth slices of the mip and all samples, zero filled. Samples
      // follow one another as whole images, not interleaved: with a pitch of 16, 4 rows, depth 1
      // and 4 samples it is 256 bytes, and the first 64 are sample 0.
      subs[i].bytes.assign(size_t(pitch) * rows * mipDepth(mip) * desc.samples, 0);
    }
  }
  ~NullTexture() override { --counters_->textures; }
  // Pitches are in bytes and without padding: a row starts rowPitch after the previous one, a
  // depth slice slicePitch after the previous one. For compressed formats a row is a row of
  // blocks.
  struct Sub {
    std::vector<Byte> bytes;
    Int rowPitch = 0, slicePitch = 0;
  };
  std::vector<Sub> subs;
  std::shared_ptr<Counters> counters_;
};

class NullView : public GpuView {
 public:
  NullView(GPU_VIEW kind, GpuTexture *texture, Int format, Int mip, Int slice, Bool read_only,
           std::shared_ptr<Counters> counters)
      : GpuView(kind, texture, format, mip, slice, read_only), counters_(std::move(counters)) {
    ++counters_->views;
  }
  ~NullView() override { --counters_->views; }
  std::shared_ptr<Counters> counters_;
};

class NullBuffer : public GpuBuffer {
 public:
  NullBuffer(const GpuBufferDesc &desc, std::shared_ptr<Counters> counters)
      : GpuBuffer(desc), bytes(size_t(desc.byteWidth), 0), counters_(std::move(counters)) {
    ++counters_->buffers;
  }
  ~NullBuffer() override { --counters_->buffers; }
  std::vector<Byte> bytes;
  std::shared_ptr<Counters> counters_;
};

// One class serves all four state kinds. The create method that picks the kind also calls the one
// matching setter, so the other three descriptions stay at their defaults.
class NullState : public GpuState {
 public:
  NullState(GPU_STATE_KIND kind, std::shared_ptr<Counters> counters) : GpuState(kind), counters_(std::move(counters)) {
    ++counters_->states;
  }
  ~NullState() override { --counters_->states; }
  void setBlend(const GpuBlendDesc &d) { blend_ = d; }
  void setDepthStencil(const GpuDepthStencilDesc &d) { depthStencil_ = d; }
  void setRasterizer(const GpuRasterizerDesc &d) { rasterizer_ = d; }
  void setSampler(const GpuSamplerDesc &d) { sampler_ = d; }
  std::shared_ptr<Counters> counters_;
};
class NullShader : public GpuShader {
 public:
  // The text is copied by length, so it needs no terminator and the caller may free it afterwards.
  // Inside the initializers `source` means the parameter, and the base class derives its
  // placeholder and clip flags from that same text.
  NullShader(GPU_STAGE stage, const char *source, Int length, std::shared_ptr<Counters> counters)
      : GpuShader(stage, GpuSourceIsPlaceholder(source, length), GpuSourceClips(source, length)),
        source(source, size_t(length)),
        counters_(std::move(counters)) {
    ++counters_->shaders;
  }
  ~NullShader() override { --counters_->shaders; }
  std::string source;
  std::shared_ptr<Counters> counters_;
};
class NullLayout : public GpuInputLayout {
 public:
  NullLayout(const GpuInputElement *elements, Int count, std::shared_ptr<Counters> counters)
      : GpuInputLayout(elements, count), counters_(std::move(counters)) {
    ++counters_->layouts;
  }
  ~NullLayout() override { --counters_->layouts; }
  std::shared_ptr<Counters> counters_;
};
}  // namespace

// Everything the device remembers between calls. Bound objects are held as plain pointers without
// taking a reference; the back buffer is the one object owned here.
struct GpuNullDevice::Impl {
  // Recursive because swap chain methods nest: `resizeSwapChain` calls `createSwapChain`, which
  // calls `releaseSwapChain`, and each locks again on the same thread. A plain mutex would
  // deadlock there.
  mutable std::recursive_mutex mutex;
  std::shared_ptr<Counters> counters = std::make_shared<Counters>();
  std::map<std::string, Long> calls;
  std::vector<Int> instanceCounts;
  std::vector<GpuNullDevice::Draw> drawLog;
  // Snapshots the state bound right now into `last` and appends it to the log. The draw methods
  // call it with the lock held and before they look at the shaders, so a draw with no shader bound
  // is logged as well.
  void logDraw(Bool indexed, Int count, Int start, Int baseVertex, Int instances) {
    last = GpuNullDevice::Draw();
    last.indexed = indexed;
    last.count = count;
    last.start = start;
    last.baseVertex = baseVertex;
    last.blend = blend;
    last.pixelShader = shaders[GPU_STAGE_PIXEL];
    last.instances = instances;
    // Only the first color target is kept; a draw with no color targets, such as a depth-only
    // pass, records null.
    last.target = targetCount > 0 ? targets[0] : nullptr;
    last.viewport = viewport;
    last.scissor = scissor;
    // The log keeps pixel sampler slots 0 to 2 only; higher slots can be seen through
    // `boundSampler` alone.
    for (Int i = 0; i < 3; ++i) last.samplers[i] = samplers[GPU_STAGE_PIXEL][i];
    drawLog.push_back(last);
  }
  Long total = 0;
  NullTexture *backBuffer = nullptr;
  GpuState *blend = nullptr, *depthStencil = nullptr, *rasterizer = nullptr;
  UInt stencilRef = 0;
  GpuRect scissor;
  GpuViewport viewport;
  UInt topology = 0;
  Bool clipPlane = false;
  GpuState *samplers[GPU_STAGE_NUM][16] = {};
  GpuShader *shaders[GPU_STAGE_NUM] = {};
  GpuBuffer *buffers[GPU_STAGE_NUM][16] = {};
  GpuView *views[GPU_STAGE_NUM][20] = {};
  // Arguments of the latest multi-slot bind, keyed by method name. They are stored as passed,
  // before slots out of range are skipped.
  std::map<std::string, Range> ranges;
  // Counts draws that had both a vertex and a pixel shader, and those among them where either one
  // was a placeholder. Unlike the draw log, `resetCalls` leaves both alone.
  Long draws = 0, placeholderDraws = 0;
  GpuInputLayout *layout = nullptr;
  VertexBinding vertices;
  GpuBuffer *indices = nullptr;
  Int indexFormat = 0;
  Draw last;
  // Mode of the latest `mapBuffer` that succeeded; refused maps do not change it.
  GPU_MAP mapMode = GPU_MAP(0);
  // Width and height pairs laid flat, so six numbers are three modes.
  std::vector<Int> modes{1920, 1080, 1280, 720, 640, 360};
  Bool failPresents = false;
  GpuView *targets[8] = {};
  Int targetCount = 0;
  GpuView *depth = nullptr;
  // Empty means no ramp is set; otherwise 3 * 256 entries.
  std::vector<UShort> ramp;
  Long gammaRamps = 0;

  // The caller must hold the lock. `total` always equals the sum of the per-name counts, because
  // both are raised here and cleared together in `resetCalls`.
  void record(const char *name) {
    ++calls[name];
    ++total;
  }
};

GpuNullDevice::GpuNullDevice() : impl_(new Impl) {
  caps_.featureLevel = 0xa100;
  caps_.software = false;
  caps_.maxTextureSize = 8192;
  caps_.maxSamples = 8;
  caps_.maxColorTargets = 8;
  caps_.maxAnisotropy = 16;
  caps_.compressedS3TC = true;
  caps_.bptc = true;
  // Starts from the support table with both compressed families enabled. Tests of missing formats
  // change single entries later through `setFormatSupport`.
  for (Int f = 0; f < GpuFormatCount; ++f) caps_.support[f] = GpuFormatSupport(f, true, true);
}

// The swap chain goes first, since releasing it locks the mutex inside `impl_`. Objects the caller
// still holds keep the counters alive by their own shared pointer.
GpuNullDevice::~GpuNullDevice() {
  releaseSwapChain();
  delete impl_;
}

Long GpuNullDevice::calls() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->total;
}
Long GpuNullDevice::calls(const char *name) const {
  std::lock_guard lock(impl_->mutex);
  // Looks up with find, since indexing would insert an entry for each name asked about.
  auto it = impl_->calls.find(name);
  return it == impl_->calls.end() ? 0 : it->second;
}
// Clears the call counts and the draw log only. Bindings, `lastDraw`, `lastRange`, the last map
// mode and the draw and gamma totals in `stats` survive, so a test can reset and still see what is
// bound.
void GpuNullDevice::resetCalls() {
  std::lock_guard lock(impl_->mutex);
  impl_->calls.clear();
  impl_->instanceCounts.clear();
  impl_->drawLog.clear();
  impl_->total = 0;
}
GpuState *GpuNullDevice::boundBlend() const { return impl_->blend; }
GpuState *GpuNullDevice::boundDepthStencil() const { return impl_->depthStencil; }
GpuState *GpuNullDevice::boundRasterizer() const { return impl_->rasterizer; }
UInt GpuNullDevice::boundStencilRef() const { return impl_->stencilRef; }
GpuRect GpuNullDevice::boundScissor() const { return impl_->scissor; }
GpuViewport GpuNullDevice::boundViewport() const { return impl_->viewport; }
UInt GpuNullDevice::boundTopology() const { return impl_->topology; }
GpuState *GpuNullDevice::boundSampler(GPU_STAGE stage, Int slot) const {
  return stage < GPU_STAGE_NUM && slot >= 0 && slot < 16 ? impl_->samplers[stage][slot] : nullptr;
}
GpuShader *GpuNullDevice::boundShader(GPU_STAGE stage) const {
  return stage < GPU_STAGE_NUM ? impl_->shaders[stage] : nullptr;
}
GpuBuffer *GpuNullDevice::boundConstantBuffer(GPU_STAGE stage, Int slot) const {
  return stage < GPU_STAGE_NUM && slot >= 0 && slot < 16 ? impl_->buffers[stage][slot] : nullptr;
}
GpuView *GpuNullDevice::boundShaderResource(GPU_STAGE stage, Int slot) const {
  return stage < GPU_STAGE_NUM && slot >= 0 && slot < 20 ? impl_->views[stage][slot] : nullptr;
}
GpuInputLayout *GpuNullDevice::boundInputLayout() const { return impl_->layout; }
GpuNullDevice::VertexBinding GpuNullDevice::boundVertexBuffer() const { return impl_->vertices; }
GpuBuffer *GpuNullDevice::boundIndexBuffer() const { return impl_->indices; }
Int GpuNullDevice::boundIndexFormat() const { return impl_->indexFormat; }
std::vector<GpuNullDevice::Draw> GpuNullDevice::draws() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->drawLog;
}
GpuNullDevice::Draw GpuNullDevice::lastDraw() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->last;
}
GPU_MAP GpuNullDevice::lastMapMode() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->mapMode;
}
// Has entries for setSamplers, setConstantBuffers and setShaderResources once each has been
// called; for another name the result is a default Range.
GpuNullDevice::Range GpuNullDevice::lastRange(const char *name) const {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->ranges.find(name);
  return it == impl_->ranges.end() ? Range() : it->second;
}
// The cast relies on the shader having been made by this device class. The returned text belongs
// to the shader and dies with it.
const char *GpuNullDevice::shaderSource(const GpuShader *shader) {
  return shader ? static_cast<const NullShader *>(shader)->source.c_str() : nullptr;
}

Byte GpuNullDevice::formatSupport(Int format) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("formatSupport");
  return format >= 0 && format < GpuFormatCount ? caps_.support[format] : Byte(0);
}

// A description the caps do not allow gives null. `init`, when given, must have one entry per
// subresource; an entry without data leaves that subresource zeroed.
GpuTexture *GpuNullDevice::createTexture(const GpuTextureDesc &desc, const GpuSubresourceData *init) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("createTexture");
  if (!GpuDescriptionValid(desc, caps_)) return nullptr;
  auto *t = new NullTexture(desc, impl_->counters);
  if (init)
    for (Int i = 0, n = desc.subresources(); i < n; ++i)
      if (init[i].data) {
        auto &s = t->subs[i];
        // The source uses the caller's pitches and the destination its own, so padded source rows
        // are fine. Each source row must supply a full destination rowPitch of bytes.
        Int rows = GpuRowCount(desc.format, t->mipHeight(i % desc.mips)), slices = t->mipDepth(i % desc.mips);
        for (Int z = 0; z < slices; ++z)
          for (Int y = 0; y < rows; ++y)
            std::memcpy(&s.bytes[size_t(z) * s.slicePitch + size_t(y) * s.rowPitch],
                        static_cast<const Byte *>(init[i].data) + size_t(z) * init[i].slicePitch +
                            size_t(y) * init[i].rowPitch,
                        size_t(s.rowPitch));
      }
  return t;
}

// Writes a box, or the whole mip when `box` is null. Right, bottom and back are exclusive. A box
// that is empty or reaches outside the mip is dropped whole, not clipped.
void GpuNullDevice::updateTexture(GpuTexture *texture, Int sub, const GpuBox *box, const void *data, Int rowPitch,
                                  Int slicePitch) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("updateTexture");
  auto *t = static_cast<NullTexture *>(texture);
  if (!t || !data || sub < 0 || sub >= Int(t->subs.size())) return;
  Int mip = sub % t->desc().mips, fmt = t->desc().format;
  GpuBox whole{0, 0, 0, t->mipWidth(mip), t->mipHeight(mip), t->mipDepth(mip)};
  GpuBox b = box ? *box : whole;
  if (b.left < 0 || b.top < 0 || b.front < 0 || b.right > whole.right || b.bottom > whole.bottom ||
      b.back > whole.back || b.right <= b.left || b.bottom <= b.top || b.back <= b.front)
    return;
  auto &s = t->subs[sub];
  // x0 is a byte offset, found as the pitch of a row that is `left` texels wide.
  Int x0 = GpuRowPitch(fmt, b.left), bytes = GpuRowPitch(fmt, b.right) - x0;
  // Compressed formats are addressed in 4x4 blocks, and the pitch of a one-texel row is the size
  // of one block. With 16-byte blocks, left = 8 starts at 2 * 16 = 32. The division rounds down,
  // so left and top must be multiples of 4 to address the intended texels.
  if (GpuFormatCompressed(fmt)) x0 = b.left / 4 * GpuRowPitch(fmt, 1), bytes = GpuRowPitch(fmt, b.right - b.left);
  Int y0 = GpuFormatCompressed(fmt) ? b.top / 4 : b.top, rows = GpuRowCount(fmt, b.bottom - b.top);
  // `data` begins at the box corner, so the source is indexed from zero while the destination is
  // offset by front, y0 and x0.
  for (Int z = b.front; z < b.back; ++z)
    for (Int y = 0; y < rows; ++y)
      std::memcpy(&s.bytes[size_t(z) * s.slicePitch + size_t(y0 + y) * s.rowPitch + x0],
                  static_cast<const Byte *>(data) + size_t(z - b.front) * slicePitch + size_t(y) * rowPitch,
                  size_t(bytes));
}

// Copies every depth slice of the subresource into the caller's layout. `dest` needs room for its
// own pitches, and rowPitch must be at least the stored one or rows overwrite each other. On false
// `dest` is untouched.
Bool GpuNullDevice::readTexture(GpuTexture *texture, Int sub, void *dest, Int rowPitch, Int slicePitch) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("readTexture");
  auto *t = static_cast<NullTexture *>(texture);
  if (!t || !dest || sub < 0 || sub >= Int(t->subs.size())) return false;
  auto &s = t->subs[sub];
  Int mip = sub % t->desc().mips;
  Int rows = GpuRowCount(t->desc().format, t->mipHeight(mip));
  for (Int z = 0; z < t->mipDepth(mip); ++z)
    for (Int y = 0; y < rows; ++y)
      std::memcpy(static_cast<Byte *>(dest) + size_t(z) * slicePitch + size_t(y) * rowPitch,
                  &s.bytes[size_t(z) * s.slicePitch + size_t(y) * s.rowPitch], size_t(s.rowPitch));
  return true;
}

void GpuNullDevice::copySubresource(GpuTexture *dst, Int dsub, GpuTexture *src, Int ssub) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("copySubresource");
  auto *d = static_cast<NullTexture *>(dst);
  auto *s = static_cast<NullTexture *>(src);
  if (!d || !s || dsub < 0 || ssub < 0 || dsub >= Int(d->subs.size()) || ssub >= Int(s->subs.size())) return;
  // Only the byte sizes are compared, not formats or dimensions. Subresources of different size
  // leave the destination as it was.
  if (d->subs[dsub].bytes.size() == s->subs[ssub].bytes.size()) d->subs[dsub].bytes = s->subs[ssub].bytes;
}

void GpuNullDevice::resolveSubresource(GpuTexture *dst, Int dsub, GpuTexture *src, Int ssub, Int) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("resolveSubresource");
  auto *d = static_cast<NullTexture *>(dst);
  auto *s = static_cast<NullTexture *>(src);
  if (!d || !s || dsub < 0 || ssub < 0 || dsub >= Int(d->subs.size()) || ssub >= Int(s->subs.size())) return;
  // Sample 0 stands for the pixel.
  auto &from = s->subs[ssub].bytes;
  auto &to = d->subs[dsub].bytes;
  // Samples are stored as consecutive images, so the shorter length takes just the first one: a
  // 64-byte destination reads the first 64 of a 256-byte, 4-sample source. No averaging takes
  // place.
  std::memcpy(to.data(), from.data(), std::min(to.size(), from.size()));
}

// Hands out the texture's own storage, not a copy, for staging textures only. Writes through the
// pointer therefore land at once and `unmap` has nothing to transfer. The pointer is good only
// while the texture lives.
Bool GpuNullDevice::map(GpuTexture *staging, Int sub, GPU_MAP, GpuMapped &out) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("map");
  auto *t = static_cast<NullTexture *>(staging);
  if (!t || t->desc().usage != GPU_USAGE_STAGING || sub < 0 || sub >= Int(t->subs.size())) return false;
  out.data = t->subs[sub].bytes.data();
  out.rowPitch = t->subs[sub].rowPitch;
  out.slicePitch = t->subs[sub].slicePitch;
  return true;
}

void GpuNullDevice::unmap(GpuTexture *, Int) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("unmap");
}

// Format 0 means the texture's own format, as in the other view methods. Staging textures cannot
// be viewed.
GpuView *GpuNullDevice::createShaderView(GpuTexture *texture, Int format) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("createShaderView");
  if (!texture || texture->desc().usage == GPU_USAGE_STAGING) return nullptr;
  return new NullView(GPU_VIEW_SHADER, texture, format ? format : texture->desc().format, 0, 0, false,
                      impl_->counters);
}
// The mip and slice are stored as given; `clearRenderTarget` checks them against the texture when
// it uses the view.
GpuView *GpuNullDevice::createRenderTargetView(GpuTexture *texture, Int format, Int mip, Int slice) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("createRenderTargetView");
  if (!texture || !(texture->desc().bind & GPU_BIND_RENDER_TARGET)) return nullptr;
  return new NullView(GPU_VIEW_RENDER_TARGET, texture, format ? format : texture->desc().format, mip, slice, false,
                      impl_->counters);
}
GpuView *GpuNullDevice::createDepthView(GpuTexture *texture, Int format, Bool read_only) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("createDepthView");
  if (!texture || !(texture->desc().bind & GPU_BIND_DEPTH_STENCIL)) return nullptr;
  return new NullView(GPU_VIEW_DEPTH, texture, format ? format : texture->desc().format, 0, 0, read_only,
                      impl_->counters);
}

// Contents are zero unless `init` is given, which must then hold byteWidth bytes.
GpuBuffer *GpuNullDevice::createBuffer(const GpuBufferDesc &desc, const void *init) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("createBuffer");
  if (desc.byteWidth <= 0) return nullptr;
  auto *b = new NullBuffer(desc, impl_->counters);
  if (init) std::memcpy(b->bytes.data(), init, size_t(desc.byteWidth));
  return b;
}
void GpuNullDevice::updateBuffer(GpuBuffer *buffer, Int offset, Int size, const void *data) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("updateBuffer");
  auto *b = static_cast<NullBuffer *>(buffer);
  // The sum is widened to Long first, because an offset near the Int maximum plus a size would
  // overflow Int and defeat the check. A size of 0 passes and copies nothing.
  if (!b || !data || offset < 0 || size < 0 || Long(offset) + size > Long(b->bytes.size())) return;
  std::memcpy(b->bytes.data() + offset, data, size_t(size));
}
Bool GpuNullDevice::readBuffer(GpuBuffer *buffer, Int offset, Int size, void *dest) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("readBuffer");
  auto *b = static_cast<NullBuffer *>(buffer);
  if (!b || !dest || offset < 0 || size < 0 || Long(offset) + size > Long(b->bytes.size())) return false;
  std::memcpy(dest, b->bytes.data() + offset, size_t(size));
  return true;
}

GpuState *GpuNullDevice::createBlendState(const GpuBlendDesc &desc) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("createBlendState");
  auto *s = new NullState(GPU_STATE_BLEND, impl_->counters);
  s->setBlend(desc);
  return s;
}
GpuState *GpuNullDevice::createDepthStencilState(const GpuDepthStencilDesc &desc) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("createDepthStencilState");
  auto *s = new NullState(GPU_STATE_DEPTH_STENCIL, impl_->counters);
  s->setDepthStencil(desc);
  return s;
}
GpuState *GpuNullDevice::createRasterizerState(const GpuRasterizerDesc &desc) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("createRasterizerState");
  auto *s = new NullState(GPU_STATE_RASTERIZER, impl_->counters);
  s->setRasterizer(desc);
  return s;
}
GpuState *GpuNullDevice::createSamplerState(const GpuSamplerDesc &desc) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("createSamplerState");
  auto *s = new NullState(GPU_STATE_SAMPLER, impl_->counters);
  s->setSampler(desc);
  return s;
}

void GpuNullDevice::setRenderTargets(Int count, GpuView *const *targets, GpuView *depth) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("setRenderTargets");
  if (count < 0) count = 0;
  if (count > 8) count = 8;
  // All eight slots are rewritten on each call, so targets from an earlier, larger set cannot
  // linger. A null array with a count of 3 gives three null slots and a target count of 3.
  for (Int i = 0; i < 8; ++i) impl_->targets[i] = i < count && targets ? targets[i] : nullptr;
  impl_->targetCount = count;
  impl_->depth = depth;
}
Int GpuNullDevice::boundTargetCount() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->targetCount;
}
GpuView *GpuNullDevice::boundTarget(Int i) const {
  std::lock_guard lock(impl_->mutex);
  return i >= 0 && i < 8 ? impl_->targets[i] : nullptr;
}
GpuView *GpuNullDevice::boundDepth() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->depth;
}

// Fills the whole subresource with one encoded pixel, including every depth slice and sample, so a
// later resolve of sample 0 yields the clear color.
void GpuNullDevice::clearRenderTarget(GpuView *target, const Flt c[4]) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("clearRenderTarget");
  if (!target || target->kind() != GPU_VIEW_RENDER_TARGET) return;
  auto *t = static_cast<NullTexture *>(target->texture());
  // With 4 mips, mip 1 of slice 2 is subresource 1 + 2 * 4 = 9.
  Int sub = target->mip() + target->slice() * t->desc().mips;
  if (sub >= Int(t->subs.size())) return;
  Int f = target->format();
  Bool srgb = f == 29 || f == 91;
  Byte px[16];
  Int size = 0;
  if (f == 28 || f == 29 || f == 87 || f == 91) {
    Flt v[4] = {c[0], c[1], c[2], c[3]};
    // Alpha stays linear; only the three color channels are encoded.
    if (srgb)
      for (Int i = 0; i < 3; ++i) v[i] = EncodeSRGB(v[i]);
    // These two formats store blue first. Clearing with (1, 0.5, 0, 1) writes 0, 128, 255, 255 for
    // format 87, and 255, 188, 0, 255 for format 29.
    Bool bgra = f == 87 || f == 91;
    px[0] = ToByte(bgra ? v[2] : v[0]);
    px[1] = ToByte(v[1]);
    px[2] = ToByte(bgra ? v[0] : v[2]);
    px[3] = ToByte(v[3]);
    size = 4;
  } else if (f == 2) {
    std::memcpy(px, c, 16);
    size = 16;
  } else if (f == 41) {
    // A single-channel float format, so only the first component is stored.
    std::memcpy(px, c, 4);
    size = 4;
  }
  // Formats without an encoding above keep their old bytes, though the call has been counted.
  if (!size) return;
  auto &bytes = t->subs[sub].bytes;
  for (size_t i = 0; i + size_t(size) <= bytes.size(); i += size_t(size)) std::memcpy(&bytes[i], px, size_t(size));
}

// Counted only: depth textures keep their bytes, so reading one back does not show the clear
// value.
void GpuNullDevice::clearDepthStencil(GpuView *, UInt, Flt, Byte) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("clearDepthStencil");
}
// The blend factor and sample mask are not remembered, only the state object.
void GpuNullDevice::setBlendState(GpuState *state, const Flt *, UInt) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("setBlendState");
  impl_->blend = state;
}
void GpuNullDevice::setDepthStencilState(GpuState *state, UInt ref) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("setDepthStencilState");
  impl_->depthStencil = state;
  impl_->stencilRef = ref;
}
void GpuNullDevice::setRasterizerState(GpuState *state) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("setRasterizerState");
  impl_->rasterizer = state;
}
void GpuNullDevice::setViewport(const GpuViewport &viewport) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("setViewport");
  impl_->viewport = viewport;
}
void GpuNullDevice::setScissor(const GpuRect &rect) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("setScissor");
  impl_->scissor = rect;
}
GpuInputLayout *GpuNullDevice::createInputLayout(const GpuInputElement *elements, Int count) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("createInputLayout");
  if (!GpuInputLayoutValid(elements, count)) return nullptr;
  return new NullLayout(elements, count, impl_->counters);
}
void GpuNullDevice::setInputLayout(GpuInputLayout *layout) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("setInputLayout");
  impl_->layout = layout;
}
void GpuNullDevice::setVertexBuffer(Int slot, GpuBuffer *buffer, Int stride, Int offset) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("setVertexBuffer");
  // Other slots are counted as calls but not remembered, so `boundVertexBuffer` describes slot 0.
  if (slot == 0) impl_->vertices = VertexBinding{buffer, stride, offset};
}
void GpuNullDevice::setIndexBuffer(GpuBuffer *buffer, Int format, Int) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("setIndexBuffer");
  impl_->indices = buffer;
  impl_->indexFormat = format;
}
// Accepts dynamic buffers and the two write modes only. Both modes return the same storage, so a
// discard still shows the old bytes and writes are visible before `unmapBuffer`.
Bool GpuNullDevice::mapBuffer(GpuBuffer *buffer, GPU_MAP mode, GpuMapped &out) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("mapBuffer");
  auto *b = static_cast<NullBuffer *>(buffer);
  if (!b || b->desc().usage != GPU_USAGE_DYNAMIC || (mode != GPU_MAP_WRITE_DISCARD && mode != GPU_MAP_WRITE_NO_OVERWRITE))
    return false;
  impl_->mapMode = mode;
  out.data = b->bytes.data();
  out.rowPitch = out.slicePitch = b->desc().byteWidth;
  return true;
}
void GpuNullDevice::unmapBuffer(GpuBuffer *, Int, Int) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("unmapBuffer");
}
void GpuNullDevice::setTopology(UInt topology) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("setTopology");
  impl_->topology = topology;
}
void GpuNullDevice::setClipPlane(Bool on) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("setClipPlane");
  impl_->clipPlane = on;
}
Bool GpuNullDevice::boundClipPlane() const { return impl_->clipPlane; }

void GpuNullDevice::setSamplers(GPU_STAGE stage, Int slot, Int count, GpuState *const *samplers) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("setSamplers");
  // The range is kept as passed, while the loop stores only slots 0 to 15: slot 14 with count 4
  // records a count of 4 but binds just slots 14 and 15. The array must have `count` entries; a
  // null entry unbinds its slot.
  impl_->ranges["setSamplers"] = Range{stage, slot, count};
  for (Int i = 0; i < count; ++i)
    if (stage < GPU_STAGE_NUM && slot + i >= 0 && slot + i < 16) impl_->samplers[stage][slot + i] = samplers[i];
}

GpuShader *GpuNullDevice::createShader(GPU_STAGE stage, const char *source, Int length, const char *) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("createShader");
  // Only vertex and pixel shaders with a non-empty source are made. The source is not compiled, so
  // a syntax error goes unnoticed here.
  if ((stage != GPU_STAGE_VERTEX && stage != GPU_STAGE_PIXEL) || !source || length <= 0) return nullptr;
  return new NullShader(stage, source, length, impl_->counters);
}
void GpuNullDevice::setShader(GPU_STAGE stage, GpuShader *shader) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("setShader");
  if (stage < GPU_STAGE_NUM) impl_->shaders[stage] = shader;
}
void GpuNullDevice::setConstantBuffers(GPU_STAGE stage, Int slot, Int count, GpuBuffer *const *buffers) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("setConstantBuffers");
  impl_->ranges["setConstantBuffers"] = Range{stage, slot, count};
  for (Int i = 0; i < count; ++i)
    if (stage < GPU_STAGE_NUM && slot + i >= 0 && slot + i < 16) impl_->buffers[stage][slot + i] = buffers[i];
}
void GpuNullDevice::setShaderResources(GPU_STAGE stage, Int slot, Int count, GpuView *const *views) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("setShaderResources");
  impl_->ranges["setShaderResources"] = Range{stage, slot, count};
  // Same rule as for samplers, but with 20 view slots per stage instead of 16.
  for (Int i = 0; i < count; ++i)
    if (stage < GPU_STAGE_NUM && slot + i >= 0 && slot + i < 20) impl_->views[stage][slot + i] = views[i];
}
void GpuNullDevice::drawIndexed(Int count, Int startIndex, Int baseVertex) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("drawIndexed");
  impl_->logDraw(true, count, startIndex, baseVertex, 1);
  // Pushed once per draw next to the log entry, so `drawnInstances` and `draws` line up index by
  // index.
  impl_->instanceCounts.push_back(1);
  GpuShader *vs = impl_->shaders[GPU_STAGE_VERTEX], *ps = impl_->shaders[GPU_STAGE_PIXEL];
  // Without both shaders the draw stays in the log but does not count toward the `stats` totals.
  if (!vs || !ps) return;
  ++impl_->draws;
  if (vs->placeholder() || ps->placeholder()) ++impl_->placeholderDraws;
}
void GpuNullDevice::drawIndexedInstanced(Int count, Int instances, Int startIndex, Int baseVertex) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("drawIndexedInstanced");
  impl_->logDraw(true, count, startIndex, baseVertex, instances);
  impl_->instanceCounts.push_back(instances);
  GpuShader *vs = impl_->shaders[GPU_STAGE_VERTEX], *ps = impl_->shaders[GPU_STAGE_PIXEL];
  if (!vs || !ps) return;
  ++impl_->draws;
  if (vs->placeholder() || ps->placeholder()) ++impl_->placeholderDraws;
}
// One scissor per logged draw, in draw order since the last `resetCalls`, as it was when the draw
// was made.
std::vector<GpuRect> GpuNullDevice::drawnScissors() const {
  std::lock_guard lock(impl_->mutex);
  std::vector<GpuRect> out;
  for (const Draw &d : impl_->drawLog) out.push_back(d.scissor);
  return out;
}
std::vector<Int> GpuNullDevice::drawnInstances() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->instanceCounts;
}
void GpuNullDevice::draw(Int count, Int start) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("draw");
  impl_->logDraw(false, count, start, 0, 1);
  GpuShader *vs = impl_->shaders[GPU_STAGE_VERTEX], *ps = impl_->shaders[GPU_STAGE_PIXEL];
  if (!vs || !ps) return;
  ++impl_->draws;
  if (vs->placeholder() || ps->placeholder()) ++impl_->placeholderDraws;
}
// Labels are dropped, and these two calls are not counted either.
void GpuNullDevice::setLabel(GpuBuffer *, const char *) {}
void GpuNullDevice::setLabel(GpuTexture *, const char *) {}

// Replaces any earlier back buffer, so pointers from `backBuffer` must be fetched again. Sizes
// below 1 become 1, and each format other than 28 becomes 29. The texture is built directly, so no
// createTexture call is recorded, but it does count as a live texture.
Bool GpuNullDevice::createSwapChain(NativeWindow *, Int width, Int height, Int format) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("createSwapChain");
  releaseSwapChain();
  GpuTextureDesc d;
  d.width = width < 1 ? 1 : width;
  d.height = height < 1 ? 1 : height;
  d.format = format == 28 ? 28 : 29;
  d.bind = GPU_BIND_RENDER_TARGET | GPU_BIND_SHADER_RESOURCE;
  impl_->backBuffer = new NullTexture(d, impl_->counters);
  return true;
}
Bool GpuNullDevice::resizeSwapChain(Int width, Int height) {
  std::lock_guard lock(impl_->mutex);
  if (!impl_->backBuffer) return false;
  // Read before `createSwapChain` releases the texture that holds it. A successful resize records
  // two calls, resizeSwapChain and createSwapChain; one without a swap chain records none.
  Int format = impl_->backBuffer->desc().format;
  impl_->record("resizeSwapChain");
  return createSwapChain(nullptr, width, height, format);
}
// Not recorded, and does nothing when no back buffer exists, so it can be called repeatedly and
// from the destructor.
void GpuNullDevice::releaseSwapChain() {
  std::lock_guard lock(impl_->mutex);
  if (impl_->backBuffer) {
    impl_->backBuffer->release();
    impl_->backBuffer = nullptr;
  }
}
GpuTexture *GpuNullDevice::backBuffer() { return impl_->backBuffer; }
Bool GpuNullDevice::present(Int) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("present");
  // False without a swap chain or while `failPresents` is on, which lets a test drive the caller's
  // failure path.
  return impl_->backBuffer != nullptr && !impl_->failPresents;
}
// `sizes` holds `count` width and height pairs, twice `count` numbers, and replaces the whole
// list.
void GpuNullDevice::setModes(const Int *sizes, Int count) {
  std::lock_guard lock(impl_->mutex);
  impl_->modes.assign(sizes, sizes + count * 2);
}
// Null removes the ramp; otherwise 768 values are copied. Both cases raise the `gammaRamps` total.
void GpuNullDevice::setGammaRamp(const UShort *ramp) {
  std::lock_guard lock(impl_->mutex);
  impl_->record("setGammaRamp");
  ++impl_->gammaRamps;
  if (ramp) impl_->ramp.assign(ramp, ramp + 3 * 256);
  else impl_->ramp.clear();
}
// Points into the stored ramp, so it is valid only until the next `setGammaRamp`. Null when none
// is set.
const UShort *GpuNullDevice::gammaRamp() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->ramp.empty() ? nullptr : impl_->ramp.data();
}
// Negative bits restore the computed default. The change shows in `formatSupport` and in the caps
// that `createTexture` validates against; existing textures are unaffected.
void GpuNullDevice::setFormatSupport(Int format, Int bits) {
  std::lock_guard lock(impl_->mutex);
  if (format < 0 || format >= GpuFormatCount) return;
  caps_.support[format] = bits < 0 ? GpuFormatSupport(format, caps_.compressedS3TC, caps_.bptc) : Byte(bits);
}
void GpuNullDevice::failPresents(Bool fail) {
  std::lock_guard lock(impl_->mutex);
  impl_->failPresents = fail;
}
// Only output 0 has modes. With null `sizes` it returns the full count; otherwise it writes at
// most maxModes pairs and returns how many. Three modes with maxModes 2 write four numbers and
// return 2.
Int GpuNullDevice::outputModes(Int output, Int *sizes, Int maxModes) {
  std::lock_guard lock(impl_->mutex);
  Int n = output == 0 ? Int(impl_->modes.size() / 2) : 0;
  if (sizes)
    for (Int i = 0; i < n && i < maxModes; ++i) sizes[i * 2] = impl_->modes[i * 2], sizes[i * 2 + 1] = impl_->modes[i * 2 + 1];
  return sizes && n > maxModes ? maxModes : n;
}
void GpuNullDevice::flush() {
  std::lock_guard lock(impl_->mutex);
  impl_->record("flush");
}

void GpuNullDevice::submit() {
  std::lock_guard lock(impl_->mutex);
  impl_->record("submit");
}

// Object counts are what is alive now. `calls` restarts at `resetCalls`, while the draw and gamma
// totals run for the life of the device. Asking for stats is not itself counted.
GpuStats GpuNullDevice::stats() const {
  std::lock_guard lock(impl_->mutex);
  GpuStats s;
  s.textures = impl_->counters->textures;
  s.views = impl_->counters->views;
  s.buffers = impl_->counters->buffers;
  s.states = impl_->counters->states;
  s.shaders = impl_->counters->shaders;
  s.layouts = impl_->counters->layouts;
  s.calls = impl_->total;
  s.draws = impl_->draws;
  s.placeholderDraws = impl_->placeholderDraws;
  s.gammaRamps = impl_->gammaRamps;
  return s;
}
}  // namespace Ko::Platform
