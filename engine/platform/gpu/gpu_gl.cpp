/*
 * Runs the graphics device on OpenGL. Work for the driver goes through `run`: at once on the
 * thread that made the device, else queued and run in order at a later call of that thread, with
 * `runSync` waiting for a result. Objects are handed out before their GL names exist, and their
 * destruction takes the same queue, so it comes after earlier uses. The state setters act on the
 * device thread alone; shaders, samplers and vertex input are kept in the device until
 * `prepareDraw`. Drawing lands in a back-buffer texture that `present` copies to the window.
 */
#include "engine/platform/gpu/gpu_gl.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/memory.h"
#include "engine/core/sync.h"
#include "engine/platform/os/system_linux.h"

namespace Ko::Platform {
namespace {
// Counts the GL names held for all devices of the process: making a name adds one and deleting it
// takes one off. New code that makes a name has to keep this pairing, or the total no longer
// returns to its start when a device goes.
std::atomic<Long> LiveNames{0};
std::atomic<Long> ErrorCount{0};
void (*ErrorHandler)(const char *message) = nullptr;
// Read while a device is being created; changing it later has no effect on one that exists.
Bool ClipControlWanted = true;

// A driver call that may compile (shaders, links, the variants a draw or blit needs): what the
// driver allocates meanwhile is its own, often kept for the whole process.
template <typename F> void DriverCall(F &&call) {
  ForeignHeapScope driver;
  call();
}

// GL errors reach the handler (tests fail on them) or the log; none passes unseen.
void ReportError(const char *message) {
  // The count goes up before the handler is looked at, so `GpuGLErrors` includes errors given to
  // the handler as well as those written to the log.
  ++ErrorCount;
  if (ErrorHandler) {
    ErrorHandler(message);
    return;
  }
  std::string line = std::string("OpenGL error: ") + message;
  GpuLog(line.c_str());
}

void GLAPIENTRY DebugMessage(GLenum, GLenum type, GLuint, GLenum, GLsizei, const GLchar *message, const void *) {
  if (type == GL_DEBUG_TYPE_ERROR || type == GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR) ReportError(message);
}

GLuint GenTexture() {
  GLuint n = 0;
  glGenTextures(1, &n);
  ++LiveNames;
  return n;
}
// Takes the name by reference and zeroes it, so a second call does nothing and the count falls
// once. `ProbeSupport` relies on the zero: its `storage` returns the name after this call to say
// that the driver refused the format.
void DeleteTexture(GLuint &n) {
  if (n) {
    glDeleteTextures(1, &n);
    --LiveNames;
    n = 0;
  }
}
GLuint GenFramebuffer() {
  GLuint n = 0;
  glGenFramebuffers(1, &n);
  ++LiveNames;
  return n;
}
void DeleteFramebuffer(GLuint &n) {
  if (n) {
    glDeleteFramebuffers(1, &n);
    --LiveNames;
    n = 0;
  }
}

// How a DXGI format lives in GL: its storage, and the client format of uploads and read-backs.
struct GlFormat {
  // An `internal` of 0 means that the format has no GL form, which `createTexture` and `makeView`
  // test. `format` and `type` stay 0 for compressed formats, whose uploads name the internal
  // format instead.
  GLenum internal = 0, format = 0, type = 0;
  Bool compressed = false, depth = false, alphaOnly = false;
};

// Turns a DXGI number into GL storage. A typeless format shares the storage of its plain typed
// form, so 27 and 28 are both GL_RGBA8 while the sRGB form 29 differs; `makeView` compares these
// to decide whether it needs a texture view. 39 and 53 depend on `depth_bind`: 39 becomes
// GL_DEPTH_COMPONENT32F with it and GL_R32F without it. A number not listed gives an empty entry.
GlFormat Map(Int f, Bool depth_bind) {
  switch (f) {
    case 2: return {GL_RGBA32F, GL_RGBA, GL_FLOAT};
    case 6: return {GL_RGB32F, GL_RGB, GL_FLOAT};
    case 10: return {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT};
    case 16: return {GL_RG32F, GL_RG, GL_FLOAT};
    case 24: return {GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV};
    case 26: return {GL_R11F_G11F_B10F, GL_RGB, GL_UNSIGNED_INT_10F_11F_11F_REV};
    case 27: case 28: return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
    case 29: return {GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE};
    case 31: return {GL_RGBA8_SNORM, GL_RGBA, GL_BYTE};
    case 34: return {GL_RG16F, GL_RG, GL_HALF_FLOAT};
    case 39: if (depth_bind) return {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, false, true};
      return {GL_R32F, GL_RED, GL_FLOAT};
    case 41: return {GL_R32F, GL_RED, GL_FLOAT};
    case 40: return {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, false, true};
    case 44: case 45: case 46:
      return {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, false, true};
    case 49: return {GL_RG8, GL_RG, GL_UNSIGNED_BYTE};
    case 51: return {GL_RG8_SNORM, GL_RG, GL_BYTE};
    case 53: if (depth_bind) return {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, false, true};
      return {GL_R16F, GL_RED, GL_HALF_FLOAT};
    case 54: return {GL_R16F, GL_RED, GL_HALF_FLOAT};
    case 55: return {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, false, true};
    case 56: return {GL_R16, GL_RED, GL_UNSIGNED_SHORT};
    case 61: return {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
    case 63: return {GL_R8_SNORM, GL_RED, GL_BYTE};
    case 65: return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, false, false, true};
    case 67: return {GL_RGB9_E5, GL_RGB, GL_UNSIGNED_INT_5_9_9_9_REV};
    case 70: case 71: return {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, true};
    case 72: return {GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT1_EXT, 0, 0, true};
    case 73: case 74: return {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, true};
    case 75: return {GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT, 0, 0, true};
    case 76: case 77: return {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, true};
    case 78: return {GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT, 0, 0, true};
    case 79: case 80: return {GL_COMPRESSED_RED_RGTC1, 0, 0, true};
    case 82: case 83: return {GL_COMPRESSED_RG_RGTC2, 0, 0, true};
    case 85: return {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case 86: return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    case 87: case 90: return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE};
    case 91: return {GL_SRGB8_ALPHA8, GL_BGRA, GL_UNSIGNED_BYTE};
    case 94: case 95: return {GL_COMPRESSED_RGB_BPTC_UNSIGNED_FLOAT, 0, 0, true};
    case 97: case 98: return {GL_COMPRESSED_RGBA_BPTC_UNORM, 0, 0, true};
    case 99: return {GL_COMPRESSED_SRGB_ALPHA_BPTC_UNORM, 0, 0, true};
    default: return {};
  }
}

Int probe_refused = -1;  // test hook: the format the probe finds missing

// Asks the driver what it does with one format: a 4x4 texture of each shape, a framebuffer
// with it attached, and a 4-sample one; kept within what the format may have at all. Runs with
// the context current, before anything else is bound.
Byte ProbeSupport(Int f, Int max_samples, Bool s3tc, Bool bptc) {
  // The ceiling for this format. With nothing allowed the driver is not asked, and the mask at the
  // end keeps a generous driver from adding a use that is not in here.
  Byte most = GpuFormatSupport(f, s3tc, bptc);
  if (!most) return 0;
  GlFormat gl = Map(f, (most & GPU_SUPPORT_DS) != 0);
  // GL_NONE is no storage format, so the driver refuses the textures below and the format looks
  // missing.
  GLenum internal = f == probe_refused ? GLenum(GL_NONE) : gl.internal;
  // Clears errors left by earlier calls; otherwise `storage` would read an old one and take a
  // working format for a refused one.
  while (glGetError() != GL_NO_ERROR) {
  }
  Byte found = most & GPU_SUPPORT_VERTEX;  // buffers take any of these
  // Makes a small texture of one shape and returns its name, or 0 when the driver raised an error.
  // 4x4 is one whole block, so the same size also serves the block-compressed formats.
  auto storage = [&](GLenum target, Int samples) {
    GLuint name = GenTexture();
    glBindTexture(target, name);
    if (samples > 1) glTexStorage2DMultisample(target, samples, internal, 4, 4, GL_TRUE);
    else if (target == GL_TEXTURE_3D) glTexStorage3D(target, 1, internal, 4, 4, 4);
    else glTexStorage2D(target, 1, internal, 4, 4);
    Bool made = glGetError() == GL_NO_ERROR;
    glBindTexture(target, 0);
    if (!made) DeleteTexture(name);
    return name;
  };
  // A complete framebuffer is the test for being a target. The attachment point follows the
  // format: colour, depth, or depth and stencil together. Errors raised by an unsuitable format
  // are cleared so that they do not count against the next `storage` call.
  auto attachable = [&](GLenum target, GLuint texture) {
    GLuint fbo = GenFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    GLenum point = !gl.depth ? GL_COLOR_ATTACHMENT0
                   : gl.format == GL_DEPTH_STENCIL ? GL_DEPTH_STENCIL_ATTACHMENT
                                                   : GL_DEPTH_ATTACHMENT;
    glFramebufferTexture2D(GL_FRAMEBUFFER, point, target, texture, 0);
    Bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    DeleteFramebuffer(fbo);
    while (glGetError() != GL_NO_ERROR) {
    }
    return complete;
  };
  if (GLuint t = storage(GL_TEXTURE_2D, 1)) {
    found |= GPU_SUPPORT_2D;
    if (attachable(GL_TEXTURE_2D, t)) found |= gl.depth ? GPU_SUPPORT_DS : GPU_SUPPORT_RT;
    DeleteTexture(t);
  }
  if (GLuint t = storage(GL_TEXTURE_CUBE_MAP, 1)) {
    found |= GPU_SUPPORT_CUBE;
    DeleteTexture(t);
  }
  if (GLuint t = storage(GL_TEXTURE_3D, 1)) {
    found |= GPU_SUPPORT_3D;
    DeleteTexture(t);
  }
  if (max_samples >= 4 && !gl.compressed)
    if (GLuint t = storage(GL_TEXTURE_2D_MULTISAMPLE, 4)) {
      if (attachable(GL_TEXTURE_2D_MULTISAMPLE, t)) found |= GPU_SUPPORT_MSRT;
      DeleteTexture(t);
    }
  return Byte(found & most);
}

GLenum Compare(Byte f) {
  // Index 0 is not a comparison function; it repeats GL_NEVER so that the numbers 1 to 8 index the
  // table directly. 4, for example, gives GL_LEQUAL.
  static const GLenum table[] = {GL_NEVER, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL,
                                 GL_ALWAYS};
  return f <= 8 ? table[f] : GL_ALWAYS;
}
GLenum BlendFactor(Byte b) {
  switch (b) {
    case GPU_BLEND_ZERO: return GL_ZERO;
    case GPU_BLEND_ONE: return GL_ONE;
    case GPU_BLEND_SRC_COLOR: return GL_SRC_COLOR;
    case GPU_BLEND_INV_SRC_COLOR: return GL_ONE_MINUS_SRC_COLOR;
    case GPU_BLEND_SRC_ALPHA: return GL_SRC_ALPHA;
    case GPU_BLEND_INV_SRC_ALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case GPU_BLEND_DEST_ALPHA: return GL_DST_ALPHA;
    case GPU_BLEND_INV_DEST_ALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case GPU_BLEND_DEST_COLOR: return GL_DST_COLOR;
    case GPU_BLEND_INV_DEST_COLOR: return GL_ONE_MINUS_DST_COLOR;
    case GPU_BLEND_FACTOR: return GL_CONSTANT_COLOR;
    case GPU_BLEND_INV_FACTOR: return GL_ONE_MINUS_CONSTANT_COLOR;
    default: return GL_ONE;
  }
}
// An operation other than ZERO and REPLACE becomes KEEP, which changes nothing.
GLenum StencilOp(Byte op) { return op == GPU_STENCIL_ZERO ? GL_ZERO : op == GPU_STENCIL_REPLACE ? GL_REPLACE : GL_KEEP; }
GLenum Address(Byte a) {
  return a == GPU_ADDRESS_WRAP ? GL_REPEAT : a == GPU_ADDRESS_MIRROR ? GL_MIRRORED_REPEAT : GL_CLAMP_TO_EDGE;
}

class GlDevice;

class GlTexture : public GpuTexture {
 public:
  GlTexture(GlDevice *device, const GpuTextureDesc &desc) : GpuTexture(desc), device_(device) {}
  void destroy() override;

  GlDevice *device_;
  // Stays 0 until `realise` has run on the device thread, which may be after the creator got its
  // pointer, so it is read on that thread after `enter`. Staging textures keep 0.
  GLuint name = 0;
  GLenum target = 0;
  GlFormat gl;
  std::vector<std::vector<Byte>> cpu;  // staging textures: one tight block per subresource
  Bool depthWritten = false;  // depth or stencil written since the last texture barrier
};

class GlView : public GpuView {
 public:
  GlView(GlDevice *device, GPU_VIEW kind, GpuTexture *texture, Int format, Int mip, Int slice, Bool read_only)
      : GpuView(kind, texture, format, mip, slice, read_only), device_(device) {}
  void destroy() override;
  // The name to bind or attach: the view's own when its format needed one, else the texture's.
  // `own` is filled by a queued job; before that job has run, this gives the texture's name and
  // with it the storage's format.
  GLuint textureName() const { return own ? own : static_cast<GlTexture *>(texture_)->name; }

  GlDevice *device_;
  GLuint own = 0;  // a texture view in a format other than the storage's
};

class GlBuffer : public GpuBuffer {
 public:
  GlBuffer(GlDevice *device, const GpuBufferDesc &desc) : GpuBuffer(desc), device_(device) {}
  void destroy() override;
  // Whether a CPU copy exists. A buffer bound as a constant buffer alone has none unless it is
  // staging, so `mapBuffer` and `readBuffer` refuse it.
  Bool mirrored() const {
    return desc_.usage == GPU_USAGE_STAGING || (desc_.bind & (GPU_BIND_VERTEX_BUFFER | GPU_BIND_INDEX_BUFFER));
  }

  GlDevice *device_;
  GLuint name = 0;
  std::vector<Byte> mirror;
  std::mutex mirrorLock;
  GPU_MAP mapped = GPU_MAP(0);  // how the CPU copy is mapped, 0 when it is not
};

class GlLayout : public GpuInputLayout {
 public:
  GlLayout(GlDevice *device, const GpuInputElement *elements, Int count)
      : GpuInputLayout(elements, count), device_(device) {}
  void destroy() override;
  GlDevice *device_;
};

// How a vertex format reaches an attribute.
struct GlAttribFormat {
  GLint size = 0;
  GLenum type = 0;
  Bool normalized = false, integer = false;
};
// A `size` of 0 marks a format that cannot be a vertex format, and `applyVertices` skips it.
// `normalized` maps bytes to a float range, so in format 28 a byte of 255 reads as 1.0; `integer`
// keeps the number, so in format 30 it reads as 255.
GlAttribFormat AttribFormat(Int format) {
  switch (format) {
    case 2: return {4, GL_FLOAT};
    case 6: return {3, GL_FLOAT};
    case 16: return {2, GL_FLOAT};
    case 41: return {1, GL_FLOAT};
    case 10: return {4, GL_HALF_FLOAT};
    case 34: return {2, GL_HALF_FLOAT};
    case 28: return {4, GL_UNSIGNED_BYTE, true};
    case 31: return {4, GL_BYTE, true};
    case 30: return {4, GL_UNSIGNED_BYTE, false, true};
    default: return {};
  }
}

class GlState : public GpuState {
 public:
  GlState(GlDevice *device, GPU_STATE_KIND kind) : GpuState(kind), device_(device) {}
  void destroy() override;
  void setBlend(const GpuBlendDesc &d) { blend_ = d; }
  void setDepthStencil(const GpuDepthStencilDesc &d) { depthStencil_ = d; }
  void setRasterizer(const GpuRasterizerDesc &d) { rasterizer_ = d; }
  void setSampler(const GpuSamplerDesc &d) { sampler_ = d; }

  GlDevice *device_;
  // Stays 0 for blend, depth-stencil and rasterizer states, which have no GL object and are
  // applied from their descriptor.
  GLuint samplerName = 0;
};

// Units: pixel images 0..19, vertex images 20..39; other texture work uses the last one, so
// uploads never disturb what the shaders see.
constexpr Int kUnits = 40;
// GL 3.3 guarantees 48 combined texture units, so number 47 is the highest that is sure to exist.
// The device leaves this unit active between calls; code that activates another one has to come
// back to it.
constexpr GLenum kScratchUnit = GL_TEXTURE0 + 47;

class GlShader : public GpuShader {
 public:
  // Copies `length` bytes, so the source need not end in a zero and may be freed after the call.
  GlShader(GlDevice *device, GPU_STAGE stage, const char *source, Int length, const char *label)
      : GpuShader(stage, GpuSourceIsPlaceholder(source, length), GpuSourceClips(source, length)),
        device_(device),
        source(source, size_t(length)),
        label(label ? label : "") {}
  void destroy() override;

  GlDevice *device_;
  std::string source;
  std::string label;
  GLuint name = 0;  // compiled at the first draw that needs it
};

// A linked vertex and pixel shader pair.
struct GlProgram {
  // D3D sets images and samplers separately, while GL binds a sampler object to a texture unit.
  // This record names the sampler slot that belongs to a unit, so that `prepareDraw` can bring the
  // two together.
  struct SamplerUse {
    GLuint unit;
    Byte stage, slot;  // the sampler slot the shader names for this unit
  };
  GLuint name = 0;
  Bool placeholder = false;
  std::vector<SamplerUse> samplers;
};

class GlDevice : public GpuDevice {
 public:
  SDL_Window *window = nullptr;
  SDL_GLContext context = nullptr;
  std::thread::id thread;
  mutable std::mutex queueLock;
  std::deque<std::function<void()>> queue;
  // Tells whether `queue` holds work, so that `enter` can look without taking the lock. It changes
  // while `queueLock` is held, together with the queue itself.
  std::atomic<Bool> pending{false};
  Bool draining = false;  // device thread only: work queued meanwhile waits for its turn
  std::atomic<Long> textures{0}, views{0}, buffers{0}, states{0}, queuedTotal{0}, callCount{0};
  GLuint vao = 0, drawFbo = 0, clearFbo = 0, blitRead = 0, blitDraw = 0;
  GlTexture *back = nullptr;
  // Starts at a value other than 0 and 1, so that the first present hands its interval to the
  // driver.
  Int swapInterval = -1;
  // Bound state, kept so that clears can restore it.
  Bool scissorOn = false;
  GLboolean colorMask[4] = {1, 1, 1, 1};
  Bool depthMask = true;
  GLuint stencilWriteMask = 0xFF;
  // The bound views are kept without a reference. `GlView::destroy` looks for itself here and
  // unbinds, which keeps these pointers from outliving their views.
  GpuView *boundTargets[8] = {};
  GpuView *boundDepth = nullptr;
  Int boundCount = 0;
  Bool depthReadOnly = false;  // a read-only depth view is bound: depth and stencil writes stay off
  std::atomic<Long> barrierCount{0}, gammaRampCount{0};
  // The gamma ramp of present: a 256 x 3 texture (red, green, blue rows) and the pass that
  // draws the back buffer's raw bytes through it.
  Bool rampOn = false;
  GLuint rampTexture = 0, rampProgram = 0, rampShaders[2] = {}, backRaw = 0;
  // Shaders: the pair a draw links, the linked pairs, and what the units and blocks hold.
  Bool debugOutput = false;
  Bool depth01 = false;  // clip control maps depth to 0..1
  Bool sampleShading = false;
  GlShader *current[GPU_STAGE_NUM] = {};
  // Keyed by the addresses of the vertex and the pixel shader, in that order. `forget` removes the
  // entries of a dying shader, so a new shader at the same address cannot find an old program.
  std::map<std::pair<GlShader *, GlShader *>, GlProgram *> programs;
  GlProgram *usedProgram = nullptr;
  GpuState *samplerSlots[GPU_STAGE_NUM][16] = {};
  // The sampler name bound to each unit, compared by `prepareDraw` to leave out needless binds. It
  // has to match what GL holds, so `GlState::destroy` zeroes the entries of a sampler it deletes.
  GLuint unitSampler[kUnits] = {};
  // The target a unit was last bound with, 0 for none. A unit has a separate binding for each
  // target, and this tells which one to clear.
  GLenum unitTarget[kUnits] = {};
  GLenum topology = GL_TRIANGLES;
  Bool topologyDrawable = true;
  // The user clip plane as asked for, and whether the driver's clip distance is enabled: only
  // for a vertex shader that writes it (a distance enabled but not written is undefined).
  Bool clipPlaneOn = false, clipDistanceOn = false;
  // Vertex input: what is bound, applied to the one vertex array at the next draw.
  GlLayout *layout = nullptr;
  GlBuffer *vertexBuffer = nullptr, *indexBuffer = nullptr;
  Int vertexStride = 0, vertexOffset = 0, indexOffset = 0;
  Int indexSize = 2;
  Bool vertexDirty = true;
  UInt enabledAttribs = 0;
  std::atomic<Long> layoutCount{0};
  std::atomic<Long> shaderCount{0}, drawCount{0}, placeholderDrawCount{0};

  // Takes the device down on its own thread while the context is still current. The first drain
  // runs what other threads queued, such as frees, and the second picks up what arrived meanwhile.
  // Programs, ramp objects, framebuffers and the vertex array follow; the context goes last
  // because the deletes before it need it.
  ~GlDevice() override {
    drain();
    releaseSwapChain();
    drain();
    for (auto &entry : programs) deleteProgram(entry.second);
    programs.clear();
    releaseRamp();
    GLuint names[] = {drawFbo, clearFbo, blitRead, blitDraw};
    for (GLuint n : names)
      if (n) {
        DeleteFramebuffer(n);
      }
    if (vao) {
      glDeleteVertexArrays(1, &vao);
      --LiveNames;
    }
    if (context) {
      ForeignHeapScope driver;
      SDL_GL_DeleteContext(context);
    }
  }

  GpuCaps &setCaps() { return caps_; }
  Bool onDeviceThread() const override { return std::this_thread::get_id() == thread; }

  // Runs queued work; the device thread calls this before each of its own device calls.
  void drain() override {
    // `draining` stops a nested drain. A queued job that itself calls the device, as a release
    // inside it does, has that call run at once instead of starting the next batch in the middle
    // of this one.
    if (!onDeviceThread() || draining) return;
    draining = true;
    // Loops because work may arrive while a batch runs. The batch is swapped out under the lock
    // and run without it, so other threads can go on queueing. The flag falls in the same locked
    // section as the swap; cleared outside it, it could wipe the mark of a job pushed in between
    // and leave that job waiting.
    while (pending.load(std::memory_order_acquire)) {
      std::deque<std::function<void()>> work;
      {
        std::lock_guard lock(queueLock);
        work.swap(queue);
        pending.store(false, std::memory_order_release);
      }
      for (auto &fn : work) fn();
    }
    draining = false;
  }
  void enter() {
    ++callCount;
    // A relaxed look is enough: a push noticed late is picked up by a following call, and `drain`
    // reads the flag again with acquire order.
    if (pending.load(std::memory_order_relaxed)) drain();
  }
  // At once on the device thread, else queued in order.
  void run(std::function<void()> fn) {
    if (onDeviceThread()) {
      // Runs older queued work first, so that outside a drain this job cannot overtake one that
      // another thread queued before it.
      enter();
      fn();
      return;
    }
    // A queued closure outlives the call that made it, so it has to own its data, as the
    // `shared_ptr` copies do. An object pointer in it stays valid because the object's destruction
    // is queued behind it or because the closure holds a reference.
    std::lock_guard lock(queueLock);
    queue.push_back(std::move(fn));
    ++queuedTotal;
    pending.store(true, std::memory_order_release);
  }
  // At once on the device thread; from another one, queued and waited for with the display lock
  // given up meanwhile.
  Bool runSync(std::function<Bool()> fn) {
    if (onDeviceThread()) {
      enter();
      return fn();
    }
    // The closure may refer to locals, since this frame stays until the result arrives. That
    // happens when the device thread drains, so the wait lasts until that thread makes its next
    // device call.
    std::promise<Bool> done;
    std::future<Bool> result = done.get_future();
    run([&] { done.set_value(fn()); });
    // A device thread that is itself waiting for this lock cannot drain, and both threads would
    // stand still if it were kept during the wait.
    if (waitLock_) {
      LockReleaser released(*waitLock_);
      return result.get();
    }
    return result.get();
  }

  GPU_BACKEND backend() const override { return GPU_BACKEND_GL; }
  Byte formatSupport(Int format) override {
    return format >= 0 && format < GpuFormatCount ? caps_.support[format] : Byte(0);
  }

  // Texture storage -------------------------------------------------------------------------------
  void realise(GlTexture *t, std::shared_ptr<std::vector<std::vector<Byte>>> data) {
    // Gives the texture its GL storage, on the device thread. glTexStorage makes the storage
    // immutable, and `makeView` depends on that: glTextureView accepts no other kind. The level
    // range is set to the chain that exists, so 4 mips give a last level of 3.
    const GpuTextureDesc &d = t->desc();
    t->name = GenTexture();
    glBindTexture(t->target, t->name);
    if (d.samples > 1)
      glTexStorage2DMultisample(t->target, d.samples, t->gl.internal, d.width, d.height, GL_TRUE);
    else if (t->target == GL_TEXTURE_3D || t->target == GL_TEXTURE_2D_ARRAY)
      glTexStorage3D(t->target, d.mips, t->gl.internal, d.width, d.height, d.volume ? d.depth : d.arraySize);
    else
      glTexStorage2D(t->target, d.mips, t->gl.internal, d.width, d.height);
    if (d.samples == 1) {
      glTexParameteri(t->target, GL_TEXTURE_BASE_LEVEL, 0);
      glTexParameteri(t->target, GL_TEXTURE_MAX_LEVEL, d.mips - 1);
      // Format 65 is held in the red channel. The swizzle makes shaders read (0, 0, 0, red), which
      // is what an alpha-only texture gives.
      if (t->gl.alphaOnly) {
        GLint swizzle[4] = {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED};
        glTexParameteriv(t->target, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
      }
    }
    if (debugOutput) {
      char label[64];
      std::snprintf(label, sizeof label, "Texture %dx%dx%d format %d", d.width, d.height, d.volume ? d.depth : d.arraySize,
                    d.format);
      glObjectLabel(GL_TEXTURE, t->name, -1, label);
    }
    // An empty entry is a subresource the caller gave no data for; it is not written here.
    if (data)
      for (Int i = 0; i < Int(data->size()); ++i)
        if (!(*data)[i].empty()) upload(t, i, nullptr, (*data)[i].data());
    // The size passed on covers the first level of one slice, times the samples. For 256x256 in
    // format 28 that is 1024 * 256 = 262144 bytes.
    CheckMemory(Long(GpuRowPitch(d.format, d.width)) * GpuRowCount(d.format, d.height) * d.samples);
  }

  // The caller was told the object exists: running out of driver memory afterwards is fatal.
  // Other errors are reported too (by the debug output when it is on).
  void CheckMemory(Long bytes) {
    // Reads errors until none is left, since GL may hold more than one. With the debug output on,
    // `DebugMessage` has reported the others already, so they are dropped here instead of being
    // reported twice.
    Bool out = false;
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
      if (e == GL_OUT_OF_MEMORY) out = true;
      else if (!debugOutput) {
        char text[64];
        std::snprintf(text, sizeof text, "error 0x%04X", unsigned(e));
        ReportError(text);
      }
    }
    if (out) OutOfMemoryExit(bytes);
  }

  // Writes tight rows into a subresource (the box in pixels, or the whole of it).
  void upload(GlTexture *t, Int sub, const GpuBox *box, const Byte *tight) {
    const GpuTextureDesc &d = t->desc();
    // Subresources count through the mips of one slice before the next slice starts: with 4 mips,
    // number 6 is mip 2 of slice 1. For a cube the slice is the face.
    Int mip = sub % d.mips, slice = sub / d.mips;
    GpuBox b{0, 0, 0, t->mipWidth(mip), t->mipHeight(mip), t->mipDepth(mip)};
    if (box) b = *box;
    Int w = b.right - b.left, h = b.bottom - b.top, depth = b.back - b.front;
    glBindTexture(t->target, t->name);
    // The rows come without padding. GL's default alignment of 4 would expect padding after a row
    // such as 3 pixels of one byte and read the next row from the wrong place.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_IMAGE_HEIGHT, 0);
    // The byte count is what the compressed calls need. A 16x16 area in format 71 is 4 rows of 4
    // blocks with 8 bytes each, so 128 bytes.
    GLsizei size = GpuRowPitch(d.format, w) * GpuRowCount(d.format, h) * depth;
    if (t->target == GL_TEXTURE_3D || t->target == GL_TEXTURE_2D_ARRAY) {
      // A volume starts at the front of the box. In an array the slice picks the layer, and the
      // depth is 1 because `mipDepth` gives 1 for textures that are not volumes.
      Int z = t->target == GL_TEXTURE_3D ? b.front : slice;
      if (t->gl.compressed)
        glCompressedTexSubImage3D(t->target, mip, b.left, b.top, z, w, h, depth, t->gl.internal, size, tight);
      else
        glTexSubImage3D(t->target, mip, b.left, b.top, z, w, h, depth, t->gl.format, t->gl.type, tight);
    } else {
      // The faces follow the first constant in the order +X, -X, +Y, -Y, +Z, -Z, so slice 3 is -Y.
      GLenum target = t->target == GL_TEXTURE_CUBE_MAP ? GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + slice) : t->target;
      if (t->gl.compressed)
        glCompressedTexSubImage2D(target, mip, b.left, b.top, w, h, t->gl.internal, size, tight);
      else
        glTexSubImage2D(target, mip, b.left, b.top, w, h, t->gl.format, t->gl.type, tight);
    }
  }

  // Reads a whole subresource as tight rows, rows from the top.
  Bool download(GlTexture *t, Int sub, std::vector<Byte> &out) {
    const GpuTextureDesc &d = t->desc();
    Int mip = sub % d.mips, slice = sub / d.mips;
    Int pitch = GpuRowPitch(d.format, t->mipWidth(mip)), rows = GpuRowCount(d.format, t->mipHeight(mip));
    size_t one = size_t(pitch) * rows * t->mipDepth(mip);
    if (d.usage == GPU_USAGE_STAGING) {
      out = t->cpu[sub];
      return true;
    }
    // Without a GL name there is nothing to read; `readTexture` passes this failure on to its
    // caller.
    if (!t->name) return false;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    if (d.samples > 1) {
      // Resolve into a single-sampled twin first.
      GpuTextureDesc single = d;
      // glGetTexImage cannot read a multisampled texture. The twin lives in this stack frame and
      // is not counted in `textures`; its GL name is deleted by hand because it does not go
      // through `destroy`.
      single.samples = 1;
      GlTexture tmp(this, single);
      tmp.gl = t->gl;
      tmp.target = GL_TEXTURE_2D;
      realise(&tmp, nullptr);
      blit(t, 0, &tmp, 0, d.width, d.height);
      Bool ok = download(&tmp, 0, out);
      DeleteTexture(tmp.name);
      return ok;
    }
    // glGetTexImage returns an array with all its layers, so the buffer has to hold them and the
    // wanted one is cut out below: slice 2 is the range from 2 * one to 3 * one. For a volume
    // `one` already covers the depth.
    Int layers = t->target == GL_TEXTURE_2D_ARRAY ? d.arraySize : 1;
    std::vector<Byte> all(one * layers);
    glBindTexture(t->target, t->name);
    GLenum target = t->target == GL_TEXTURE_CUBE_MAP ? GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + slice) : t->target;
    if (t->gl.compressed)
      glGetCompressedTexImage(target, mip, all.data());
    else
      glGetTexImage(target, mip, t->gl.format, t->gl.type, all.data());
    Int layer = t->target == GL_TEXTURE_2D_ARRAY ? slice : 0;
    out.assign(all.begin() + one * layer, all.begin() + one * (layer + 1));
    return true;
  }

  // Attaches one level of one slice or face, or clears the point when `name` is 0. `name` is
  // passed apart from `t` because a view may have its own GL name while the target still comes
  // from the texture. Cubes, arrays and volumes need the calls that pick a face or layer, since
  // glFramebufferTexture would attach the whole set as a layered target.
  void attach(GLenum fb_target, GLenum attachment, GLuint name, GlTexture *t, Int mip, Int slice) {
    if (!name) {
      glFramebufferTexture(fb_target, attachment, 0, 0);
      return;
    }
    if (t->target == GL_TEXTURE_CUBE_MAP)
      glFramebufferTexture2D(fb_target, attachment, GL_TEXTURE_CUBE_MAP_POSITIVE_X + slice, name, mip);
    else if (t->target == GL_TEXTURE_2D_ARRAY || t->target == GL_TEXTURE_3D)
      glFramebufferTextureLayer(fb_target, attachment, name, mip, slice);
    else
      glFramebufferTexture(fb_target, attachment, name, mip);
  }
  static GLenum DepthAttachment(const GlTexture *t) {
    return t->gl.format == GL_DEPTH_STENCIL ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
  }
  static GLbitfield BlitMask(const GlTexture *t) {
    if (!t->gl.depth) return GL_COLOR_BUFFER_BIT;
    return t->gl.format == GL_DEPTH_STENCIL ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : GL_DEPTH_BUFFER_BIT;
  }

  // Copies the w by h corner from one texture to another through two framebuffers kept for this.
  // With a multisampled source and a single-sampled target the blit is also the resolve. Both
  // textures have to be colour or both depth, as the mask is taken from the source.
  void blit(GlTexture *src, Int ssub, GlTexture *dst, Int dsub, Int w, Int h) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, blitRead);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, blitDraw);
    GLenum sa = src->gl.depth ? DepthAttachment(src) : GL_COLOR_ATTACHMENT0;
    GLenum da = dst->gl.depth ? DepthAttachment(dst) : GL_COLOR_ATTACHMENT0;
    attach(GL_READ_FRAMEBUFFER, sa, src->name, src, ssub % src->desc().mips, ssub / src->desc().mips);
    attach(GL_DRAW_FRAMEBUFFER, da, dst->name, dst, dsub % dst->desc().mips, dsub / dst->desc().mips);
    // The scissor test would cut the blit and sRGB encoding would change values on the way, so
    // both are off for it.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_FRAMEBUFFER_SRGB);
    DriverCall([&] { glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, BlitMask(src), GL_NEAREST); });
    glEnable(GL_FRAMEBUFFER_SRGB);
    if (scissorOn) glEnable(GL_SCISSOR_TEST);
    // Detached again because deleting a texture takes it off the framebuffers bound at that moment
    // and not off others. Left attached here, its storage would stay in use after the delete.
    attach(GL_READ_FRAMEBUFFER, sa, 0, src, 0, 0);
    attach(GL_DRAW_FRAMEBUFFER, da, 0, dst, 0, 0);
    // `drawFbo` is expected to be bound between calls: the draw functions do not bind it
    // themselves.
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
  }

  GpuTexture *createTexture(const GpuTextureDesc &desc, const GpuSubresourceData *init) override {
    // Decided from the description and the caps alone, so another thread gets its answer without
    // waiting. The driver's part follows in `realise`.
    if (!GpuDescriptionValid(desc, caps_)) return nullptr;
    auto *t = new GlTexture(this, desc);
    t->gl = Map(desc.format, desc.bind & GPU_BIND_DEPTH_STENCIL);
    Int n = desc.subresources();
    if (desc.usage == GPU_USAGE_STAGING) {
      t->cpu.resize(n);
      // Staging memory starts as zeros and is filled on the calling thread. No GL object is made
      // for it, which is why its map, update and destruction need no queue.
      for (Int i = 0; i < n; ++i) {
        Int mip = i % desc.mips;
        t->cpu[i].assign(size_t(GpuRowPitch(desc.format, t->mipWidth(mip))) *
                             GpuRowCount(desc.format, t->mipHeight(mip)) * t->mipDepth(mip),
                         0);
        if (init && init[i].data) pack(t, i, init[i], t->cpu[i].data());
      }
      ++textures;
      return t;
    }
    // A plain delete instead of a release: the object has not been counted in `textures` yet and
    // has nothing in GL.
    if (!t->gl.internal) {
      delete t;
      return nullptr;
    }
    // The first match decides. A multisampled texture gets the multisample target whatever else is
    // set, and six slices become a cube when `cube` is set, otherwise a 2D array.
    t->target = desc.samples > 1  ? GL_TEXTURE_2D_MULTISAMPLE
                : desc.volume     ? GL_TEXTURE_3D
                : desc.cube && desc.arraySize == 6 ? GL_TEXTURE_CUBE_MAP
                : desc.arraySize > 1 ? GL_TEXTURE_2D_ARRAY
                                     : GL_TEXTURE_2D;
    // A copy of the data: the caller's memory may be gone when the queue runs.
    std::shared_ptr<std::vector<std::vector<Byte>>> data;
    if (init) {
      data = std::make_shared<std::vector<std::vector<Byte>>>(n);
      for (Int i = 0; i < n; ++i)
        if (init[i].data) {
          Int mip = i % desc.mips;
          (*data)[i].resize(size_t(GpuRowPitch(desc.format, t->mipWidth(mip))) *
                            GpuRowCount(desc.format, t->mipHeight(mip)) * t->mipDepth(mip));
          pack(t, i, init[i], (*data)[i].data());
        }
    }
    ++textures;
    // The texture goes into the queue without a reference. If the caller releases it before the
    // queue runs, its destruction is queued behind this job, so it still exists here.
    run([this, t, data] { realise(t, data); });
    return t;
  }

  // Caller rows (with their pitches) to tight rows of a whole subresource.
  static void pack(const GlTexture *t, Int sub, const GpuSubresourceData &src, Byte *dst) {
    const GpuTextureDesc &d = t->desc();
    Int mip = sub % d.mips;
    Int pitch = GpuRowPitch(d.format, t->mipWidth(mip)), rows = GpuRowCount(d.format, t->mipHeight(mip));
    const Byte *s = static_cast<const Byte *>(src.data);
    // A pitch of 0 stands for tightly packed source rows. With 5x5 pixels of format 28 and a row
    // pitch of 32, runs of 20 bytes go from source offsets 0, 32, 64 to 0, 20, 40.
    Int sp = src.rowPitch ? src.rowPitch : pitch, ss = src.slicePitch ? src.slicePitch : sp * rows;
    for (Int z = 0; z < t->mipDepth(mip); ++z)
      for (Int y = 0; y < rows; ++y)
        std::memcpy(dst + (size_t(z) * rows + y) * pitch, s + size_t(z) * ss + size_t(y) * sp, size_t(pitch));
  }

  void updateTexture(GpuTexture *texture, Int sub, const GpuBox *box, const void *data, Int rowPitch,
                     Int slicePitch) override {
    auto *t = static_cast<GlTexture *>(texture);
    if (!t || !data || sub < 0 || sub >= t->desc().subresources()) return;
    const GpuTextureDesc &d = t->desc();
    Int mip = sub % d.mips;
    GpuBox b{0, 0, 0, t->mipWidth(mip), t->mipHeight(mip), t->mipDepth(mip)};
    if (box) {
      // A box that is empty, reversed or reaches outside the level drops the whole update; it is
      // not trimmed to fit.
      if (box->left < 0 || box->top < 0 || box->front < 0 || box->right > b.right || box->bottom > b.bottom ||
          box->back > b.back || box->right <= box->left || box->bottom <= box->top || box->back <= box->front)
        return;
      b = *box;
    }
    Int pitch = GpuRowPitch(d.format, b.right - b.left), rows = GpuRowCount(d.format, b.bottom - b.top);
    Int depth = b.back - b.front;
    auto tight = std::make_shared<std::vector<Byte>>(size_t(pitch) * rows * depth);
    Int sp = rowPitch ? rowPitch : pitch, ss = slicePitch ? slicePitch : sp * rows;
    for (Int z = 0; z < depth; ++z)
      for (Int y = 0; y < rows; ++y)
        std::memcpy(tight->data() + (size_t(z) * rows + y) * pitch,
                    static_cast<const Byte *>(data) + size_t(z) * ss + size_t(y) * sp, size_t(pitch));
    if (d.usage == GPU_USAGE_STAGING) {
      // Staging memory is whole-subresource tight rows.
      Int full = GpuRowPitch(d.format, t->mipWidth(mip)), all = GpuRowCount(d.format, t->mipHeight(mip));
      // Byte offset of the box within a row, counted in blocks for compressed formats: left 8 in
      // format 71 is block 2 of 8 bytes each, so 16. In format 28, left 3 gives 12. The division
      // drops a remainder, so a compressed box has to start on a multiple of 4.
      Int x0 = GpuFormatCompressed(d.format) ? b.left / 4 * GpuRowPitch(d.format, 1) : GpuRowPitch(d.format, b.left);
      Int y0 = GpuFormatCompressed(d.format) ? b.top / 4 : b.top;
      for (Int z = 0; z < depth; ++z)
        for (Int y = 0; y < rows; ++y)
          std::memcpy(t->cpu[sub].data() + (size_t(b.front + z) * all + y0 + y) * full + x0,
                      tight->data() + (size_t(z) * rows + y) * pitch, size_t(pitch));
      return;
    }
    run([this, t, sub, b, tight] { upload(t, sub, &b, tight->data()); });
  }

  Bool readTexture(GpuTexture *texture, Int sub, void *dest, Int rowPitch, Int slicePitch) override {
    auto *t = static_cast<GlTexture *>(texture);
    if (!t || !dest || sub < 0 || sub >= t->desc().subresources()) return false;
    std::vector<Byte> tight;
    if (!runSync([&] { return download(t, sub, tight); })) return false;
    const GpuTextureDesc &d = t->desc();
    Int mip = sub % d.mips;
    Int pitch = GpuRowPitch(d.format, t->mipWidth(mip)), rows = GpuRowCount(d.format, t->mipHeight(mip));
    // Both pitches are used as given; a 0 does not stand for tight rows as it does for uploads.
    // `slicePitch` matters for volumes alone.
    for (Int z = 0; z < t->mipDepth(mip); ++z)
      for (Int y = 0; y < rows; ++y)
        std::memcpy(static_cast<Byte *>(dest) + size_t(z) * slicePitch + size_t(y) * rowPitch,
                    tight.data() + (size_t(z) * rows + y) * pitch, size_t(pitch));
    return true;
  }

  void copySubresource(GpuTexture *dst, Int dsub, GpuTexture *src, Int ssub) override {
    auto *d = static_cast<GlTexture *>(dst);
    auto *s = static_cast<GlTexture *>(src);
    if (!d || !s || dsub < 0 || ssub < 0 || dsub >= d->desc().subresources() || ssub >= s->desc().subresources())
      return;
    Int dm = dsub % d->desc().mips, sm = ssub % s->desc().mips;
    // Level is compared with level, so mip 1 of a 128x128 texture can go to mip 0 of a 64x64 one.
    // A mismatch copies nothing and is not reported.
    if (d->mipWidth(dm) != s->mipWidth(sm) || d->mipHeight(dm) != s->mipHeight(sm)) return;
    if (d->desc().usage == GPU_USAGE_STAGING) {
      // Read-backs happen now, so that a map right after sees the contents.
      runSync([&] { return download(s, ssub, d->cpu[dsub]); });
      return;
    }
    if (s->desc().usage == GPU_USAGE_STAGING) {
      // A snapshot of the staging memory, since the caller may map and write it again before the
      // queued upload runs.
      auto tight = std::make_shared<std::vector<Byte>>(s->cpu[ssub]);
      run([this, d, dsub, tight] { upload(d, dsub, nullptr, tight->data()); });
      return;
    }
    // These references keep both textures until the job has run, whatever the caller releases
    // meanwhile.
    d->addRef();
    s->addRef();
    run([d, dsub, s, ssub] {
      Int dm = dsub % d->desc().mips, sm = ssub % s->desc().mips;
      // A volume counts as one slice here, so z starts at 0 and the depth of the level is copied
      // in one go. glCopyImageSubData moves the bits without converting them.
      Int dz = d->target == GL_TEXTURE_3D ? 0 : dsub / d->desc().mips;
      Int sz = s->target == GL_TEXTURE_3D ? 0 : ssub / s->desc().mips;
      glCopyImageSubData(s->name, s->target, sm, 0, 0, sz, d->name, d->target, dm, 0, 0, dz, s->mipWidth(sm),
                         s->mipHeight(sm), s->mipDepth(sm));
      d->release();
      s->release();
    });
  }

  void resolveSubresource(GpuTexture *dst, Int dsub, GpuTexture *src, Int ssub, Int) override {
    auto *d = static_cast<GlTexture *>(dst);
    auto *s = static_cast<GlTexture *>(src);
    // Staging textures have no GL name that could be attached for the blit, so they are refused.
    if (!d || !s || d->desc().usage == GPU_USAGE_STAGING || s->desc().usage == GPU_USAGE_STAGING) return;
    d->addRef();
    s->addRef();
    run([this, d, dsub, s, ssub] {
      blit(s, ssub, d, dsub, s->desc().width, s->desc().height);
      d->release();
      s->release();
    });
  }

  Bool map(GpuTexture *staging, Int sub, GPU_MAP, GpuMapped &out) override {
    auto *t = static_cast<GlTexture *>(staging);
    if (!t || t->desc().usage != GPU_USAGE_STAGING || sub < 0 || sub >= Int(t->cpu.size())) return false;
    Int mip = sub % t->desc().mips;
    // Hands out the staging memory itself. What the caller writes is seen by later copies without
    // further work, so `unmap` has nothing to do, and the mode is not looked at.
    out.data = t->cpu[sub].data();
    out.rowPitch = GpuRowPitch(t->desc().format, t->mipWidth(mip));
    out.slicePitch = out.rowPitch * GpuRowCount(t->desc().format, t->mipHeight(mip));
    return true;
  }
  void unmap(GpuTexture *, Int) override {}

  // Views ---------------------------------------------------------------------------------------
  GpuView *makeView(GPU_VIEW kind, GpuTexture *texture, Int format, Int mip, Int slice, Bool read_only) {
    auto *t = static_cast<GlTexture *>(texture);
    if (!t || t->desc().usage == GPU_USAGE_STAGING) return nullptr;
    if (!format) format = t->desc().format;
    // The texture's own depth use counts as well as the kind of view, so a shader view of a depth
    // texture in format 39 maps to the depth format and not to GL_R32F.
    GlFormat f = Map(format, kind == GPU_VIEW_DEPTH || t->gl.depth);
    if (!f.internal) return nullptr;
    auto *v = new GlView(this, kind, texture, format, mip, slice, read_only);
    ++views;
    // Depth views, and views in the storage's own format, use the texture itself.
    if (!t->gl.depth && f.internal != t->gl.internal) {
      // A texture in format 27 is GL_RGBA8. A view in 28 maps to the same and needs nothing more;
      // one in 29 maps to GL_SRGB8_ALPHA8 and gets a texture view onto the same storage. The two
      // references keep texture and view until the job has run.
      t->addRef();
      v->addRef();
      run([t, v, f] {
        const GpuTextureDesc &d = t->desc();
        GLuint n = GenTexture();
        Int layers = d.volume ? 1 : d.arraySize;
        // The GL view spans the whole mip chain and all layers. A render-target view picks its
        // level and slice later, when `attach` is given them.
        glTextureView(n, t->target, t->name, f.internal, 0, d.mips, 0, layers);
        v->own = n;
        if (f.alphaOnly) {
          glBindTexture(t->target, n);
          GLint swizzle[4] = {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED};
          glTexParameteriv(t->target, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        }
        v->release();
        t->release();
      });
    }
    return v;
  }
  GpuView *createShaderView(GpuTexture *texture, Int format) override {
    return makeView(GPU_VIEW_SHADER, texture, format, 0, 0, false);
  }
  GpuView *createRenderTargetView(GpuTexture *texture, Int format, Int mip, Int slice) override {
    if (!texture || !(texture->desc().bind & GPU_BIND_RENDER_TARGET)) return nullptr;
    return makeView(GPU_VIEW_RENDER_TARGET, texture, format, mip, slice, false);
  }
  GpuView *createDepthView(GpuTexture *texture, Int format, Bool read_only) override {
    if (!texture || !(texture->desc().bind & GPU_BIND_DEPTH_STENCIL)) return nullptr;
    return makeView(GPU_VIEW_DEPTH, texture, format, 0, 0, read_only);
  }

  // Buffers -------------------------------------------------------------------------------------
  GpuBuffer *createBuffer(const GpuBufferDesc &desc, const void *init) override {
    if (desc.byteWidth <= 0) return nullptr;
    auto *b = new GlBuffer(this, desc);
    ++buffers;
    std::shared_ptr<std::vector<Byte>> data;
    // The CPU copy is filled before the driver's part is queued, so `readBuffer` works right after
    // creation on any thread.
    if (b->mirrored()) b->mirror.assign(size_t(desc.byteWidth), 0);
    if (init) {
      data = std::make_shared<std::vector<Byte>>(static_cast<const Byte *>(init),
                                                 static_cast<const Byte *>(init) + desc.byteWidth);
      if (b->mirrored()) b->mirror = *data;
    }
    if (desc.usage == GPU_USAGE_STAGING) return b;
    run([this, b, data] {
      glGenBuffers(1, &b->name);
      ++LiveNames;
      // The driver's storage can be larger than the buffer the caller sees. GL wants the storage
      // behind a uniform block to be at least as large as the block, so a 64-byte constant buffer
      // gets 16384 bytes; those past `byteWidth` are not written here.
      Int size = b->desc().byteWidth;
      // Constant buffers keep every block variant backed.
      if (b->desc().bind & GPU_BIND_CONSTANT_BUFFER && size < 16384) size = 16384;
      // Drawing does not use the GL_COPY_WRITE_BUFFER binding, so filling a buffer through it
      // leaves the vertex array and its index buffer as they were.
      glBindBuffer(GL_COPY_WRITE_BUFFER, b->name);
      glBufferData(GL_COPY_WRITE_BUFFER, size, nullptr,
                   b->desc().usage == GPU_USAGE_DYNAMIC ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
      if (data) glBufferSubData(GL_COPY_WRITE_BUFFER, 0, GLsizeiptr(data->size()), data->data());
      if (debugOutput) {
        char label[64];
        std::snprintf(label, sizeof label, "Buffer %d bytes bind 0x%X", b->desc().byteWidth, unsigned(b->desc().bind));
        glObjectLabel(GL_BUFFER, b->name, -1, label);
      }
      CheckMemory(size);
    });
    return b;
  }
  void updateBuffer(GpuBuffer *buffer, Int offset, Int size, const void *data) override {
    auto *b = static_cast<GlBuffer *>(buffer);
    // The sum is taken as a Long so that a large offset plus size cannot wrap around as an Int and
    // pass the test.
    if (!b || !data || offset < 0 || size < 0 || Long(offset) + size > b->desc().byteWidth) return;
    auto copy = std::make_shared<std::vector<Byte>>(static_cast<const Byte *>(data),
                                                    static_cast<const Byte *>(data) + size);
    if (b->mirrored()) {
      std::lock_guard lock(b->mirrorLock);
      std::memcpy(b->mirror.data() + offset, data, size_t(size));
    }
    if (b->desc().usage == GPU_USAGE_STAGING) return;
    run([b, offset, copy] {
      glBindBuffer(GL_COPY_WRITE_BUFFER, b->name);
      glBufferSubData(GL_COPY_WRITE_BUFFER, offset, GLsizeiptr(copy->size()), copy->data());
    });
  }
  // Maps hand out the CPU copy; the unmap uploads what was written (after orphaning the
  // driver's storage for a discard, so that no pending draw waits).
  Bool mapBuffer(GpuBuffer *buffer, GPU_MAP mode, GpuMapped &out) override {
    auto *b = static_cast<GlBuffer *>(buffer);
    if (!b || b->desc().usage != GPU_USAGE_DYNAMIC || b->mapped || !b->mirrored() ||
        (mode != GPU_MAP_WRITE_DISCARD && mode != GPU_MAP_WRITE_NO_OVERWRITE))
      return false;
    // Marks the buffer as mapped, which makes a second map fail until the unmap. A discard does
    // not clear the CPU copy: the caller still sees the old bytes there, and those it does not
    // name in the unmap do not reach the driver.
    b->mapped = mode;
    out.data = b->mirror.data();
    out.rowPitch = out.slicePitch = b->desc().byteWidth;
    return true;
  }
  void unmapBuffer(GpuBuffer *buffer, Int offset, Int size) override {
    auto *b = static_cast<GlBuffer *>(buffer);
    if (!b || !b->mapped) return;
    Bool discard = b->mapped == GPU_MAP_WRITE_DISCARD;
    b->mapped = GPU_MAP(0);
    Int width = b->desc().byteWidth;
    if (size < 0) offset = 0, size = width;
    if (offset < 0 || offset > width) return;
    // Trims the range to the buffer: with 1024 bytes, offset 256 and size 1000, 768 bytes are
    // uploaded. The test subtracts, so offset plus size cannot overflow.
    if (size > width - offset) size = width - offset;
    if (onDeviceThread()) {
      enter();
      glBindBuffer(GL_COPY_WRITE_BUFFER, b->name);
      // glBufferData without data gives the same name fresh storage. Pending draws keep the old
      // storage, and the attribute pointers set by `applyVertices` stay valid because the name has
      // not changed.
      if (discard) glBufferData(GL_COPY_WRITE_BUFFER, width, nullptr, GL_DYNAMIC_DRAW);
      if (size > 0) glBufferSubData(GL_COPY_WRITE_BUFFER, offset, size, b->mirror.data() + offset);
      return;
    }
    // Off the device thread the bytes are copied first, as the buffer may be mapped and written
    // again before the queue gets to this upload.
    auto copy = std::make_shared<std::vector<Byte>>(b->mirror.begin() + offset, b->mirror.begin() + offset + size);
    run([b, offset, copy, discard, width] {
      glBindBuffer(GL_COPY_WRITE_BUFFER, b->name);
      if (discard) glBufferData(GL_COPY_WRITE_BUFFER, width, nullptr, GL_DYNAMIC_DRAW);
      if (!copy->empty()) glBufferSubData(GL_COPY_WRITE_BUFFER, offset, GLsizeiptr(copy->size()), copy->data());
    });
  }
  Bool readBuffer(GpuBuffer *buffer, Int offset, Int size, void *dest) override {
    auto *b = static_cast<GlBuffer *>(buffer);
    if (!b || !dest || !b->mirrored() || offset < 0 || size < 0 || Long(offset) + size > b->desc().byteWidth)
      return false;
    std::lock_guard lock(b->mirrorLock);
    std::memcpy(dest, b->mirror.data() + offset, size_t(size));
    return true;
  }

  // States --------------------------------------------------------------------------------------
  GpuState *createBlendState(const GpuBlendDesc &desc) override {
    auto *s = new GlState(this, GPU_STATE_BLEND);
    s->setBlend(desc);
    ++states;
    return s;
  }
  GpuState *createDepthStencilState(const GpuDepthStencilDesc &desc) override {
    auto *s = new GlState(this, GPU_STATE_DEPTH_STENCIL);
    s->setDepthStencil(desc);
    ++states;
    return s;
  }
  GpuState *createRasterizerState(const GpuRasterizerDesc &desc) override {
    auto *s = new GlState(this, GPU_STATE_RASTERIZER);
    s->setRasterizer(desc);
    ++states;
    return s;
  }
  GpuState *createSamplerState(const GpuSamplerDesc &desc) override {
    auto *s = new GlState(this, GPU_STATE_SAMPLER);
    s->setSampler(desc);
    ++states;
    run([s] {
      glGenSamplers(1, &s->samplerName);
      ++LiveNames;
      const GpuSamplerDesc &d = s->sampler();
      // The low seven bits hold the filter: 0x10 is linear minification, 0x04 linear
      // magnification, 0x01 linear between mips, and 0x40 anisotropic, which switches on the other
      // three. So 0x15 gives GL_LINEAR_MIPMAP_LINEAR with GL_LINEAR, and 0x14 gives
      // GL_LINEAR_MIPMAP_NEAREST with GL_LINEAR.
      Byte f = d.filter & 0x7F;
      Bool aniso = (f & 0x40) != 0;
      Bool min_lin = aniso || (f & 0x10), mag_lin = aniso || (f & 0x04), mip_lin = aniso || (f & 0x01);
      GLenum min = min_lin ? (mip_lin ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                           : (mip_lin ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
      glSamplerParameteri(s->samplerName, GL_TEXTURE_MIN_FILTER, GLint(min));
      glSamplerParameteri(s->samplerName, GL_TEXTURE_MAG_FILTER, mag_lin ? GL_LINEAR : GL_NEAREST);
      glSamplerParameteri(s->samplerName, GL_TEXTURE_WRAP_S, GLint(Address(d.addressU)));
      glSamplerParameteri(s->samplerName, GL_TEXTURE_WRAP_T, GLint(Address(d.addressV)));
      glSamplerParameteri(s->samplerName, GL_TEXTURE_WRAP_R, GLint(Address(d.addressW)));
      glSamplerParameterf(s->samplerName, GL_TEXTURE_LOD_BIAS, d.mipLodBias);
      glSamplerParameterf(s->samplerName, GL_TEXTURE_MIN_LOD, d.minLod);
      glSamplerParameterf(s->samplerName, GL_TEXTURE_MAX_LOD, d.maxLod);
      glSamplerParameterfv(s->samplerName, GL_TEXTURE_BORDER_COLOR, d.border);
      if (aniso && epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic"))
        glSamplerParameterf(s->samplerName, GL_TEXTURE_MAX_ANISOTROPY_EXT, d.maxAnisotropy);
      // Bit 0x80 makes it a comparison sampler; `compare` is read in that case alone.
      if (d.filter & 0x80) {
        glSamplerParameteri(s->samplerName, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glSamplerParameteri(s->samplerName, GL_TEXTURE_COMPARE_FUNC, GLint(Compare(d.compare)));
      }
    });
    return s;
  }

  // The immediate context (device thread) ---------------------------------------------------
  void setRenderTargets(Int count, GpuView *const *targets, GpuView *depth) override {
    if (!onDeviceThread()) return;
    // Has to come before the names are read: a view or texture made on another thread gets its GL
    // name from the queue that this call runs.
    enter();
    if (count < 0) count = 0;
    if (count > 8) count = 8;
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
    GLenum buffers[8];
    // Goes over all eight points and not just `count`, so that targets of the previous call do not
    // stay attached.
    for (Int i = 0; i < 8; ++i) {
      GpuView *v = i < count ? targets[i] : nullptr;
      auto *gv = static_cast<GlView *>(v);
      auto *t = gv ? static_cast<GlTexture *>(gv->texture()) : nullptr;
      attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, gv ? gv->textureName() : 0, t, gv ? gv->mip() : 0,
             gv ? gv->slice() : 0);
      buffers[i] = gv ? GL_COLOR_ATTACHMENT0 + i : GL_NONE;
      boundTargets[i] = v;
    }
    glDrawBuffers(8, buffers);
    // Clears depth and stencil together first. When a depth-only format follows a packed one,
    // attaching it alone would leave the old stencil in place.
    glFramebufferTexture(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, 0, 0);
    auto *dv = static_cast<GlView *>(depth);
    Bool read_only = false;
    if (dv) {
      auto *t = static_cast<GlTexture *>(dv->texture());
      attach(GL_FRAMEBUFFER, DepthAttachment(t), t->name, t, 0, 0);
      read_only = dv->readOnly();
      // Sampling an attached texture sees earlier writes only after a barrier.
      if (read_only && t->depthWritten) {
        // The flag falls here and is raised again by a clear or by a draw into a writable view.
        // Binding the read-only view twice without a write in between therefore costs one barrier.
        glTextureBarrier();
        ++barrierCount;
        t->depthWritten = false;
      }
    }
    boundDepth = depth;
    boundCount = count;
    if (read_only != depthReadOnly) {
      depthReadOnly = read_only;
      applyWriteMasks();
    }
  }
  // Depth and stencil write masks of the bound state, off while a read-only depth view is bound.
  void applyWriteMasks() {
    // Combines what the bound state asks for with the read-only view. The request stays in
    // `depthMask` and `stencilWriteMask`, so it takes effect again when a writable view is bound,
    // without the caller setting its state anew.
    glDepthMask(depthMask && !depthReadOnly ? GL_TRUE : GL_FALSE);
    glStencilMask(depthReadOnly ? 0 : stencilWriteMask);
  }
  // A draw into a writable depth attachment.
  void noteDepthWrite() {
    // The texture is marked even if the depth test or the state's mask kept the draw from writing;
    // the cost of that is an extra barrier.
    if (!boundDepth || depthReadOnly) return;
    static_cast<GlTexture *>(boundDepth->texture())->depthWritten = true;
  }
  // A texture that dies while attached leaves the framebuffer.
  void forget(GpuTexture *t) {
    Bool hit = false;
    for (Int i = 0; i < 8; ++i)
      if (boundTargets[i] && boundTargets[i]->texture() == t) hit = true;
    if (boundDepth && boundDepth->texture() == t) hit = true;
    // The dying texture takes the whole set of targets down with it, not just its own attachment.
    if (hit) setRenderTargets(0, nullptr, nullptr);
  }

  void clearRenderTarget(GpuView *target, const Flt color[4]) override {
    if (!onDeviceThread() || !target) return;
    enter();
    auto *v = static_cast<GlView *>(target);
    auto *t = static_cast<GlTexture *>(v->texture());
    // The clear has a framebuffer of its own, so a view can be cleared without being bound and the
    // current targets stay attached.
    glBindFramebuffer(GL_FRAMEBUFFER, clearFbo);
    attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, v->textureName(), t, v->mip(), v->slice());
    GLenum buffer = GL_COLOR_ATTACHMENT0;
    glDrawBuffers(1, &buffer);
    // Clears ignore the scissor and the write masks.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(1, 1, 1, 1);
    // GL_FRAMEBUFFER_SRGB stays on here, so for an sRGB view the colour is taken as linear and
    // encoded when it is stored.
    glClearBufferfv(GL_COLOR, 0, color);
    glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
    if (scissorOn) glEnable(GL_SCISSOR_TEST);
    attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, 0, t, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
  }
  void clearDepthStencil(GpuView *depth, UInt flags, Flt value, Byte stencil) override {
    if (!onDeviceThread() || !depth) return;
    enter();
    auto *t = static_cast<GlTexture *>(depth->texture());
    glBindFramebuffer(GL_FRAMEBUFFER, clearFbo);
    attach(GL_FRAMEBUFFER, DepthAttachment(t), t->name, t, 0, 0);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    // A stencil flag on a format without stencil is ignored: both flags on format 40 clear the
    // depth alone, and the stencil flag by itself clears nothing. For a packed format with both
    // flags, one call does both.
    Bool has_stencil = t->gl.format == GL_DEPTH_STENCIL;
    if ((flags & GPU_CLEAR_DEPTH) && (flags & GPU_CLEAR_STENCIL) && has_stencil)
      glClearBufferfi(GL_DEPTH_STENCIL, 0, value, stencil);
    else if (flags & GPU_CLEAR_DEPTH)
      glClearBufferfv(GL_DEPTH, 0, &value);
    else if ((flags & GPU_CLEAR_STENCIL) && has_stencil) {
      GLint s = stencil;
      glClearBufferiv(GL_STENCIL, 0, &s);
    }
    t->depthWritten = true;
    // The clear needed open masks. This brings back those of the bound state, or keeps writing off
    // while a read-only view is bound.
    applyWriteMasks();
    if (scissorOn) glEnable(GL_SCISSOR_TEST);
    attach(GL_FRAMEBUFFER, DepthAttachment(t), 0, t, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
  }

  void setBlendState(GpuState *state, const Flt factor[4], UInt sampleMask) override {
    if (!onDeviceThread() || !state) return;
    enter();
    const GpuBlendDesc &d = state->blend();
    if (d.enable) {
      glEnable(GL_BLEND);
      glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
      glBlendFuncSeparate(BlendFactor(d.srcColor), BlendFactor(d.dstColor), BlendFactor(d.srcAlpha),
                          BlendFactor(d.dstAlpha));
    } else {
      glDisable(GL_BLEND);
    }
    // Bits 0 to 3 are red, green, blue and alpha, so a mask of 0x7 leaves alpha untouched. The
    // result is kept for `clearRenderTarget` and the ramp pass, which change the GL mask and then
    // put this one back.
    for (Int i = 0; i < 4; ++i) colorMask[i] = (d.writeMask >> i) & 1;
    glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
    // Without a factor the last blend constant stays in force.
    if (factor) glBlendColor(factor[0], factor[1], factor[2], factor[3]);
    if (sampleMask != 0xFFFFFFFFu) {
      glEnable(GL_SAMPLE_MASK);
      glSampleMaski(0, sampleMask);
    } else {
      glDisable(GL_SAMPLE_MASK);
    }
  }
  void setDepthStencilState(GpuState *state, UInt ref) override {
    if (!onDeviceThread() || !state) return;
    enter();
    const GpuDepthStencilDesc &d = state->depthStencil();
    if (d.depthEnable) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
    // Kept instead of being sent to GL, because a read-only depth view may overrule it;
    // `applyWriteMasks` at the end works out the masks in force.
    depthMask = d.depthWrite;
    glDepthFunc(Compare(d.depthFunc));
    if (d.stencilEnable) {
      glEnable(GL_STENCIL_TEST);
      glStencilFunc(Compare(d.stencilFunc), GLint(ref), d.readMask);
      glStencilOp(StencilOp(d.failOp), StencilOp(d.depthFailOp), StencilOp(d.passOp));
      stencilWriteMask = d.writeMask;
    } else {
      glDisable(GL_STENCIL_TEST);
      stencilWriteMask = 0xFF;
    }
    applyWriteMasks();
  }
  void setRasterizerState(GpuState *state) override {
    if (!onDeviceThread() || !state) return;
    enter();
    // Without `frontCCW` the caller's front faces are clockwise. The negated y turns them
    // counterclockwise, so GL is told GL_CCW, and culling front or back keeps its meaning.
    const GpuRasterizerDesc &d = state->rasterizer();
    glPolygonMode(GL_FRONT_AND_BACK, d.fill == GPU_FILL_WIREFRAME ? GL_LINE : GL_FILL);
    if (d.cull == GPU_CULL_NONE) glDisable(GL_CULL_FACE);
    else {
      glEnable(GL_CULL_FACE);
      glCullFace(d.cull == GPU_CULL_FRONT ? GL_FRONT : GL_BACK);
    }
    // Clip y is negated in the vertex stage, which mirrors the winding.
    glFrontFace(d.frontCCW ? GL_CW : GL_CCW);
    // GL has no separate switch for depth clipping: clamping the depth is what turns it off, hence
    // the reversed sense.
    if (d.depthClip) glDisable(GL_DEPTH_CLAMP);
    else glEnable(GL_DEPTH_CLAMP);
    // Remembered because clears and blits switch the scissor off and have to know whether to put
    // it back.
    scissorOn = d.scissor;
    if (d.scissor) glEnable(GL_SCISSOR_TEST);
    else glDisable(GL_SCISSOR_TEST);
    if (d.depthBias || d.slopeScaledDepthBias) {
      glEnable(GL_POLYGON_OFFSET_FILL);
      // GL takes the slope factor first and the constant bias second.
      glPolygonOffset(d.slopeScaledDepthBias, Flt(d.depthBias));
    } else {
      glDisable(GL_POLYGON_OFFSET_FILL);
    }
    if (d.antialiasedLines) glEnable(GL_LINE_SMOOTH);
    else glDisable(GL_LINE_SMOOTH);
  }
  void setViewport(const GpuViewport &v) override {
    if (!onDeviceThread()) return;
    enter();
    // Top-left coordinates go to GL unchanged. With y negated in the vertex stage, row 0 of a
    // target is the top of the picture, so GL's lower-left origin falls on the caller's top-left.
    // The picture is turned over when it goes to the window.
    glViewport(GLint(v.x), GLint(v.y), GLsizei(v.width), GLsizei(v.height));
    glDepthRange(v.minDepth, v.maxDepth);
  }
  void setScissor(const GpuRect &r) override {
    if (!onDeviceThread()) return;
    enter();
    // A reversed rectangle becomes an empty one, since GL raises an error for a negative size.
    glScissor(r.left, r.top, r.right - r.left > 0 ? r.right - r.left : 0, r.bottom - r.top > 0 ? r.bottom - r.top : 0);
  }
  GpuInputLayout *createInputLayout(const GpuInputElement *elements, Int count) override {
    if (!GpuInputLayoutValid(elements, count)) return nullptr;
    ++layoutCount;
    return new GlLayout(this, elements, count);
  }
  void setInputLayout(GpuInputLayout *l) override {
    if (!onDeviceThread()) return;
    enter();
    // The comparison is by address. `forget` clears the pointer when a layout dies, so a new
    // layout at the old address is not taken for the bound one.
    if (layout == l) return;
    layout = static_cast<GlLayout *>(l);
    vertexDirty = true;
  }
  void setVertexBuffer(Int slot, GpuBuffer *buffer, Int stride, Int offset) override {
    if (!onDeviceThread() || slot != 0) return;
    enter();
    if (offset < 0) offset = 0;
    if (vertexBuffer == buffer && vertexStride == stride && vertexOffset == offset) return;
    vertexBuffer = static_cast<GlBuffer *>(buffer);
    vertexStride = stride;
    vertexOffset = offset;
    vertexDirty = true;
  }
  void setIndexBuffer(GpuBuffer *buffer, Int format, Int offset) override {
    if (!onDeviceThread()) return;
    enter();
    indexBuffer = static_cast<GlBuffer *>(buffer);
    // A format other than GPU_INDEX_32 counts as 16-bit.
    indexSize = format == GPU_INDEX_32 ? 4 : 2;
    indexOffset = offset < 0 ? 0 : offset;
    // The index binding belongs to the vertex array and is made at once, unlike the vertex buffer,
    // which waits for `applyVertices`.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer ? indexBuffer->name : 0);
  }
  // The layout's elements onto the vertex array: an element whose bytes fit the stride reads the
  // buffer, every other location its constant.
  void applyVertices() {
    if (!vertexDirty) return;
    vertexDirty = false;
    UInt wanted = 0;
    // Without a layout, a buffer that has its GL name and a positive stride, `wanted` stays 0 and
    // the shader inputs fall back to their constants.
    if (layout && vertexBuffer && vertexBuffer->name && vertexStride > 0) {
      glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer->name);
      for (Int i = 0; i < layout->count(); ++i) {
        const GpuInputElement &e = layout->element(i);
        Int location = GpuInputLocation(e.semantic, e.index);
        GlAttribFormat f = AttribFormat(e.format);
        // With a stride of 12, a three-float element (format 6, 12 bytes) at offset 8 would end at
        // 20 and is left out; at offset 0 it ends at 12 and is read.
        if (location < 0 || !f.size || e.offset + GpuVertexFormatSize(e.format) > vertexStride) continue;
        const void *at = reinterpret_cast<const void *>(intptr_t(vertexOffset + e.offset));
        if (f.integer)
          glVertexAttribIPointer(GLuint(location), f.size, f.type, vertexStride, at);
        else
          glVertexAttribPointer(GLuint(location), f.size, f.type, f.normalized ? GL_TRUE : GL_FALSE, vertexStride, at);
        wanted |= 1u << location;
      }
      glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    // Switches the locations whose state differs from the last time. Bit n of `enabledAttribs`
    // stands for location n being enabled in the vertex array.
    for (Int l = 0; l < GPU_INPUT_LOCATIONS; ++l) {
      UInt bit = 1u << l;
      if ((wanted & bit) && !(enabledAttribs & bit)) glEnableVertexAttribArray(GLuint(l));
      if (!(wanted & bit) && (enabledAttribs & bit)) glDisableVertexAttribArray(GLuint(l));
    }
    enabledAttribs = wanted;
  }
  // A buffer or layout that dies while bound is unbound first.
  void forget(GlBuffer *b) {
    // Marking the input dirty makes the next draw turn off the attributes that pointed into this
    // buffer.
    if (vertexBuffer == b) vertexBuffer = nullptr, vertexDirty = true;
    if (indexBuffer == b) {
      indexBuffer = nullptr;
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
  }
  void forget(GlLayout *l) {
    if (layout == l) layout = nullptr, vertexDirty = true;
  }
  void setTopology(UInt value) override {
    if (!onDeviceThread()) return;
    enter();
    static const GLenum modes[] = {GL_TRIANGLES, GL_POINTS, GL_LINES, GL_LINE_STRIP, GL_TRIANGLES, GL_TRIANGLE_STRIP};
    // Values 1 to 5 index the table. Others mark the topology as not drawable, and `prepareDraw`
    // then turns draws away; entry 0 is filler that keeps the numbers lined up.
    topologyDrawable = value >= 1 && value <= 5;
    topology = topologyDrawable ? modes[value] : GL_TRIANGLES;
  }
  void setClipPlane(Bool on) override {
    if (!onDeviceThread()) return;
    clipPlaneOn = on;  // applied at the draw, by what its vertex shader writes
  }
  void setSamplers(GPU_STAGE stage, Int slot, Int count, GpuState *const *samplers) override {
    if (!onDeviceThread() || stage >= GPU_STAGE_NUM) return;
    enter();
    // Applied per unit at the draw, by what the program samples with each slot.
    for (Int i = 0; i < count; ++i)
      if (slot + i >= 0 && slot + i < 16) samplerSlots[stage][slot + i] = samplers[i];
  }

  // Shaders -------------------------------------------------------------------------------------
  GpuShader *createShader(GPU_STAGE stage, const char *source, Int length, const char *label) override {
    if ((stage != GPU_STAGE_VERTEX && stage != GPU_STAGE_PIXEL) || !source || length <= 0) return nullptr;
    ++shaderCount;
    return new GlShader(this, stage, source, length, label);
  }
  void setShader(GPU_STAGE stage, GpuShader *shader) override {
    if (!onDeviceThread() || stage >= GPU_STAGE_NUM) return;
    enter();
    current[stage] = static_cast<GlShader *>(shader);
  }
  void setConstantBuffers(GPU_STAGE stage, Int slot, Int count, GpuBuffer *const *buffers) override {
    if (!onDeviceThread() || (stage != GPU_STAGE_VERTEX && stage != GPU_STAGE_PIXEL)) return;
    enter();
    // Uniform bindings 0 to 15 belong to the vertex stage and 16 to 31 to the pixel stage.
    // `program` assigns the shader blocks by the same rule, so the two have to change together.
    GLuint base = stage == GPU_STAGE_VERTEX ? 0 : 16;
    for (Int i = 0; i < count; ++i) {
      if (slot + i < 0 || slot + i >= 16) continue;
      auto *b = static_cast<GlBuffer *>(buffers[i]);
      glBindBufferBase(GL_UNIFORM_BUFFER, base + GLuint(slot + i), b ? b->name : 0);
    }
  }
  void setShaderResources(GPU_STAGE stage, Int slot, Int count, GpuView *const *views) override {
    if (!onDeviceThread() || (stage != GPU_STAGE_VERTEX && stage != GPU_STAGE_PIXEL)) return;
    enter();
    // The split has to match the units `program` gives its samplers: vertex image 3 is unit 23,
    // pixel image 3 is unit 3.
    Int base = stage == GPU_STAGE_VERTEX ? 20 : 0;
    for (Int i = 0; i < count; ++i) {
      if (slot + i < 0 || slot + i >= 20) continue;
      Int unit = base + slot + i;
      auto *v = static_cast<GlView *>(views[i]);
      glActiveTexture(GL_TEXTURE0 + GLenum(unit));
      if (v) {
        GLenum target = static_cast<GlTexture *>(v->texture())->target;
        // A unit keeps one texture per target, so the old one would stay bound beside the new one;
        // its target is emptied first.
        if (unitTarget[unit] && unitTarget[unit] != target) glBindTexture(unitTarget[unit], 0);
        glBindTexture(target, v->textureName());
        unitTarget[unit] = target;
      } else if (unitTarget[unit]) {
        glBindTexture(unitTarget[unit], 0);
        unitTarget[unit] = 0;
      }
    }
    // Back to the scratch unit, so that a later upload does not bind its texture over an image set
    // here.
    glActiveTexture(kScratchUnit);
  }

  GLuint compile(GlShader *s) {
    if (s->name) return s->name;
    // GLSL wants #version first and #extension before the code, so these lines go in front as a
    // string of their own, and the source follows without a version line.
    std::string prelude = "#version 330 core\n";
    prelude += s->stage() == GPU_STAGE_VERTEX ? "#define KO_VS 1\n" : "#define KO_PS 1\n";
    if (depth01) prelude += "#define KO_DEPTH01 1\n";
    // Per-sample programs read gl_SampleID, which shades every sample.
    if (sampleShading && s->stage() == GPU_STAGE_PIXEL)
      prelude += "#extension GL_ARB_sample_shading : enable\n#define KO_SAMPLE_SHADING 1\n";
    const GLchar *parts[2] = {prelude.c_str(), s->source.c_str()};
    const GLint lengths[2] = {GLint(prelude.size()), GLint(s->source.size())};
    s->name = glCreateShader(s->stage() == GPU_STAGE_VERTEX ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    ++LiveNames;
    glShaderSource(s->name, 2, parts, lengths);
    DriverCall([&] { glCompileShader(s->name); });
    GLint ok = 0;
    glGetShaderiv(s->name, GL_COMPILE_STATUS, &ok);
    // `GpuFatal` does not return, so callers can rely on getting a compiled shader.
    if (!ok) GpuFatal((std::string("Can't compile shader \"") + s->label + "\":\n" + InfoLog(s->name, false)).c_str());
    if (debugOutput) glObjectLabel(GL_SHADER, s->name, -1, s->label.c_str());
    return s->name;
  }
  static std::string InfoLog(GLuint name, Bool program) {
    GLint n = 0;
    if (program) glGetProgramiv(name, GL_INFO_LOG_LENGTH, &n);
    else glGetShaderiv(name, GL_INFO_LOG_LENGTH, &n);
    // The length GL reports includes the ending zero, and one character is kept when there is no
    // log. Returning `c_str()` cuts the result at that zero.
    std::string log(size_t(n > 0 ? n : 1), '\0');
    if (program) glGetProgramInfoLog(name, GLsizei(log.size()), nullptr, log.data());
    else glGetShaderInfoLog(name, GLsizei(log.size()), nullptr, log.data());
    return log.c_str();
  }
  // Blocks are named ko_b<slot>_<buffer> and samplers ko_<v|p><image slot>s<sampler slot>_<image>.
  static Bool ParseSlots(const char *name, const char *prefix, Int &a, Int &b) {
    // `ko_b3_Frame` with the prefix `ko_b` gives a = 3 and b = -1; `ko_p2s5_Image` with `ko_p`
    // gives a = 2 and b = 5. A missing number, or something other than an underscore after the
    // last one, makes the name not match.
    size_t n = std::strlen(prefix);
    if (std::strncmp(name, prefix, n) != 0) return false;
    char *end = nullptr;
    a = Int(std::strtol(name + n, &end, 10));
    if (end == name + n) return false;
    b = -1;
    if (*end == 's') {
      const char *from = end + 1;
      b = Int(std::strtol(from, &end, 10));
      if (end == from) return false;
    }
    return *end == '_';
  }

  GlProgram *program(GlShader *vs, GlShader *ps) {
    // A pair is compiled and linked the first time it is asked for, which is normally inside a
    // draw; later draws find it in the map. A shader already compiled for another pair is used
    // again.
    auto key = std::make_pair(vs, ps);
    auto it = programs.find(key);
    if (it != programs.end()) return it->second;
    auto *p = new GlProgram;
    p->placeholder = vs->placeholder() || ps->placeholder();
    p->name = glCreateProgram();
    ++LiveNames;
    glAttachShader(p->name, compile(vs));
    glAttachShader(p->name, compile(ps));
    DriverCall([&] { glLinkProgram(p->name); });
    GLint ok = 0;
    glGetProgramiv(p->name, GL_LINK_STATUS, &ok);
    std::string label = vs->label == ps->label ? vs->label : vs->label + " + " + ps->label;
    if (!ok) GpuFatal((std::string("Can't link shaders \"") + label + "\":\n" + InfoLog(p->name, true)).c_str());
    if (debugOutput) glObjectLabel(GL_PROGRAM, p->name, -1, label.c_str());
    GLint blocks = 0;
    glGetProgramiv(p->name, GL_ACTIVE_UNIFORM_BLOCKS, &blocks);
    for (GLint i = 0; i < blocks; ++i) {
      char name[256];
      glGetActiveUniformBlockName(p->name, GLuint(i), sizeof name, nullptr, name);
      Int slot, unused;
      if (!ParseSlots(name, "ko_b", slot, unused) || slot < 0 || slot >= 16) continue;
      // A vertex block in slot 3 gets binding 3, a pixel block in slot 3 gets 19. A block used by
      // both stages has one binding in GL, and the vertex stage decides it.
      GLint in_vs = 0;
      glGetActiveUniformBlockiv(p->name, GLuint(i), GL_UNIFORM_BLOCK_REFERENCED_BY_VERTEX_SHADER, &in_vs);
      glUniformBlockBinding(p->name, GLuint(i), GLuint(in_vs ? slot : 16 + slot));
    }
    GLint uniforms = 0;
    glGetProgramiv(p->name, GL_ACTIVE_UNIFORMS, &uniforms);
    // glUniform1i writes to the program in use, so this one is made current for the loop, and the
    // program of the last draw is put back afterwards.
    glUseProgram(p->name);
    for (GLint i = 0; i < uniforms; ++i) {
      char name[256];
      GLint size = 0;
      GLenum type = 0;
      glGetActiveUniform(p->name, GLuint(i), sizeof name, nullptr, &size, &type, name);
      Int image, sampler;
      Bool vertex = ParseSlots(name, "ko_v", image, sampler), pixel = !vertex && ParseSlots(name, "ko_p", image, sampler);
      if (!(vertex || pixel) || sampler < 0 || sampler >= 16 || image < 0 || image >= 20) continue;
      // A name starting `ko_v1s0_` goes to unit 21 with sampler slot 0 of the vertex stage, one
      // starting `ko_p2s5_` to unit 2 with slot 5 of the pixel stage.
      GLuint unit = GLuint(vertex ? 20 + image : image);
      glUniform1i(glGetUniformLocation(p->name, name), GLint(unit));
      p->samplers.push_back({unit, Byte(vertex ? GPU_STAGE_VERTEX : GPU_STAGE_PIXEL), Byte(sampler)});
    }
    glUseProgram(usedProgram ? usedProgram->name : 0);
    programs[key] = p;
    return p;
  }
  void deleteProgram(GlProgram *p) {
    // `prepareDraw` compares addresses, so the pointer is cleared to keep a later program at the
    // same address from passing for the one in use.
    if (usedProgram == p) {
      glUseProgram(0);
      usedProgram = nullptr;
    }
    glDeleteProgram(p->name);
    --LiveNames;
    delete p;
  }
  // The programs of a shader that dies go with it.
  void forget(GlShader *s) {
    // Unbinds the shader as well, so draws are turned away until another one is set for that
    // stage.
    for (Int i = 0; i < GPU_STAGE_NUM; ++i)
      if (current[i] == s) current[i] = nullptr;
    for (auto it = programs.begin(); it != programs.end();)
      if (it->first.first == s || it->first.second == s) {
        deleteProgram(it->second);
        it = programs.erase(it);
      } else {
        ++it;
      }
  }

  // The program of the bound shaders with its samplers and the vertex input; null when nothing
  // can be drawn.
  GlProgram *prepareDraw() {
    // Both stages have to be set. A draw turned away here is not counted.
    GlShader *vs = current[GPU_STAGE_VERTEX], *ps = current[GPU_STAGE_PIXEL];
    if (!vs || !ps || !topologyDrawable) return nullptr;
    GlProgram *p = program(vs, ps);
    if (p != usedProgram) {
      glUseProgram(p->name);
      usedProgram = p;
    }
    for (const GlProgram::SamplerUse &use : p->samplers) {
      auto *state = static_cast<GlState *>(samplerSlots[use.stage][use.slot]);
      // Name 0 unbinds the sampler object, and the unit then follows the parameters of the texture
      // itself.
      GLuint n = state ? state->samplerName : 0;
      if (unitSampler[use.unit] != n) {
        glBindSampler(use.unit, n);
        unitSampler[use.unit] = n;
      }
    }
    applyVertices();
    Bool clip = clipPlaneOn && vs->clips();
    if (clip != clipDistanceOn) {
      if (clip) glEnable(GL_CLIP_DISTANCE0);
      else glDisable(GL_CLIP_DISTANCE0);
      clipDistanceOn = clip;
    }
    // Counted once the pair is ready, so a draw that its caller then drops for an empty or
    // out-of-range count is included.
    ++drawCount;
    if (p->placeholder) ++placeholderDrawCount;
    return p;
  }
  void draw(Int count, Int start) override {
    if (!onDeviceThread()) return;
    enter();
    if (!prepareDraw()) return;
    if (count > 0) {
      DriverCall([&] { glDrawArrays(topology, start < 0 ? 0 : start, count); });
      noteDepthWrite();
    }
  }
  void drawIndexed(Int count, Int startIndex, Int baseVertex) override {
    if (!onDeviceThread()) return;
    enter();
    if (!indexBuffer || !indexBuffer->name || !prepareDraw()) return;
    if (count <= 0 || startIndex < 0) return;
    // With 600 bytes of 16-bit indexes and offset 0, start 290 and count 12 would end at (290 +
    // 12) * 2 = 604, so the draw is dropped. The sum uses Long to keep large values from wrapping.
    Long end = indexOffset + (Long(startIndex) + count) * indexSize;
    if (end > indexBuffer->desc().byteWidth) return;  // past the buffer: D3D draws nothing either
    // With an index buffer bound, GL takes this pointer as a byte offset into it and not as an
    // address.
    const void *at = reinterpret_cast<const void *>(intptr_t(indexOffset + Long(startIndex) * indexSize));
    DriverCall([&] {
      glDrawElementsBaseVertex(topology, count, indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, at, baseVertex);
    });
    noteDepthWrite();
  }
  void drawIndexedInstanced(Int count, Int instances, Int startIndex, Int baseVertex) override {
    if (!onDeviceThread()) return;
    enter();
    if (!indexBuffer || !indexBuffer->name || !prepareDraw()) return;
    if (count <= 0 || startIndex < 0 || instances <= 0) return;
    // The instance count plays no part in the range, since the instances read the same indexes.
    Long end = indexOffset + (Long(startIndex) + count) * indexSize;
    if (end > indexBuffer->desc().byteWidth) return;
    const void *at = reinterpret_cast<const void *>(intptr_t(indexOffset + Long(startIndex) * indexSize));
    DriverCall([&] {
      glDrawElementsInstancedBaseVertex(topology, count, indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, at,
                                        instances, baseVertex);
    });
    noteDepthWrite();
  }

  void setLabel(GpuBuffer *buffer, const char *label) override {
    auto *b = static_cast<GlBuffer *>(buffer);
    if (!b || !label || b->desc().usage == GPU_USAGE_STAGING) return;
    std::string text = label;
    run([this, b, text] {
      if (debugOutput && b->name) glObjectLabel(GL_BUFFER, b->name, -1, text.c_str());
    });
  }
  void setLabel(GpuTexture *texture, const char *label) override {
    auto *t = static_cast<GlTexture *>(texture);
    if (!t || !label || t->desc().usage == GPU_USAGE_STAGING) return;
    std::string text = label;
    run([this, t, text] {
      if (debugOutput && t->name) glObjectLabel(GL_TEXTURE, t->name, -1, text.c_str());
    });
  }

  // Swap chain ----------------------------------------------------------------------------------
  Bool createSwapChain(NativeWindow *, Int width, Int height, Int format) override {
    // The old back buffer goes first. After a refusal below there is therefore no back buffer, and
    // `present` returns false until a chain has been made.
    releaseSwapChain();
    GpuTextureDesc d;
    d.width = width < 1 ? 1 : width;
    d.height = height < 1 ? 1 : height;
    d.format = format == 28 ? 28 : 29;
    d.bind = GPU_BIND_RENDER_TARGET | GPU_BIND_SHADER_RESOURCE;
    if (d.width > caps_.maxTextureSize || d.height > caps_.maxTextureSize) return false;
    back = static_cast<GlTexture *>(createTexture(d, nullptr));
    return back != nullptr;
  }
  Bool resizeSwapChain(Int width, Int height) override {
    if (!back) return false;
    // The format is read into the argument before `createSwapChain` releases the buffer it comes
    // from.
    return createSwapChain(nullptr, width, height, back->desc().format);
  }
  void releaseSwapChain() override {
    if (back) {
      // The raw view is tied to the storage of this back buffer. With its name zeroed,
      // `backRawView` makes a new one for the next buffer.
      run([this] { DeleteTexture(backRaw); });
      back->release();
      back = nullptr;
    }
  }
  GpuTexture *backBuffer() override { return back; }

  // The back buffer onto the window: raw bytes (no sRGB step), rows from the top, through the
  // gamma ramp when one is set.
  void blitToWindow() {
    Int w = 0, h = 0;
    // The size in pixels, which can differ from the window's own units on a scaled display and
    // from the back buffer.
    SDL_GL_GetDrawableSize(window, &w, &h);
    if (rampOn) {
      drawThroughRamp(w, h);
      return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, blitRead);
    attach(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, back->name, back, 0, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_FRAMEBUFFER_SRGB);
    // The target rectangle runs from h to 0, which turns the picture over: row 0 of the back
    // buffer lands at the window's highest y, its top. If the sizes differ, the picture is scaled
    // by taking the nearest pixel.
    glBlitFramebuffer(0, 0, back->desc().width, back->desc().height, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glEnable(GL_FRAMEBUFFER_SRGB);
    if (scissorOn) glEnable(GL_SCISSOR_TEST);
    attach(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, 0, back, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
  }
  // The ramp pass -------------------------------------------------------------------------------
  static constexpr GLenum kRampUnit = GL_TEXTURE0 + 45, kBackUnit = GL_TEXTURE0 + 46;
  void releaseRamp() {
    DeleteTexture(rampTexture);
    DeleteTexture(backRaw);
    if (rampProgram) {
      glDeleteProgram(rampProgram);
      --LiveNames;
      rampProgram = 0;
    }
    for (GLuint &n : rampShaders)
      if (n) {
        glDeleteShader(n);
        --LiveNames;
        n = 0;
      }
  }
  void buildRampProgram() {
    // Makes three vertices from the vertex number alone, without a buffer: (-1, -1), (3, -1) and
    // (-1, 3). Clipped to the window, this one triangle covers all of it.
    static const char *vs =
        "#version 330 core\n"
        "void main() {\n"
        "  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);\n"
        "  gl_Position = vec4(p, 0.0, 1.0);\n"
        "}\n";
    // Reads the back buffer from the other end in y: with 720 rows, window row 0 takes row 719. A
    // channel times 255 plus 0.5 gives back its stored byte, which is the column in the ramp
    // texture; the row is 0, 1 or 2 for red, green or blue.
    static const char *fs =
        "#version 330 core\n"
        "uniform sampler2D ko_back;\n"
        "uniform sampler2D ko_ramp;\n"
        "out vec4 ko_out;\n"
        "void main() {\n"
        "  ivec2 size = textureSize(ko_back, 0);\n"
        "  ivec2 p = ivec2(gl_FragCoord.xy);\n"
        "  vec4 c = texelFetch(ko_back, ivec2(p.x, size.y - 1 - p.y), 0);\n"
        "  ivec3 i = ivec3(c.rgb * 255.0 + 0.5);\n"
        "  ko_out = vec4(texelFetch(ko_ramp, ivec2(i.r, 0), 0).r, texelFetch(ko_ramp, ivec2(i.g, 1), 0).r,\n"
        "                texelFetch(ko_ramp, ivec2(i.b, 2), 0).r, c.a);\n"
        "}\n";
    const char *sources[2] = {vs, fs};
    GLenum kinds[2] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
    rampProgram = glCreateProgram();
    ++LiveNames;
    for (Int i = 0; i < 2; ++i) {
      rampShaders[i] = glCreateShader(kinds[i]);
      ++LiveNames;
      glShaderSource(rampShaders[i], 1, &sources[i], nullptr);
      glCompileShader(rampShaders[i]);
      GLint ok = 0;
      glGetShaderiv(rampShaders[i], GL_COMPILE_STATUS, &ok);
      if (!ok) GpuFatal(("Can't compile the gamma pass:\n" + InfoLog(rampShaders[i], false)).c_str());
      glAttachShader(rampProgram, rampShaders[i]);
    }
    glLinkProgram(rampProgram);
    GLint ok = 0;
    glGetProgramiv(rampProgram, GL_LINK_STATUS, &ok);
    if (!ok) GpuFatal(("Can't link the gamma pass:\n" + InfoLog(rampProgram, true)).c_str());
    glUseProgram(rampProgram);
    glUniform1i(glGetUniformLocation(rampProgram, "ko_back"), GLint(kBackUnit - GL_TEXTURE0));
    glUniform1i(glGetUniformLocation(rampProgram, "ko_ramp"), GLint(kRampUnit - GL_TEXTURE0));
    glUseProgram(usedProgram ? usedProgram->name : 0);
  }
  // The back buffer's bytes as stored: a linear view of it, made again for a new back buffer.
  GLuint backRawView() {
    if (!backRaw) {
      // Sampled directly, a back buffer in format 29 would be decoded from sRGB. Seen as GL_RGBA8
      // its values are the stored bytes divided by 255, which the shader can turn back into ramp
      // columns.
      backRaw = GenTexture();
      glTextureView(backRaw, GL_TEXTURE_2D, back->name, GL_RGBA8, 0, 1, 0, 1);
    }
    return backRaw;
  }
  void drawThroughRamp(Int w, Int h) {
    if (!rampProgram) buildRampProgram();
    // Everything the pass changes is put back, so the cached state above stays true.
    GLint viewport[4], polygon[2];
    // Viewport and polygon mode are asked from GL because the device keeps no copy of them. Colour
    // mask, program and framebuffer are restored from its own records.
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_POLYGON_MODE, polygon);
    // These could cut, blend, convert or drop the covering triangle, so their state is noted and
    // they are switched off for the pass.
    const GLenum caps[] = {GL_BLEND, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_CULL_FACE, GL_SCISSOR_TEST,
                           GL_FRAMEBUFFER_SRGB, GL_SAMPLE_MASK, GL_MULTISAMPLE, GL_DEPTH_CLAMP, GL_RASTERIZER_DISCARD,
                           GL_CLIP_DISTANCE0};
    GLboolean was[sizeof caps / sizeof caps[0]];
    for (size_t i = 0; i < sizeof caps / sizeof caps[0]; ++i) {
      was[i] = glIsEnabled(caps[i]);
      glDisable(caps[i]);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColorMask(1, 1, 1, 1);
    glUseProgram(rampProgram);
    glActiveTexture(kBackUnit);
    glBindTexture(GL_TEXTURE_2D, backRawView());
    glActiveTexture(kRampUnit);
    glBindTexture(GL_TEXTURE_2D, rampTexture);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(kBackUnit);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(kScratchUnit);
    glUseProgram(usedProgram ? usedProgram->name : 0);
    glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
    glPolygonMode(GL_FRONT_AND_BACK, GLenum(polygon[0]));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    for (size_t i = 0; i < sizeof caps / sizeof caps[0]; ++i)
      if (was[i]) glEnable(caps[i]);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
  }
  void setGammaRamp(const UShort *ramp) override {
    ++gammaRampCount;
    Bool identity = true;
    std::shared_ptr<std::vector<UShort>> copy;
    if (ramp) {
      // The identity maps byte i to i * 257: 0 to 0, 1 to 257, 255 to 65535. It is treated like a
      // null ramp, so that `blitToWindow` takes the plain blit.
      for (Int c = 0; c < 3 && identity; ++c)
        for (Int i = 0; i < 256; ++i)
          if (ramp[c * 256 + i] != UShort(i * 257)) {
            identity = false;
            break;
          }
      if (!identity) copy = std::make_shared<std::vector<UShort>>(ramp, ramp + 3 * 256);
    }
    run([this, copy] {
      // Switched inside the job, in queue order, so that a present queued earlier still uses the
      // earlier ramp.
      rampOn = copy != nullptr;
      if (!copy) return;
      if (!rampTexture) {
        rampTexture = GenTexture();
        glBindTexture(GL_TEXTURE_2D, rampTexture);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_R16, 256, 3);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      }
      glBindTexture(GL_TEXTURE_2D, rampTexture);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
      // The texture takes the caller's layout without rearranging: entry c * 256 + i lands in
      // column i of row c.
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 256, 3, GL_RED, GL_UNSIGNED_SHORT, copy->data());
    });
  }

  Bool present(Int sync) override {
    if (!back) return false;
    run([this, sync] {
      // Looked at again, as the swap chain may have been released between the queueing and this
      // run.
      if (!back) return;
      if (sync != swapInterval) {
        SDL_GL_SetSwapInterval(sync);
        swapInterval = sync;
      }
      // The driver compiles its blit on the first present; what it keeps is its own.
      ForeignHeapScope driver;
      blitToWindow();
      SDL_GL_SwapWindow(window);
    });
    return true;
  }
  Int outputCount() override { return SDL_GetNumVideoDisplays() > 0 ? SDL_GetNumVideoDisplays() : 0; }
  Int outputModes(Int output, Int *sizes, Int maxModes) override {
    Int n = SDL_GetNumDisplayModes(output);
    if (n < 0) return 0;
    // This count can be larger than what a second call writes, since modes that SDL fails to
    // describe are skipped there.
    if (!sizes) return n;
    Int written = 0;
    for (Int i = 0; i < n && written < maxModes; ++i) {
      SDL_DisplayMode mode;
      if (SDL_GetDisplayMode(output, i, &mode) != 0) continue;
      sizes[written * 2] = mode.w;
      sizes[written * 2 + 1] = mode.h;
      ++written;
    }
    return written;
  }
  Int refreshRate() override {
    SDL_DisplayMode mode;
    if (!window || SDL_GetWindowDisplayMode(window, &mode) != 0) return 0;
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
  }
  void flush() override {
    runSync([] {
      glFinish();
      return true;
    });
  }
  void submit() override {
    run([] { glFlush(); });
  }

  GpuStats stats() const override {
    GpuStats s;
    s.textures = textures;
    s.views = views;
    s.buffers = buffers;
    s.states = states;
    s.driverObjects = LiveNames;
    s.queued = queuedTotal;
    {
      std::lock_guard lock(queueLock);
      s.waiting = Long(queue.size());
    }
    s.calls = callCount;
    s.shaders = shaderCount;
    s.programs = Long(programs.size());
    s.draws = drawCount;
    s.placeholderDraws = placeholderDrawCount;
    s.layouts = layoutCount;
    s.barriers = barrierCount;
    s.gammaRamps = gammaRampCount;
    return s;
  }
};

void GlTexture::destroy() {
  // The count falls at once on the releasing thread, while the GL name and the object go through
  // the queue, behind jobs that still use them. On the device thread the object is gone when `run`
  // returns, so nothing may touch its members after that.
  GlDevice *d = device_;
  --d->textures;
  // Staging textures have no GL part, so they are freed right here on whichever thread lets go
  // last.
  if (desc_.usage == GPU_USAGE_STAGING) {
    delete this;
    return;
  }
  d->run([this, d] {
    d->forget(this);
    DeleteTexture(name);
    delete this;
  });
}
void GlView::destroy() {
  GlDevice *d = device_;
  --d->views;
  d->run([this, d] {
    // A bound view takes the whole set of targets down, so the framebuffer does not keep a name
    // that is about to be deleted. Deleting the view also releases its texture, which may run
    // `GlTexture::destroy` from inside this job.
    for (Int i = 0; i < 8; ++i)
      if (d->boundTargets[i] == this) d->setRenderTargets(0, nullptr, nullptr);
    if (d->boundDepth == this) d->setRenderTargets(0, nullptr, nullptr);
    DeleteTexture(own);
    delete this;
  });
}
void GlBuffer::destroy() {
  GlDevice *d = device_;
  --d->buffers;
  if (desc_.usage == GPU_USAGE_STAGING) {
    delete this;
    return;
  }
  d->run([this, d] {
    d->forget(this);
    if (name) {
      glDeleteBuffers(1, &name);
      --LiveNames;
    }
    delete this;
  });
}
void GlLayout::destroy() {
  GlDevice *d = device_;
  --d->layoutCount;
  d->run([this, d] {
    d->forget(this);
    delete this;
  });
}
void GlShader::destroy() {
  GlDevice *d = device_;
  --d->shaderCount;
  d->run([this, d] {
    // The programs built from this shader go first, as the map is keyed by its address.
    d->forget(this);
    if (name) {
      glDeleteShader(name);
      --LiveNames;
    }
    delete this;
  });
}
void GlState::destroy() {
  GlDevice *d = device_;
  --d->states;
  d->run([this, d] {
    // Deleting a sampler unbinds it in GL. The driver may give the same number to the next
    // sampler, and an old entry here would then make `prepareDraw` leave out a bind it needs.
    for (GLuint &n : d->unitSampler)
      if (samplerName && n == samplerName) n = 0;
    for (auto &stage : d->samplerSlots)
      for (GpuState *&slot : stage)
        if (slot == this) slot = nullptr;
    if (samplerName) {
      glDeleteSamplers(1, &samplerName);
      --LiveNames;
    }
    delete this;
  });
}
}  // namespace

GpuDevice *GpuCreateGL(NativeWindow *native, Bool software) {
  // The window has to be made with SDL_WINDOW_OPENGL, and the calling thread becomes the device
  // thread. Null means that a need was not met; a context already made is destroyed again first.
  auto *window = reinterpret_cast<SDL_Window *>(native);
  if (!window || !(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL)) return nullptr;
  SDL_GLContext context;
  {
    ForeignHeapScope driver;  // the driver and its compiler load here
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The window itself needs no depth or stencil, because scenes are drawn into textures and the
    // window receives the finished back buffer.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, software ? 0 : 1);
    // Every build reports the driver's errors, to the handler or the log.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_DEBUG_FLAG);
    context = SDL_GL_CreateContext(window);
  }
  if (!context) return nullptr;
  // The floor is 3.3. Storage, views and image copies are core from 4.3 and the texture barrier
  // from 4.5; below those versions the extensions have to be there. A 4.4 driver is therefore
  // asked for GL_ARB_texture_barrier alone.
  if (epoxy_gl_version() < 33 ||
      (epoxy_gl_version() < 43 &&
       !(epoxy_has_gl_extension("GL_ARB_texture_storage") && epoxy_has_gl_extension("GL_ARB_texture_view") &&
         epoxy_has_gl_extension("GL_ARB_copy_image"))) ||
      (epoxy_gl_version() < 45 && !epoxy_has_gl_extension("GL_ARB_texture_barrier"))) {
    ForeignHeapScope driver;
    SDL_GL_DeleteContext(context);
    return nullptr;
  }
  // The driver stays loaded once it is: no reload for the next device, and a leak check at exit
  // still finds what the driver holds, where its own globals point to it.
  KeepLoadedLibraries();
  auto *d = new GlDevice;
  d->window = window;
  d->context = context;
  d->thread = std::this_thread::get_id();
  GLint max_size = 0, max_samples = 0, max_draw_buffers = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
  glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
  glGetIntegerv(GL_MAX_DRAW_BUFFERS, &max_draw_buffers);
  // Reported as feature level 10.1, and limited to what that level gives.
  d->setCaps().featureLevel = 0xa100;
  d->setCaps().software = software;
  // Callers see at most 8192 pixels, 8 samples and 8 targets even if the driver offers more. The 8
  // also matches the fixed arrays in `setRenderTargets`.
  d->setCaps().maxTextureSize = max_size < 8192 ? max_size : 8192;
  d->setCaps().maxSamples = max_samples < 8 ? max_samples : 8;
  d->setCaps().maxColorTargets = max_draw_buffers < 8 ? max_draw_buffers : 8;
  d->setCaps().maxAnisotropy = 16;
  d->setCaps().compressedS3TC = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc") &&
                            epoxy_has_gl_extension("GL_EXT_texture_sRGB");
  d->setCaps().bptc = epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_texture_compression_bptc");
  {
    ForeignHeapScope driver;  // what the driver allocates for the probe is its own
    for (Int f = 0; f < GpuFormatCount; ++f)
      d->setCaps().support[f] = ProbeSupport(f, d->caps().maxSamples, d->caps().compressedS3TC, d->caps().bptc);
  }
  glGenVertexArrays(1, &d->vao);
  ++LiveNames;
  // A core profile cannot draw without a vertex array. This one stays bound for the life of the
  // device, and `applyVertices` changes it in place.
  glBindVertexArray(d->vao);
  // What an input reads without a buffer behind it; the bone indexes are integers.
  for (GLuint l = 0; l < GLuint(GPU_INPUT_LOCATIONS); ++l) glVertexAttrib4f(l, 0, 0, 0, 1);
  // Comes after the loop because it replaces the float value set for location 8, which shaders
  // read as integers.
  glVertexAttribI4ui(8, 0, 0, 0, 0);
  d->drawFbo = GenFramebuffer();
  d->clearFbo = GenFramebuffer();
  d->blitRead = GenFramebuffer();
  d->blitDraw = GenFramebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, d->drawFbo);
  // Writes to sRGB targets are encoded while this is on; other targets are not affected. The blits
  // switch it off for raw values and on again afterwards, so it has to be on between calls.
  glEnable(GL_FRAMEBUFFER_SRGB);
  glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
  glEnable(GL_MULTISAMPLE);
  d->sampleShading = epoxy_has_gl_extension("GL_ARB_sample_shading");
  glActiveTexture(kScratchUnit);
  if (ClipControlWanted && (epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control"))) {
    // Clip depth then runs from 0 to 1, as in D3D. Without clip control GL keeps -1 to 1,
    // `depth01` stays false and `compile` leaves out KO_DEPTH01, so the shader source can tell the
    // two cases apart.
    glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    d->depth01 = true;
  }
  // Comes after the format probe, which provokes errors on purpose and clears them itself; with
  // the callback in place they would be reported as real ones.
  if (epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_KHR_debug")) {
    glEnable(GL_DEBUG_OUTPUT);
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    glDebugMessageCallback(DebugMessage, nullptr);
    // Silences everything and then lets two types through. The order matters, since a later call
    // overrides an earlier one.
    glDebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, 0, nullptr, GL_FALSE);
    glDebugMessageControl(GL_DONT_CARE, GL_DEBUG_TYPE_ERROR, GL_DONT_CARE, 0, nullptr, GL_TRUE);
    glDebugMessageControl(GL_DONT_CARE, GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR, GL_DONT_CARE, 0, nullptr, GL_TRUE);
    d->debugOutput = true;
  }
  return d;
}

Long GpuGLLiveObjects() { return LiveNames; }

// The handler is shared by all devices, and a null one sends errors to the log again.
void GpuGLSetErrorHandler(void (*handler)(const char *message)) { ErrorHandler = handler; }
Long GpuGLErrors() { return ErrorCount; }
void GpuGLUseClipControl(Bool on) { ClipControlWanted = on; }
Bool GpuGLClipControl(const GpuDevice *device) {
  return device && device->backend() == GPU_BACKEND_GL && static_cast<const GlDevice *>(device)->depth01;
}

Bool GpuGLInspect(GpuDevice *device, GpuShader *vs, GpuShader *ps, GpuGLProgramInfo &info) {
  if (!device || device->backend() != GPU_BACKEND_GL || !device->onDeviceThread() || !vs || !ps) return false;
  auto *d = static_cast<GlDevice *>(device);
  d->drain();
  // Links the pair if no draw has used it yet, so shaders can be looked at without drawing. A
  // source that does not compile ends in `GpuFatal` here too.
  GlProgram *p = d->program(static_cast<GlShader *>(vs), static_cast<GlShader *>(ps));
  info = GpuGLProgramInfo();
  GLint blocks = 0;
  glGetProgramiv(p->name, GL_ACTIVE_UNIFORM_BLOCKS, &blocks);
  std::vector<std::string> block_names;
  block_names.resize(size_t(blocks));
  for (GLint i = 0; i < blocks; ++i) {
    char name[256];
    glGetActiveUniformBlockName(p->name, GLuint(i), sizeof name, nullptr, name);
    block_names[size_t(i)] = name;
    // A block used by both stages counts in both totals but is listed once, with its one binding.
    GLint in_vs = 0, in_ps = 0, binding = 0;
    glGetActiveUniformBlockiv(p->name, GLuint(i), GL_UNIFORM_BLOCK_REFERENCED_BY_VERTEX_SHADER, &in_vs);
    glGetActiveUniformBlockiv(p->name, GLuint(i), GL_UNIFORM_BLOCK_REFERENCED_BY_FRAGMENT_SHADER, &in_ps);
    glGetActiveUniformBlockiv(p->name, GLuint(i), GL_UNIFORM_BLOCK_BINDING, &binding);
    info.blocks[0] += in_vs ? 1 : 0;
    info.blocks[1] += in_ps ? 1 : 0;
    info.blockNames.push_back(name);
    info.blockBindings.push_back(binding);
  }
  GLint uniforms = 0;
  glGetProgramiv(p->name, GL_ACTIVE_UNIFORMS, &uniforms);
  for (GLint i = 0; i < uniforms; ++i) {
    char name[256];
    GLint size = 0;
    GLenum type = 0;
    GLuint index = GLuint(i);
    glGetActiveUniform(p->name, index, sizeof name, nullptr, &size, &type, name);
    GLint block = -1, offset = -1, array_stride = 0, matrix_stride = 0;
    glGetActiveUniformsiv(p->name, 1, &index, GL_UNIFORM_BLOCK_INDEX, &block);
    glGetActiveUniformsiv(p->name, 1, &index, GL_UNIFORM_OFFSET, &offset);
    glGetActiveUniformsiv(p->name, 1, &index, GL_UNIFORM_ARRAY_STRIDE, &array_stride);
    glGetActiveUniformsiv(p->name, 1, &index, GL_UNIFORM_MATRIX_STRIDE, &matrix_stride);
    // A uniform outside a block has block index -1. Among those, samplers are counted by their
    // prefix; members of blocks go on to be listed with their offsets and strides.
    if (block < 0) {
      if (!std::strncmp(name, "ko_v", 4)) ++info.samplers[0];
      else if (!std::strncmp(name, "ko_p", 4)) ++info.samplers[1];
      continue;
    }
    GpuGLUniform u;
    u.block = block_names[size_t(block)];
    u.name = name;
    u.offset = offset;
    u.arrayStride = array_stride;
    u.matrixStride = matrix_stride;
    info.uniforms.push_back(u);
  }
  return true;
}

// Formats are probed while a device is created, so this has to be set before that; -1 refuses
// none.
void SetGpuGLProbeRefusal(Int format) { probe_refused = format; }

Bool GpuGLReadWindow(GpuDevice *device, void *dest, Int width, Int height) {
  if (!device || device->backend() != GPU_BACKEND_GL || !device->onDeviceThread() || !dest) return false;
  auto *d = static_cast<GlDevice *>(device);
  d->drain();
  if (!d->back) return false;
  // Puts the back buffer into the window afresh and reads it before a swap, because after a swap
  // the contents of the window's back buffer are undefined.
  d->blitToWindow();
  std::vector<Byte> rows(size_t(width) * height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  glBindFramebuffer(GL_FRAMEBUFFER, d->drawFbo);
  // The window's rows count from the bottom.
  for (Int y = 0; y < height; ++y)
    std::memcpy(static_cast<Byte *>(dest) + size_t(y) * width * 4, rows.data() + size_t(height - 1 - y) * width * 4,
                size_t(width) * 4);
  return true;
}
}  // namespace Ko::Platform
