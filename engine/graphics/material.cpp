/*
 * Loads, copies and binds materials, and keeps the map of draw chains shared by four blended ones.
 * A load turns any of ten stored versions into one layout, resolves image names only after the
 * whole body was read, and ends in update, which derives the blend colour, the technique flags and
 * the multi-material parameters. The binding methods copy those ready values into the main shader
 * slots, and skip the work when MaterialLast or MultiMaterialLast already names the material.
 * After a parameter or image changes, update has to run before the next binding, or the old values
 * stay in use.
 */
#include "engine/graphics/material.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/path.h"
#include "engine/graphics/display.h"
#include "engine/graphics/image.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/shader.h"
#include "engine/graphics/shader_main.h"
#include "engine/io/enum_file.h"
#include "engine/io/file.h"

namespace Ko {
// The map comes first: it must outlive the default materials, whose destruction visits it.
MultiMaterialsMap MultiMaterials;
Material MaterialDefault;
Material MaterialDefaultNoCull;
const Material *MaterialLast = nullptr;
const Material *MultiMaterialLast[4] = {};
Enum *MaterialUserShaders = nullptr;
Enum *MaterialUserTypes = nullptr;

Cache<Material> Materials("Material", 64, [](Material &m, const String &name) { return m.load(name); });
template <> Cache<Material> &CacheOf<Material>() { return Materials; }

namespace {
constexpr UInt kMagic = 0x4C52544D;  // "MTRL"
constexpr Int kNameBuffer = 1024;

// The image slots in the order of the stored names of each version.
constexpr MaterialImage kNames6[6] = {MATERIAL_COL, MATERIAL_NRM, MATERIAL_DET, MATERIAL_MAC, MATERIAL_RFL, MATERIAL_LUM};
// Versions 3 to 5 store these five names. MATERIAL_MAC is not among them, so load empties that
// slot.
constexpr MaterialImage kNames5[5] = {MATERIAL_COL, MATERIAL_NRM, MATERIAL_DET, MATERIAL_RFL, MATERIAL_LUM};
constexpr MaterialImage kNames4[4] = {MATERIAL_COL, MATERIAL_NRM, MATERIAL_DET, MATERIAL_RFL};

// Compares addresses, so one hit in any of the four slots is enough for del to drop the entry.
Bool Contains(const MultiMaterialKey &k, const Material *m) {
  return k.m[0] == m || k.m[1] == m || k.m[2] == m || k.m[3] == m;
}

ShaderImage *SingleSlot(MaterialImage i) {
  MainShaderClass &s = MainShaders;
  switch (i) {
    case MATERIAL_COL: return s.Col;
    case MATERIAL_NRM: return s.Nrm;
    case MATERIAL_DET: return s.Det;
    case MATERIAL_MAC: return s.Mac;
    case MATERIAL_RFL: return s.Rfl;
    default: return s.Lum;
  }
}

// Slot 0 reuses the images of the single binding (Col, Nrm and so on), which is why setMulti(0)
// and the single bindings forget each other. MATERIAL_LUM has no multi-material slot and gives
// null. The index must be 0 to 3; setMulti checks it.
ShaderImage *MultiSlot(MaterialImage image, Int i) {
  MainShaderClass &s = MainShaders;
  ShaderImage *const col[4] = {s.Col, s.Col1, s.Col2, s.Col3}, *const nrm[4] = {s.Nrm, s.Nrm1, s.Nrm2, s.Nrm3},
                     *const det[4] = {s.Det, s.Det1, s.Det2, s.Det3}, *const mac[4] = {s.Mac, s.Mac1, s.Mac2, s.Mac3},
                     *const rfl[4] = {s.Rfl, s.Rfl1, s.Rfl2, s.Rfl3};
  switch (image) {
    case MATERIAL_COL: return col[i];
    case MATERIAL_NRM: return nrm[i];
    case MATERIAL_DET: return det[i];
    case MATERIAL_MAC: return mac[i];
    case MATERIAL_RFL: return rfl[i];
    default: return nullptr;
  }
}

// An empty image is stored as null too, so nothing of the previously bound material stays in a
// listed slot. Slots that are not listed keep what they had.
void BindImages(const Material &m, std::initializer_list<MaterialImage> slots) {
  for (MaterialImage i : slots)
    if (ShaderImage *slot = SingleSlot(i)) slot->image = m.images[i];
}

void SetParams(const Material &m) {
  if (ShaderParam *p = MainShaders.Material) p->set(&m.params);
}

// Only ever raises the renderer's flag; a material with zero blend alpha leaves it as it was.
void NoteBlend(const Material &m) {
  if (m.blendColor.a) Renderer.materialBlended = true;
}

// Red goes to the lowest byte and alpha to the highest: an alpha of 128 with black gives
// 0x80000000.
UInt BlendFactor(const Color &c) { return UInt(c.r) | UInt(c.g) << 8 | UInt(c.b) << 16 | UInt(c.a) << 24; }

// An image name read from the file: resolved in its slot (the folder tried first), the slot's
// former image released after. A refused name leaves the slot empty.
void ResolveImage(Material &m, MaterialImage slot, const Char *name, const Char *folder) {
  Image *image = nullptr;
  if (name && name[0] && AssetNameAllowed(name, "Image")) image = Images.acquireOrExit(name, folder, true);
  Image *old = m.images[slot];
  m.images[slot] = image;
  Images.releaseRef(old);
}

// Gives 0 when the enum is not loaded, so such a material behaves like one without a user entry.
Int UserIndex(const Enum *e, const String8 &name) { return e ? e->find(name()) : 0; }

void ReadFloats(File &f, Material &m, std::initializer_list<Int> indexes) {
  for (Int i : indexes) f.get(&m.params[i], 4);
}
}  // namespace

// Names ---------------------------------------------------------------------------------------------
Bool AssetNameAllowed(const Char *name, const Char8 *kind) {
  Bool bad = PathIsAbsolute(name);
  for (const Char *p = name; !bad && p && *p; ++p) {
    // A colon is refused anywhere in the name, not just after a drive letter.
    if (*p == ':') bad = true;
    // A ".." component: at the start or after a separator, up to the end or a separator.
    Bool start = p == name || IsPathSeparator(p[-1]);
    // "a/../b" is refused while "a..b" passes, as its dots do not start a component. The tests run
    // left to right, so p[2] is read only once p[0] and p[1] are known to be dots and not the
    // terminator.
    if (start && p[0] == '.' && p[1] == '.' && (p[2] == 0 || IsPathSeparator(p[2]))) bad = true;
  }
  if (bad) WriteLogLine(String(u"Refused ") + kind + u" name \"" + name + u"\": it leaves the data folders");
  return !bad;
}

// The multi-material map ---------------------------------------------------------------------------
MultiMaterialsMap::MultiMaterialsMap()
    : ThreadSafeMap<MultiMaterialKey, MeshDrawBucket>(64, &compareKey, &createElement, nullptr, &copyKey) {}

// Orders keys slot by slot by address, so the order holds only within one run. The slots are not
// interchangeable: the same four materials in another order make another key and another bucket.
Int MultiMaterialsMap::compareKey(const MultiMaterialKey &a, const MultiMaterialKey &b) {
  for (Int i = 0; i < 4; ++i) {
    std::uintptr_t x = reinterpret_cast<std::uintptr_t>(a.m[i]), y = reinterpret_cast<std::uintptr_t>(b.m[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}
void MultiMaterialsMap::copyKey(MultiMaterialKey &dest, const MultiMaterialKey &src) { dest = src; }
// A new entry starts as an empty chain: no technique and both links at -1.
Bool MultiMaterialsMap::createElement(MeshDrawBucket &bucket, const MultiMaterialKey &, void *) {
  bucket.clear();
  return true;
}

// Life ----------------------------------------------------------------------------------------------
Material::Material() { update(); }

// The member initialisers have already set every image to null, so the assignment finds no former
// images of its own to account for.
Material::Material(const Material &src) { *this = src; }

Material::~Material() { del(); }

// Copies the derived values instead of recomputing them, and does not touch MaterialLast. Where
// the target may be bound, as in load, update has to follow so that the next binding is not
// skipped.
Material &Material::operator=(const Material &src) {
  if (this == &src) return *this;
  std::memcpy(params, src.params, sizeof params);
  for (Int i = 0; i < MATERIAL_IMAGES; ++i)
    if (images[i] != src.images[i]) {
      // The new image is counted before the old one is released, and the slot is switched in
      // between, so it never holds an image whose reference is already given up.
      Images.addRef(src.images[i]);
      Image *old = images[i];
      images[i] = src.images[i];
      Images.releaseRef(old);
    }
  userShader = src.userShader;
  userType = src.userType;
  userShaderName = src.userShaderName;
  userTypeName = src.userTypeName;
  cull = src.cull;
  technique = src.technique;
  techniqueFlag1 = src.techniqueFlag1;
  techniqueFlag2 = src.techniqueFlag2;
  blendColor = src.blendColor;
  std::memcpy(multiParams, src.multiParams, sizeof multiParams);
  solidBucket = src.solidBucket;
  shadowBucket = src.shadowBucket;
  return *this;
}

Material &Material::del() {
  if (MultiMaterials.count()) {
    MultiMaterials.lock();
    // Runs from the end, so removing an entry does not shift the ones still to be looked at.
    for (Int i = MultiMaterials.count() - 1; i >= 0; --i)
      if (Contains(MultiMaterials.key(i), this)) MultiMaterials.removeAt(i);
    MultiMaterials.unlock();
  }
  userShaderName.clear();
  userTypeName.clear();
  for (Int i = MATERIAL_IMAGES - 1; i >= 0; --i) {
    Image *old = images[i];
    images[i] = nullptr;
    Images.releaseRef(old);
  }
  return *this;
}

// Does not derive anything: several entries of multiParams depend on which images are present, so
// update must follow a change.
void Material::setImage(MaterialImage i, Image *image) {
  if (images[i] == image) return;
  Images.addRef(image);
  Image *old = images[i];
  images[i] = image;
  Images.releaseRef(old);
}

void Material::update() {
  // The bindings compare only addresses. Forgetting this one makes the next binding send the
  // changed values.
  if (MaterialLast == this) MaterialLast = nullptr;
  for (const Material *&last : MultiMaterialLast)
    if (last == this) last = nullptr;
  setTechnique(technique);
  // A NaN compares false with both bounds and gives 0.
  Flt a = params[9] * 255 + 0.5f;
  // Rounds to the nearest byte and clamps: 0.5 gives 127.5 + 0.5 = 128, 1 gives 255.5 and so 255,
  // and negative values give 0.
  blendColor = Color(0, 0, 0, a >= 255 ? 255 : a > 0 ? Byte(a) : 0);

  Bool nrm = images[MATERIAL_NRM], det = images[MATERIAL_DET];
  Flt *mp = multiParams;
  for (Int i = 0; i < 4; ++i) mp[i] = params[i];
  // Twice the factor here and its negative in entries 8 and 9 form a scale and an offset: with
  // params[10] = 0.5 they are 1 and -0.5, which take 0..1 to -0.5..0.5. Without a normal image
  // both are 0.
  mp[4] = mp[5] = nrm ? 2 * params[10] : 0;
  mp[6] = nrm ? params[7] : 0;
  mp[7] = nrm ? params[9] : 0;
  mp[8] = mp[9] = nrm ? -params[10] : 0;
  // Parameters 7 and 9 go either to entries 6 and 7 or to 10 and 11, depending on the normal
  // image; the other pair is 0.
  mp[10] = nrm ? 0 : params[7];
  mp[11] = nrm ? 0 : params[9];
  mp[12] = params[12];
  mp[13] = params[13];
  mp[14] = det ? params[14] : 0;
  mp[15] = det ? -0.5f * params[14] : 0;
  mp[16] = images[MATERIAL_COL] && nrm ? params[11] : 0;
  mp[17] = images[MATERIAL_MAC] ? 1.0f : 0.0f;
  mp[18] = images[MATERIAL_RFL] ? params[15] : 0;
}

// An image counts only together with a factor above a small threshold. The default params[11] of
// 0.03 is above its own, so a default material given a colour image already needs tangents.
// MeshPart::setTangents decides by this.
Bool Material::needTangents() const {
  return (images[MATERIAL_COL] && params[11] > 1.0f / 8192) || (images[MATERIAL_NRM] && params[10] > 1.0f / 2048) ||
         (images[MATERIAL_DET] && params[14] > 1.0f / 2048);
}

// A bucket has a technique while it heads a chain, and a removed material would take that head
// with it.
Bool Material::canRemove(Material &m) { return !m.solidBucket.technique && !m.shadowBucket.technique; }

// Files ---------------------------------------------------------------------------------------------
Bool Material::load(const String &path) {
  File f;
  Bool ok = false;
  if (f.read(path)) {
    PathBuffer folder;
    PathFolder(path(), 1, folder);
    UInt magic = 0;
    if (f.get(&magic, 4) && magic == kMagic) ok = load(f, folder);
  }
  if (!ok) {
    *this = MaterialDefault;
    update();
  }
  return ok;
}

Bool Material::load(File &f, const Char *folder) {
  UInt version = 0;
  f.getUInt(version);
  if (!f.ok || version > 9) {
    *this = MaterialDefault;
    update();
    return false;
  }
  // Names of images, in the slots of this version; Name80 and Str8 names are whole texts.
  Char names[6][kNameBuffer] = {};
  const MaterialImage *slots = kNames4;
  Int count = 4;
  String8 shader, type;
  Bool has_shader = false, has_type = false;
  // Reads all sixteen floats (64 bytes) straight into the material. A read that fails midway
  // leaves a mixture, which the check of f.ok further down replaces with the default.
  auto params = [&] { f.get(this->params, 64); };
  auto cullTech = [&] {
    f.get(&cull, 1);
    f.get(&technique, 1);
  };
  // Cuts the text to 1023 characters so that the terminator always fits.
  auto str8 = [&](Char *buffer) {
    String s(f.getStr8Z());
    Int n = Min(s.length(), kNameBuffer - 1);
    std::memcpy(buffer, s(), size_t(n) * sizeof(Char));
    buffer[n] = 0;
  };
  if (version >= 4) {
    // From version 8 on, culling and technique come before the parameters; versions 4 to 7 have
    // them after.
    if (version >= 8) cullTech(), params();
    else params(), cullTech();
    slots = version >= 6 ? kNames6 : kNames5;
    count = version >= 6 ? 6 : 5;
    for (Int i = 0; i < count; ++i) {
      if (version == 9) f.getStr(names[i], kNameBuffer);
      else if (version == 8) f.getStrPrevious(names[i], kNameBuffer);
      else f.getStr32(names[i], kNameBuffer);
    }
    has_shader = version >= 5;
    has_type = version >= 7;
    // Versions 5 and 6 store only the shader name, and version 4 neither name.
    if (version == 9) f.getStr(shader), f.getStr(type);
    else if (version == 8) f.getStrPrevious(shader), f.getStrPrevious(type);
    else if (version == 7) f.getStr32(shader), f.getStr32(type);
    else if (has_shader) shader = f.getStr8Z();
  } else {
    if (version <= 2) {
      Byte skip;
      f.get(&skip, 1);
    }
    ReadFloats(f, *this, {0, 1, 2, 3});
    // These are not in every old version and the material may hold values from before, so they are
    // zeroed first. Version 3 then reads 4 to 6, and versions 2 and 3 read 8.
    for (Int i : {4, 5, 6, 8}) this->params[i] = 0;
    if (version == 3) ReadFloats(f, *this, {4, 5, 6});
    if (version >= 2) ReadFloats(f, *this, {7, 8, 9, 10, 11, 13, 14, 15});
    else ReadFloats(f, *this, {7, 9, 10, 11, 13, 14, 15});
    this->params[12] = 1.0f;
    cullTech();
    slots = version == 3 ? kNames5 : kNames4;
    count = version == 3 ? 5 : 4;
    for (Int i = 0; i < count; ++i) {
      if (version == 0) {
        // A fixed field of 80 bytes; the extra zero byte ends the text even when the field is
        // full.
        Char8 raw[81] = {};
        f.get(raw, 80);
        String s(raw);
        Int n = Min(s.length(), kNameBuffer - 1);
        std::memcpy(names[i], s(), size_t(n) * sizeof(Char));
        names[i][n] = 0;
      } else {
        str8(names[i]);
      }
    }
  }
  if (!f.ok) {
    // A damaged file resolves none of its names.
    *this = MaterialDefault;
    update();
    return false;
  }

  // The file holds a gamma-encoded colour, while params 0 to 3 are kept linear.
  Vec4 color = GammaToLinear(Vec4(this->params[0], this->params[1], this->params[2], this->params[3]));
  this->params[0] = color.x, this->params[1] = color.y, this->params[2] = color.z, this->params[3] = color.w;
  // Has to come before the next test: a stored 4 becomes 2 here, and so also has its alpha moved
  // to parameter 14.
  if (version == 0) technique = technique == 1 ? 1 : technique == 4 ? 2 : technique == 5 ? 3 : 0;
  if (version <= 2 && technique == 2) {
    this->params[14] = this->params[3];
    this->params[3] = 1.0f;
  }

  // Slots this version does not store are emptied below, so loading over a used material leaves
  // none of its former images.
  Bool stored[MATERIAL_IMAGES] = {};
  for (Int i = 0; i < count; ++i) {
    stored[slots[i]] = true;
    ResolveImage(*this, slots[i], names[i], folder);
  }
  for (Int i = 0; i < MATERIAL_IMAGES; ++i)
    if (!stored[i]) ResolveImage(*this, MaterialImage(i), nullptr, folder);

  if (has_shader) {
    // The name is kept even if the enum does not contain it.
    userShaderName = shader;
    userShader = UserIndex(MaterialUserShaders, userShaderName);
  } else {
    userShaderName.clear();
    userShader = 0;
  }
  if (has_type) {
    userTypeName = type;
    userType = UserIndex(MaterialUserTypes, userTypeName);
  } else {
    userTypeName.clear();
    userType = 0;
  }
  // Comes last because the derived values depend on the images resolved above.
  update();
  return true;
}

// The double-sided twin is copied after the default is complete and differs only in cull. A
// material loaded before the enums are acquired keeps user indexes of 0, since names are looked up
// only during load.
void Material::loadEnums() {
  MaterialDefault.cull = 1;
  MaterialDefault.update();
  MaterialDefaultNoCull = MaterialDefault;
  MaterialDefaultNoCull.cull = 0;
  MaterialUserShaders = Enums.acquire(u"Enum/material_user_shader.enum", nullptr, false);
  MaterialUserTypes = Enums.acquire(u"Enum/material_user_type.enum", nullptr, false);
  Materials.lock();
  Materials.setCanRemove(&Material::canRemove);
  Materials.unlock();
}

void Material::freeAll() { Materials.freeAll(); }

// Binding -------------------------------------------------------------------------------------------
void MaterialClear() {
  MaterialLast = nullptr;
  for (const Material *&m : MultiMaterialLast) m = nullptr;
}

// MaterialLast records the material but not which binding was used. After setBase, a call of set
// on the same material returns at once, so changing from one to the other needs MaterialClear in
// between.
void Material::setBase() const {
  if (MaterialLast == this) return;
  MaterialLast = this;
  BindImages(*this, {MATERIAL_COL, MATERIAL_NRM, MATERIAL_LUM});
  SetParams(*this);
}

// Sends only the four colour floats, not the whole parameter block.
void Material::setColor() const {
  if (MaterialLast == this) return;
  MaterialLast = this;
  BindImages(*this, {MATERIAL_COL, MATERIAL_NRM});
  if (ShaderParam *p = MainShaders.Material) p->set(Vec4(params[0], params[1], params[2], params[3]));
}

void Material::setColorAlphaTested() const {
  if (techniqueFlag2) setColor();
}

void Material::set() const {
  if (MaterialLast == this) return;
  MaterialLast = this;
  D.alphaFactor(BlendFactor(blendColor));
  NoteBlend(*this);
  BindImages(*this, {MATERIAL_COL, MATERIAL_NRM, MATERIAL_DET, MATERIAL_MAC, MATERIAL_RFL, MATERIAL_LUM});
  SetParams(*this);
}

void Material::setAlphaRule() const {
  if (!(blendColor.a && !isTechnique1or3to11())) return set();
  // The blend factor set here is not the material's own, so a later set must not be skipped.
  if (MaterialLast == this) MaterialLast = nullptr;
  D.alphaFactor(0);
  BindImages(*this, {MATERIAL_COL, MATERIAL_NRM, MATERIAL_DET, MATERIAL_MAC, MATERIAL_RFL, MATERIAL_LUM});
  SetParams(*this);
}

void Material::setMultiAware() const {
  if (MaterialLast == this) return;
  MaterialLast = this;
  // The single images are also those of multi-material 0, so its record no longer holds once they
  // are overwritten.
  MultiMaterialLast[0] = nullptr;
  NoteBlend(*this);
  BindImages(*this, {MATERIAL_COL, MATERIAL_NRM, MATERIAL_DET, MATERIAL_MAC, MATERIAL_RFL, MATERIAL_LUM});
  SetParams(*this);
}

void Material::setMulti(Int i) const {
  // The unsigned cast turns a negative index into a large one, so one comparison refuses both
  // ends.
  if (UInt(i) > 3 || MultiMaterialLast[i] == this) return;
  MultiMaterialLast[i] = this;
  // Slots 1 to 3 have images of their own and leave the single binding valid; slot 0 overwrites
  // it.
  if (i == 0) MaterialLast = nullptr;
  NoteBlend(*this);
  for (MaterialImage k : {MATERIAL_COL, MATERIAL_NRM, MATERIAL_DET, MATERIAL_MAC, MATERIAL_RFL})
    if (ShaderImage *slot = MultiSlot(k, i)) slot->image = images[k];
  if (ShaderParam *p = MainShaders.MultiMaterial[i]) p->set(&multiParams);
}
}  // namespace Ko
