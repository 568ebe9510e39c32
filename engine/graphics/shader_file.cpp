// Shader files: the registries, the loader and technique look-up with its lazy stage shaders.
#include <climits>
#include <cstring>

#include "engine/core/exit.h"
#include "engine/core/log.h"
#include "engine/core/memory.h"
#include "engine/graphics/display.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/shader_main.h"
#include "engine/graphics/shader_recipe.h"
#include "engine/io/file.h"
#include "engine/platform/gpu/gpu.h"

namespace Ko {
Int CompareBytes(const String8 &a, const String8 &b) {
  // The sign is reduced to -1, 0 or 1. ShaderFile::search uses the same strcmp order on technique
  // names.
  Int c = std::strcmp(a(), b());
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

Cache<ShaderFile> ShaderFiles("Shader", 16, [](ShaderFile &file, const String &name) { return file.load(name); });
template <> Cache<ShaderFile> &CacheOf<ShaderFile>() { return ShaderFiles; }
// Loaded files keep plain pointers to the entries of these registries, and parameters point into
// the buffers' data. An entry therefore has to stay at its address for as long as any file or
// parameter refers to it.
ThreadSafeMap<String8, ShaderBuffer> ShaderBuffers(64, CompareBytes);
ThreadSafeMap<String8, ShaderParam> ShaderParams(256, CompareBytes);
ThreadSafeMap<String8, ShaderImage> ShaderImages(64, CompareBytes);
SyncLock ShaderLock;

namespace {
using Platform::GpuDevice;

// D3D's limit of a constant buffer; anything larger is no shader file's.
constexpr UInt kMaxBufferSize = 65536;

GpuDevice *Dev() { return Display::device; }

String SourceSuffix(const char *file, Int line) {
  // Names the place in this source that refused the data, not a place in the shader file.
  return EmptyString + u"\nFile: \"" + file + u"\"\nLine: " + line;
}

// Reads the fixed-width fields of the format; short reads clear the stream's ok flag.
template <typename T> T Raw(File &f) {
  // Starts from zero, so a read that delivers nothing gives a defined value. Zero can look valid,
  // which is why callers test the stream's ok flag before relying on what they read.
  T v{};
  f.get(&v, sizeof(T));
  return v;
}
UInt VarUInt(File &f) {
  UInt v = 0;
  f.getUInt(v);
  return v;
}

[[noreturn]] void ConflictExit(const String8 &name, const String &file) {
  // The registry entry is already in use with its first layout, and writing through a second one
  // would corrupt values, so a conflict ends the program where a damaged file is merely refused.
  Exit(EmptyString + u"Shader Param \"" + name + u"\"\nfrom Shader File \"" + file +
       u"\"\nAlready exists in Shader Constants Map but with different parameters.\n"
       u"This means that some of your shaders were compiled with different headers.\n"
       u"Please recompile your shaders.");
}

// A parameter record as read, checked before it reaches the registry.
struct ParamRecord {
  String8 name;
  UInt cpuSize = 0, gpuSize = 0, elements = 0;
  Memt<ShaderParam::Translation, 5461> entries;  // relative to the buffer start until rebased
  Int firstGpu = 0;                              // the GPU offset the rebase took off
};

// The translation of a parameter record, expanded to every element. False for a damaged one.
Bool ReadTranslation(File &f, ParamRecord &p, UInt bufferSize, String &why) {
  // A single parameter stores just an entry count, while an array stores two strides and the entry
  // count as 16-bit fields. An element count of 0 is expanded like 1, but the record keeps the 0
  // it was read with.
  UInt per, elements = p.elements;
  Int gpu_stride = 0, cpu_stride = 0;
  if (elements <= 1) {
    per = VarUInt(f);
    elements = 1;
  } else {
    gpu_stride = Raw<UShort>(f);
    cpu_stride = Raw<UShort>(f);
    per = Raw<UShort>(f);
  }
  if (!f.ok) return false;
  if (per == 0) {
    why = u"has an empty translation";
    return false;
  }
  // An entry is three 4-byte integers, hence 12. Testing the count against the stream first keeps
  // a damaged count from causing a huge allocation.
  if (!CountFits(f, per, 12)) return false;
  // Real entries never overlap and hold at least a byte, so a table larger than the buffer is
  // damage, not a layout.
  if (ULong(per) * elements > bufferSize) {
    why = u"has more translation entries than its buffer has bytes";
    return false;
  }
  // The product was checked in 64 bits against the buffer size, which the loader limits to 65536,
  // so it fits an Int.
  p.entries.setNum(Int(per * elements));
  for (UInt i = 0; i < per; ++i) {
    ShaderParam::Translation &t = p.entries[Int(i)];
    t.cpuOffset = Raw<Int>(f);
    t.gpuOffset = Raw<Int>(f);
    t.size = Raw<Int>(f);
  }
  if (!f.ok) return false;
  // The file holds the entries of element 0 only; the rest follow from the strides. With a CPU
  // stride of 12 and a GPU stride of 16, an entry at CPU 0 and GPU 64 becomes CPU 24 and GPU 96
  // for element 2. The elements lie one after another in the table.
  for (UInt e = 1; e < elements; ++e)
    for (UInt i = 0; i < per; ++i) {
      ShaderParam::Translation t = p.entries[Int(i)];
      // Offsets past the 32-bit range become -1, which the bounds check below refuses.
      Long cpu = Long(t.cpuOffset) + Long(e) * cpu_stride, gpu = Long(t.gpuOffset) + Long(e) * gpu_stride;
      t.cpuOffset = cpu <= INT_MAX ? Int(cpu) : -1;
      t.gpuOffset = gpu <= INT_MAX ? Int(gpu) : -1;
      p.entries[Int(e * per + i)] = t;
    }
  // Every entry inside the buffer and the CPU record; the parameter's bytes inside the buffer.
  for (const ShaderParam::Translation &t : p.entries)
    if (t.cpuOffset < 0 || t.gpuOffset < 0 || t.size < 0 || Long(t.cpuOffset) + t.size > Long(p.cpuSize) ||
        Long(t.gpuOffset) + t.size > Long(bufferSize)) {
      why = u"lies outside its buffer or record";
      return false;
    }
  // The first entry defines where the parameter starts. Were a later one to lie before it, its
  // offset would turn negative in the rebase below.
  Long first = p.entries[0].gpuOffset;
  for (const ShaderParam::Translation &t : p.entries)
    if (t.gpuOffset < first) {
      why = u"starts before its first entry";
      return false;
    }
  // Default values are copied as one block of gpuSize bytes from the parameter's start, so the
  // whole block has to lie inside the buffer, not just the entries.
  if (first + Long(p.gpuSize) > Long(bufferSize)) {
    why = u"lies outside its buffer";
    return false;
  }
  // Offsets become relative to the parameter's own data pointer: 64 and 96 turn into 0 and 32, and
  // firstGpu keeps the 64.
  for (ShaderParam::Translation &t : p.entries) t.gpuOffset -= Int(first);
  p.firstGpu = Int(first);
  return true;
}

Bool SameTranslation(const Memc<ShaderParam::Translation> &a, const Memt<ShaderParam::Translation, 5461> &b) {
  if (a.count() != b.count()) return false;
  // Order counts: the same entries listed in another sequence are a mismatch.
  for (Int i = 0; i < a.count(); ++i)
    if (a[i].cpuOffset != b[i].cpuOffset || a[i].gpuOffset != b[i].gpuOffset || a[i].size != b[i].size) return false;
  return true;
}

// Holds both registries for the buffer section, buffers first.
struct RegistryLocks {
  // Code that needs both locks must take them in this order, or two threads could block each
  // other. The destructor releases them on every early return of the loader.
  RegistryLocks() {
    ShaderBuffers.lock();
    ShaderParams.lock();
  }
  ~RegistryLocks() {
    ShaderParams.unlock();
    ShaderBuffers.unlock();
  }
};
}  // namespace

// Buffers ---------------------------------------------------------------------------------------
void ShaderBuffer::create(Int bytes, const String8 &label) {
  // Only the device side changes here. The CPU copy, the declared size and the variants are left
  // to the caller.
  if (buffer && Dev()) Platform::GpuRelease(buffer);
  buffer = nullptr;
  size = 0;
  // Without a device the buffer stays null with size 0. The loader still allocates the CPU copy,
  // so parameters can be written all the same.
  if (!Dev()) return;
  Platform::GpuBufferDesc d;
  d.byteWidth = bytes;
  d.usage = Platform::GPU_USAGE_DEFAULT;
  d.bind = Platform::GPU_BIND_CONSTANT_BUFFER;
  buffer = Dev()->createBuffer(d, nullptr);
  if (!buffer) Exit(u"Can't create Constant Buffer");
  Dev()->setLabel(buffer, label());
  size = bytes;
}

void ShaderBuffer::del() {
  Bool device = Dev() != nullptr;
  // Element 0 is left out because it is the full buffer, released separately below.
  for (Int i = variants.count() - 1; i >= 1; --i)
    if (device) Platform::GpuRelease(variants[i].buffer);
  // The current buffer may be any one of the variants, so releasing it as well would release that
  // one twice. It counts as the owner only when there are no variants.
  Platform::GpuBuffer *full = variants.count() ? variants[0].buffer : buffer;
  if (device && full) full->release();
  variants.freeAll();
  buffer = nullptr;
  size = fullSize = 0;
  // Parameters hold plain pointers into this memory and to the changed flag, so none of this
  // buffer's parameters may be used afterwards.
  Free(data);
  changed = false;
  bindSlot = -1;
}

// Loading ---------------------------------------------------------------------------------------
Bool ShaderFile::load(const String &name) {
  del();
  File f;
  if (!f.read(MainShaders.path + name)) return false;
  return load(f, name);
}

Bool ShaderFile::load(File &f, const String &name) {
  del();
  String why;
  // Empties this file only. Buffers, parameters and images already registered stay, since other
  // files may share them, and a later file still has to agree with their layout. Returning false
  // lets each check leave in one statement.
  auto refuse = [&](const String &reason) {
    WriteLogLine(EmptyString + u"Shader File \"" + name + u"\" refused: " + reason);
    del();
    return false;
  };
  Byte magic[4] = {};
  f.get(magic, 4);
  Byte format = Raw<Byte>(f);
  UInt version = VarUInt(f);
  if (!f.ok || std::memcmp(magic, "SHDR", 4) != 0 || format != 0 || version != 0) {
    del();
    return false;
  }

  // Buffers, with their parameters.
  UInt buffer_count = VarUInt(f);
  // The last argument is the least number of bytes one record takes: here one each for name, size,
  // slot and parameter count. A damaged count is thus refused before anything is allocated for it.
  if (!CountFits(f, buffer_count, 4)) return refuse(u"a buffer count beyond its size");
  Memt<ShaderBuffer *, 256> buffers;
  buffers.setNum(Int(buffer_count));
  {
    // Held for the whole section because an entry is created first and filled in over several
    // steps; another loader must not meet it half done.
    RegistryLocks locks;
    Memt<const ShaderParam *, 256> declared;  // by this file, to find a name given twice
    for (UInt b = 0; b < buffer_count; ++b) {
      String8 buffer_name;
      f.getStr(buffer_name);
      UInt size = VarUInt(f);
      SByte slot = Raw<SByte>(f);
      UInt param_count = VarUInt(f);
      if (!f.ok) return refuse(u"a short buffer record");
      if (!buffer_name.is()) return refuse(u"a buffer without a name");
      // Zero is refused for a second reason: a declared size of 0 is how a newly created registry
      // entry is recognised below. Direct3D wants constant buffers in multiples of 16 bytes.
      if (size == 0 || size > kMaxBufferSize || size % 16)
        return refuse(EmptyString + u"buffer \"" + buffer_name + u"\" of an impossible size");
      if (slot >= 16) return refuse(EmptyString + u"buffer \"" + buffer_name + u"\" bound beyond slot 15");
      // The 15 bytes are one for the name, twelve for the three sizes and one each for the
      // translation and the default flag.
      if (!CountFits(f, param_count, 15)) return refuse(u"a parameter count beyond its size");
      ShaderBuffer *buffer = ShaderBuffers.getOrCreate(buffer_name);
      // Equal names give the same registry entry, so comparing pointers finds duplicates.
      for (UInt i = 0; i < b; ++i)
        if (buffers[Int(i)] == buffer) return refuse(EmptyString + u"buffer \"" + buffer_name + u"\" given twice");
      buffers[Int(b)] = buffer;
      if (buffer->fullSize == 0) {
        buffer->create(Int(size), buffer_name);
        buffer->data = static_cast<Byte *>(AllocZero(Long(size) + 32));
        // Makes the first technique that uploads this buffer send its initial contents, even if no
        // parameter is ever set.
        buffer->changed = true;
        buffer->fullSize = Int(size);
        // Any negative slot is stored as -1, and the comparison for an existing buffer folds
        // negatives the same way.
        buffer->bindSlot = slot < 0 ? SByte(-1) : slot;
        if (buffer->bindSlot >= 0 && Dev()) {
          // The display lock covers the device and the binding caches. It is taken while both
          // registry locks are held, so code holding the display lock must not wait for the
          // registries.
          SyncLocker display(D.lock());
          BindFixedBuffer(*buffer);
        }
      } else {
        if (Int(size) != buffer->fullSize) ConflictExit(buffer_name, name);
        if (Int(slot < 0 ? -1 : slot) != buffer->bindSlot)
          Exit(EmptyString + u"ShaderBuffer was expected to be bound at slot " + Int(slot));
      }

      for (UInt i = 0; i < param_count; ++i) {
        ParamRecord p;
        f.getStr(p.name);
        p.cpuSize = Raw<UInt>(f);
        p.gpuSize = Raw<UInt>(f);
        p.elements = Raw<UInt>(f);
        if (!f.ok) return refuse(u"a short parameter record");
        String8 &pn = p.name;
        if (!pn.is()) return refuse(u"a parameter without a name");
        // A zero CPU size marks a new parameter entry further down, so a record may not carry one.
        if (p.cpuSize == 0) return refuse(EmptyString + u"parameter \"" + pn + u"\" without a size");
        if (!ReadTranslation(f, p, size, why)) {
          // ReadTranslation leaves the reason empty when the stream simply ran out.
          if (!why.is()) why = u"a short translation";
          return refuse(EmptyString + u"parameter \"" + pn + u"\" " + why);
        }
        Byte has_default = Raw<Byte>(f);
        if (!f.ok) return refuse(u"a short parameter record");
        if (has_default && !CountFits(f, p.gpuSize, 1))
          return refuse(EmptyString + u"parameter \"" + pn + u"\" defaults cut off");

        ShaderParam *param = ShaderParams.getOrCreate(pn);
        // Finds a name repeated within this file. A parameter known from an earlier file is fine
        // and is compared instead.
        for (const ShaderParam *d : declared)
          if (d == param) return refuse(EmptyString + u"parameter \"" + pn + u"\" given twice");
        declared.New() = param;
        if (param->cpuSize == 0) {
          param->data = buffer->data + p.firstGpu;
          // All parameters of a buffer share its flag, so setting one of them marks the whole
          // buffer for upload.
          param->changed = &buffer->changed;
          param->cpuSize = p.cpuSize;
          param->size = p.gpuSize;
          param->elements = p.elements;
          param->fullTranslation.setNum(p.entries.count());
          // Copied in full before optimize runs; later files are compared against fullTranslation.
          for (Int k = 0; k < p.entries.count(); ++k) param->fullTranslation[k] = p.entries[k];
          param->optimize();
          // Defaults are stored in the buffer's own layout and go straight into the CPU copy,
          // without the translation.
          if (has_default) f.get(param->data, p.gpuSize);
        } else {
          // The address of the changed flag identifies the buffer, so this also catches a
          // parameter that moved to a different one.
          if (param->changed != &buffer->changed || param->cpuSize != p.cpuSize || param->size != p.gpuSize ||
              param->elements != p.elements || !SameTranslation(param->fullTranslation, p.entries))
            ConflictExit(pn, name);
          // Defaults count only for the file that first registers the parameter. Later ones are
          // skipped, so loading another file does not overwrite values set since.
          if (has_default) f.pos(f.pos() + p.gpuSize);
        }
      }
    }
  }

  // Images.
  UInt image_count = VarUInt(f);
  if (!CountFits(f, image_count, 1)) return refuse(u"an image count beyond its size");
  Memt<ShaderImage *, 256> images;
  images.setNum(Int(image_count));
  for (UInt i = 0; i < image_count; ++i) {
    String8 image_name;
    f.getStr(image_name);
    if (!f.ok) return refuse(u"a short image list");
    // An image entry needs no set-up beyond its name, so no lock is held across this loop.
    images[Int(i)] = ShaderImages.getOrCreate(image_name);
  }

  // Link sets.
  UInt sets = VarUInt(f);
  if (!CountFits(f, sets, 1)) return refuse(u"a link-set count beyond its size");
  // The outer and inner lists get their final size while the sets are read. Techniques point
  // straight into them, so they must not be resized afterwards.
  bufferLinkSets.setNum(Int(sets));
  for (UInt s = 0; s < sets; ++s) {
    UInt n = VarUInt(f);
    // A link is a slot byte and a 16-bit index, three bytes in all.
    if (!CountFits(f, n, 3)) return refuse(u"a link count beyond its size");
    Memc<Shader::BufferLink> &set = bufferLinkSets[Int(s)];
    set.setNum(Int(n));
    for (UInt k = 0; k < n; ++k) {
      Byte slot = Raw<Byte>(f);
      UShort index = Raw<UShort>(f);
      // The slot later indexes the binding caches unchecked, so this test is what keeps it in
      // range.
      if (slot >= 16)
        return refuse(EmptyString + u"Buffer index: " + Int(slot) + u", is too big" + SourceSuffix(__FILE__, __LINE__));
      if (index >= buffer_count) return refuse(EmptyString + u"Invalid ShaderBuffer index" + SourceSuffix(__FILE__, __LINE__));
      // The index refers to this file's own buffer list and is resolved to the registry entry
      // here, so binding needs no look-up.
      set[Int(k)] = Shader::BufferLink{slot, buffers[index]};
    }
  }
  sets = VarUInt(f);
  if (!CountFits(f, sets, 1)) return refuse(u"a link-set count beyond its size");
  imageLinkSets.setNum(Int(sets));
  for (UInt s = 0; s < sets; ++s) {
    UInt n = VarUInt(f);
    if (!CountFits(f, n, 3)) return refuse(u"a link count beyond its size");
    Memc<Shader::ImageLink> &set = imageLinkSets[Int(s)];
    set.setNum(Int(n));
    for (UInt k = 0; k < n; ++k) {
      Byte slot = Raw<Byte>(f);
      UShort index = Raw<UShort>(f);
      if (slot >= 20)
        return refuse(EmptyString + u"Image index: " + Int(slot) + u", is too big" + SourceSuffix(__FILE__, __LINE__));
      if (index >= image_count) return refuse(EmptyString + u"Invalid ShaderImage index" + SourceSuffix(__FILE__, __LINE__));
      set[Int(k)] = Shader::ImageLink{slot, images[index]};
    }
  }
  // Missing data can read as zeros, which pass the range checks above, so the stream itself is
  // tested before the links are relied on.
  if (!f.ok) return refuse(u"short link sets");

  // Elements, per stage.
  for (Int stage = 0; stage < 4; ++stage) {
    UInt n = VarUInt(f);
    if (!CountFits(f, n, 1)) return refuse(u"an element count beyond its size");
    data[stage].setNum(Int(n));
    for (UInt i = 0; i < n; ++i) {
      UInt size = VarUInt(f);
      if (!CountFits(f, size, 1)) return refuse(u"an element beyond its size");
      Memc<Byte> &bytes = data[stage][Int(i)].bytes;
      // An empty element is accepted; validate finds no bytes in it and leaves that stage without
      // a shader.
      bytes.setNum(Int(size));
      if (size) f.get(bytes.data(), size);
      if (!f.ok) {
        data[stage].clear();
        return refuse(u"a short element");
      }
    }
  }

  // Techniques.
  UInt technique_count = VarUInt(f);
  // At least 34 bytes each: one for the name, sixteen for four element indices, sixteen for eight
  // set indices and one for the upload count.
  if (!CountFits(f, technique_count, 34)) return refuse(u"a technique count beyond its size");
  shaders.setNum(Int(technique_count));
  for (UInt t = 0; t < technique_count; ++t) {
    Shader &s = shaders[Int(t)];
    f.getStr(s.name);
    // Not checked against the element lists, since an index out of range is how a technique says
    // it lacks that stage.
    for (Int stage = 0; stage < 4; ++stage) s.dataIndex[stage] = Raw<UInt>(f);
    UShort buffer_sets[4], image_sets[4];
    for (UShort &i : buffer_sets) i = Raw<UShort>(f);
    for (UShort &i : image_sets) i = Raw<UShort>(f);
    UInt uploads = VarUInt(f);
    if (!f.ok) return refuse(u"a short technique");
    for (Int stage = 0; stage < 4; ++stage) {
      if (buffer_sets[stage] >= bufferLinkSets.count())
        return refuse(EmptyString + u"Buffer Bind Index out of range" + SourceSuffix(__FILE__, __LINE__));
      if (image_sets[stage] >= imageLinkSets.count())
        return refuse(EmptyString + u"Image Bind Index out of range" + SourceSuffix(__FILE__, __LINE__));
      const Memc<Shader::BufferLink> &bl = bufferLinkSets[buffer_sets[stage]];
      const Memc<Shader::ImageLink> &il = imageLinkSets[image_sets[stage]];
      // The technique borrows the set's memory. Several techniques and stages can share one set.
      s.bufferLinks[stage] = {bl.data(), bl.count()};
      s.imageLinks[stage] = {il.data(), il.count()};
    }
    if (!CountFits(f, uploads, 2)) return refuse(u"an upload count beyond its size");
    s.uploads.setNum(Int(uploads));
    for (UInt u = 0; u < uploads; ++u) {
      UShort index = Raw<UShort>(f);
      if (index >= buffer_count) return refuse(EmptyString + u"Invalid ShaderBuffer index" + SourceSuffix(__FILE__, __LINE__));
      s.uploads[Int(u)] = buffers[index];
    }
    if (!f.ok) return refuse(u"a short technique");
  }
  return f.ok ? true : refuse(u"a short file");
}

void ShaderFile::del() {
  Bool device = Dev() != nullptr;
  for (Memc<ShaderData> &list : data)
    for (ShaderData &d : list) {
      // The element lists own the stage shaders and techniques merely copy the pointers, so one
      // shared by many techniques is released once, here.
      if (device && d.shader) d.shader->release();
      d.shader = nullptr;
    }
  for (Memc<ShaderData> &list : data) list.freeAll();
  // Techniques go before the link sets they point into.
  shaders.freeAll();
  bufferLinkSets.freeAll();
  imageLinkSets.freeAll();
}

// Look-up -----------------------------------------------------------------------------------------
Shader *ShaderFile::search(const Char8 *name) {
  // A binary search over lo up to but excluding hi. It depends on the file's techniques being
  // sorted in byte order; one out of place could be missed although it exists.
  Int lo = 0, hi = shaders.count();
  while (lo < hi) {
    Int mid = (lo + hi) / 2;
    Int c = std::strcmp(name, shaders[mid].name());
    if (c < 0) hi = mid;
    else if (c > 0) lo = mid + 1;
    else return &shaders[mid];
  }
  return nullptr;
}

Shader *ShaderFile::find(const Char8 *name, String *error) {
  // A null or empty name counts as not found and also fills in the error.
  Shader *s = name && name[0] ? search(name) : nullptr;
  if (!s) {
    if (error) *error = u"Technique not found in shader.";
    return nullptr;
  }
  // A technique that exists but lacks a vertex or pixel shader gives null too, and the error text
  // is then left untouched.
  return s->validate(*this) ? s : nullptr;
}

Shader *ShaderFile::get(const Char8 *name) {
  if (!name || !name[0]) return nullptr;
  Shader *s = search(name);
  if (s && s->validate(*this)) return s;
  const Char *file = ShaderFiles.nameOf(this);
  String text = EmptyString + u"Error accessing Shader \"" + name + u"\" in ShaderFile \"" + (file ? file : u"") + u"\".";
  // Added only when the name is unknown; without this line, the technique was found but its
  // shaders could not be made.
  if (!s) text += u"\nTechnique not found in shader.";
  Exit(text);
}

Bool Shader::validate(ShaderFile &file) {
  for (Int stage = 0; stage < 4; ++stage) {
    // Skips stages that are already set and those the technique does not have.
    if (shaders[stage] || dataIndex[stage] >= UInt(file.data[stage].count())) continue;
    ShaderFile::ShaderData &d = file.data[stage][Int(dataIndex[stage])];
    if (!d.shader && d.bytes.count()) {
      SyncLocker lock(ShaderLock);
      // Tested again under the lock, because another thread may have created this shader while
      // this one waited. Without a device nothing happens and the recipe is kept, so a later call
      // can still create it.
      if (!d.shader && d.bytes.count() && Dev()) {
        String8 source, label, error;
        if (ExpandShaderRecipe(d.bytes.data(), d.bytes.count(), Platform::GPU_STAGE(stage), source, label, error)) {
          // The label carries the name of the technique that asked first, even if others share the
          // element.
          String8 full = name;
          full += " ";
          full += label;
          d.shader = Dev()->createShader(Platform::GPU_STAGE(stage), source(), source.length(), full());
        } else {
          WriteLogLine(EmptyString + u"Shader \"" + name + u"\": " + error);
        }
        // Freed after success and failure alike. With no bytes left, later calls skip creation,
        // which is why a failure is not tried again.
        d.bytes.freeAll();
      }
    }
    // May still be null after a failure. For techniques sharing the element, this picks up the
    // shader an earlier one created.
    shaders[stage] = d.shader;
  }
  // A hull or domain shader that could not be made does not count as a failure here.
  return shaders[Platform::GPU_STAGE_VERTEX] && shaders[Platform::GPU_STAGE_PIXEL];
}

Bool Shader::placeholder() const {
  for (Platform::GpuShader *s : shaders)
    if (s && s->placeholder()) return true;
  return false;
}
}  // namespace Ko
