#include "tools/stage_names/stage_name_lists.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <set>
#include <unordered_set>

#include "engine/graphics/display.h"
#include "engine/graphics/image.h"
#include "engine/graphics/render_services.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/technique.h"

namespace Ko::Tool {
namespace {
// The vertex components the selection reads.
constexpr UInt kFlagBits[] = {TECH_VTX_POS,           TECH_VTX_NRM,           TECH_VTX_TAN,  TECH_VTX_TEX0,
                              TECH_VTX_BLEND_INDICES, TECH_VTX_BLEND_WEIGHTS, TECH_VTX_SIZE, TECH_VTX_POS1,
                              TECH_VTX_COLOR1};
constexpr Int kFlagCount = sizeof kFlagBits / sizeof kFlagBits[0];

// Parameter values on either side of each threshold the selection compares with.
constexpr Flt kF40[] = {0, 1.0f};
constexpr Flt kF44[] = {0, 0.01f, 0.02f, 0.03f};  // no relief value, then bump 4, 5 and 6
constexpr Flt kF52F56[][2] = {{4.0f, 0.3f}, {0, 0.3f}, {4.0f, 0}};
constexpr Flt kF60[] = {0, 0.2f};

// A descriptor in progress with what the later steps still need: the technique group of the
// first material and whether the part's level is above 0.
struct State {
  TechniqueDescriptor d;
  Byte group = 0, upperLevel = 0;
  std::array<Byte, 27> bytes() const {
    std::array<Byte, 27> b;
    std::memcpy(b.data(), &d, sizeof d);
    b[25] = group;
    b[26] = upperLevel;
    return b;
  }
};
struct BytesHash {
  template <size_t N> size_t operator()(const std::array<Byte, N> &a) const {
    size_t h = 1469598103934665603ull;
    for (Byte b : a) h = (h ^ b) * 1099511628211ull;
    return h;
  }
};
template <size_t N> using ByteSet = std::unordered_set<std::array<Byte, N>, BytesHash>;

void Insert(std::vector<State> &list, ByteSet<27> &seen, const State &s) {
  if (seen.insert(s.bytes()).second) list.push_back(s);
}

// Every material class with the images of `mask` (colour, normal, detail, macro, reflection).
template <typename F> void ForEachMaterial(Image *image, Byte technique, F &&f) {
  Material m;
  m.setTechnique(technique);
  for (Int mask = 0; mask < 32; ++mask) {
    for (Int i = 0; i < 5; ++i) m.images[i] = (mask >> i) & 1 ? image : nullptr;
    for (Flt f40 : kF40)
      for (Flt f44 : kF44)
        for (const auto &f5256 : kF52F56)
          for (Flt f60 : kF60) {
            m.params[10] = f40;
            m.params[11] = f44;
            m.params[13] = f5256[0];
            m.params[14] = f5256[1];
            m.params[15] = f60;
            f(m);
          }
  }
}

std::array<Byte, 5> TraitBytes(const TechniqueDescriptor::Traits &t) {
  return {t.layout, t.bump, t.detail, t.macro, t.reflect};
}

// The descriptors every flag set and heightmap can end in.
void Descriptors(Image *image, ByteSet<25> &out) {
  // Techniques that give every material the same traits form one group.
  std::vector<std::vector<Byte>> groups;
  {
    std::map<std::vector<Byte>, Int> bySignature;
    for (Byte t = 0; t < 12; ++t) {
      std::vector<Byte> signature;
      for (Byte bump = 0; bump < 4; ++bump) {
        D.bumpMode = bump;
        ForEachMaterial(image, t, [&](const Material &m) {
          for (Int f = 0; f < 8; ++f) {
            UInt flags = (f & 1 ? UInt(TECH_VTX_NRM) : 0u) | (f & 2 ? UInt(TECH_VTX_TAN) : 0u) | (f & 4 ? UInt(TECH_VTX_TEX0) : 0u);
            for (Byte b : TraitBytes(TechniqueDescriptor::traitsOf(m, flags))) signature.push_back(b);
          }
        });
      }
      auto it = bySignature.find(signature);
      if (it == bySignature.end()) {
        bySignature[signature] = Int(groups.size());
        groups.push_back({t});
      } else {
        groups[size_t(it->second)].push_back(t);
      }
    }
  }

  std::set<std::pair<UInt, Bool>> contexts;
  for (Int bits = 0; bits < (1 << kFlagCount); ++bits)
    for (Bool heightmap : {false, true}) {
      UInt flags = 0;
      for (Int i = 0; i < kFlagCount; ++i)
        if (bits >> i & 1) flags |= kFlagBits[i];
      if (!flags) continue;  // no vertex components: no techniques
      TechniqueDescriptor start;
      start.begin(flags, heightmap);
      if (!contexts.insert({flags, heightmap}).second) continue;

      // Each material's traits, and the parts of one to four materials: the first from each
      // technique group, the others of any technique.
      std::vector<State> added;
      ByteSet<27> addedSeen;
      for (Byte bump = 0; bump < 4; ++bump) {
        D.bumpMode = bump;
        ByteSet<5> allTraits;
        std::vector<TechniqueDescriptor::Traits> traits;
        std::vector<State> frontier;
        ByteSet<27> seen;
        for (size_t g = 0; g < groups.size(); ++g)
          ForEachMaterial(image, groups[g][0], [&](const Material &m) {
            TechniqueDescriptor::Traits t = TechniqueDescriptor::traitsOf(m, flags);
            if (allTraits.insert(TraitBytes(t)).second) traits.push_back(t);
            State s;
            s.d = start;
            s.d.add(t);
            s.group = Byte(g);
            if (seen.insert(s.bytes()).second) frontier.push_back(s);
          });
        for (const State &s : frontier) Insert(added, addedSeen, s);
        for (Int count = 2; count <= 4; ++count) {
          std::vector<State> next;
          for (const State &s : frontier)
            for (const TechniqueDescriptor::Traits &t : traits) {
              State n = s;
              n.d.add(t);
              if (seen.insert(n.bytes()).second) next.push_back(n);
            }
          for (const State &s : next) Insert(added, addedSeen, s);
          frontier.swap(next);
        }
      }

      // The display's options and the level.
      std::vector<State> limited;
      ByteSet<27> limitedSeen;
      for (Byte detailMode = 0; detailMode < 3; ++detailMode)
        for (Byte reflectionMode = 0; reflectionMode < 3; ++reflectionMode)
          for (Bool macroOn : {false, true})
            for (Bool detailAll : {false, true}) {
              D.detailMode = detailMode;
              D.reflectionMode = reflectionMode;
              D.macroOn = macroOn;
              D.detailAllLevels = detailAll;
              for (Int level : {0, 1})
                for (const State &s : added) {
                  State n = s;
                  n.d.limit(flags, level);
                  n.upperLevel = Byte(level > 0);
                  Insert(limited, limitedSeen, n);
                }
            }

      // What the first material decides.
      Material first;
      for (const State &s : limited)
        for (Byte technique : groups[s.group])
          for (Bool ambient : {false, true})
            for (Bool lum : {false, true})
              for (Bool pivot : {false, true})
                for (Bool blendOn : {false, true}) {
                  first.setTechnique(technique);
                  first.params[4] = ambient ? 1.0f : 0;
                  first.images[MATERIAL_LUM] = lum ? image : nullptr;
                  D.fxPivotOn = pivot;
                  D.multiMaterialBlendOn = blendOn;
                  TechniqueDescriptor d = s.d;
                  d.finish(first, flags, s.upperLevel);
                  std::array<Byte, 25> b;
                  std::memcpy(b.data(), &d, sizeof d);
                  out.insert(b);
                }
    }
}
}  // namespace

std::vector<StageNameList> EnumerateStageNames() {
  // The options and renderer flags go back to what they were.
  Byte bumpMode = D.bumpMode, detailMode = D.detailMode, reflectionMode = D.reflectionMode, featureClass = D.featureClass;
  Bool macroOn = D.macroOn, detailAll = D.detailAllLevels, pivot = D.fxPivotOn, blendOn = D.multiMaterialBlendOn;
  RendererDisplayLink renderer = Renderer;
  D.featureClass = 6;

  static Image image;
  ByteSet<25> descriptors;
  Descriptors(&image, descriptors);

  std::map<std::string, std::set<std::string>> names;
  auto fileName = [](const Char *file) {
    std::string s;
    for (; *file; ++file) s += char(*file);
    return s;
  };
  auto keep = [&](const StageTechnique &t) {
    if (t.file && t.name.length()) names[fileName(t.file)].insert(t.name());
  };
  ByteSet<14> forwardKeys;
  ByteSet<10> blendLightKeys;
  for (const auto &bytes : descriptors) {
    TechniqueDescriptor d;
    std::memcpy(&d, bytes.data(), sizeof d);
    keep(d.earlyZName());
    keep(d.ambientName());
    keep(d.behindName());
    keep(d.blendName());
    keep(d.furName());
    keep(d.setColorName());
    keep(d.tattooName());
    keep(d.positionName());
    for (Byte type : {0, 1})
      for (Byte typeAlt : {0, 1})
        for (Bool relief : {false, true}) {
          Renderer.type = type;
          Renderer.typeAlt = typeAlt;
          Renderer.forwardRelief = relief;
          keep(d.deferredName(false));
          keep(d.deferredName(true));
          ForwardKey fk;
          if (d.forwardKey(fk)) {
            std::array<Byte, 14> k;
            std::memcpy(k.data(), fk.k, 14);
            forwardKeys.insert(k);
          }
          BlendLightKey bk;
          if (d.blendLightKey(bk)) {
            std::array<Byte, 10> k;
            std::memcpy(k.data(), bk.k, 10);
            blendLightKeys.insert(k);
          }
        }
  }
  for (Bool shadowMap : {false, true}) {
    for (const auto &k : forwardKeys) {
      ForwardKey key;
      std::memcpy(key.k, k.data(), 14);
      String8 list[14];
      Bool lit;
      ForwardTechniqueNames(key, shadowMap, list, lit);
      for (const String8 &n : list)
        if (n.length()) names[fileName(ForwardFile)].insert(n());
    }
    for (const auto &k : blendLightKeys) {
      BlendLightKey key;
      std::memcpy(key.k, k.data(), 10);
      String8 list[7];
      BlendLightTechniqueNames(key, shadowMap, list);
      for (const String8 &n : list) names[fileName(BlendLightFile)].insert(n());
    }
  }

  D.bumpMode = bumpMode;
  D.detailMode = detailMode;
  D.reflectionMode = reflectionMode;
  D.featureClass = featureClass;
  D.macroOn = macroOn;
  D.detailAllLevels = detailAll;
  D.fxPivotOn = pivot;
  D.multiMaterialBlendOn = blendOn;
  static_cast<RendererDisplayLink &>(Renderer) = renderer;

  std::vector<StageNameList> lists;
  for (const auto &entry : names) {
    StageNameList l;
    l.file = entry.first;
    for (char c : entry.first) l.source += c == ' ' ? '_' : char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    l.source += ".names";
    l.names.assign(entry.second.begin(), entry.second.end());
    lists.push_back(std::move(l));
  }
  std::sort(lists.begin(), lists.end(), [](const StageNameList &a, const StageNameList &b) { return a.source < b.source; });
  return lists;
}

std::string StageNameListText(const StageNameList &list) {
  std::string text = "# Generated by stage_names from the material technique selection; do not edit.\nfile " +
                     list.file + "\n";
  for (const std::string &n : list.names) text += n + "\n";
  return text;
}
}  // namespace Ko::Tool
