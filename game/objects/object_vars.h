#pragma once
// A piece of furniture's named variables. Every object reads a few of them by name on every
// frame; those look-ups are remembered until the map gains or loses an entry, so the frame does
// not bisect the names again.
#include "engine/core/map.h"
#include "engine/core/string.h"
#include "game/base/varible.h"

constexpr Ko::Int ObjectVarNameLength(const Ko::Char *text) {
  Ko::Int n = 0;
  while (text[n]) ++n;
  return n;
}

class ObjectVars : public Ko::Map<Ko::String, Varible> {
  using Base = Ko::Map<Ko::String, Varible>;

 public:
  // The names the frame reads on each object.
  enum Hot : Ko::Byte {
    OnFire,
    Flames,
    Guarding,
    Update,
    UpdateFuel,
    // The production step's.
    UpdateMax,
    Care,
    Crop,
    Stage,
    CropsIndex,
    Planted,
    Brewery,
    HotCount
  };
  static const Ko::Char *HotName(Hot hot) { return Names[hot]; }
  // Its length in characters, so that a name can be matched without a text compare.
  static Ko::Int HotLength(Hot hot) { return Lengths[hot]; }

  ObjectVars() = default;
  // A copy keeps no look-up of the source: those point into the source's entries.
  ObjectVars(const ObjectVars &src) : Base(src) {}
  ObjectVars &operator=(const ObjectVars &src) {
    forget();
    Base::operator=(src);
    return *this;
  }

  // The entry under the hot name (any letter case), as findAs would give it; null when absent.
  Varible *findHot(Hot hot) const {
    const Ko::UShort bit = Ko::UShort(1u << hot);
    if (!(known_ & bit)) {
      hot_[hot] = Base::findAs(HotName(hot));
      known_ |= bit;
    }
    return hot_[hot];
  }

  // Whether the name is spelt exactly as the hot name: the frame's usual case, told by its
  // length and characters; a name holding a 0 before its end goes by the text compare.
  static Ko::Bool SpeltAs(const Ko::String &name, Hot hot) {
    return Ko::SameChars(name, HotName(hot), HotLength(hot)) || Ko::Equal(name, HotName(hot), true);
  }

  // Everything that adds or removes an entry forgets the look-ups, before (a create function
  // may read the map) and after.
  Varible *getOrCreate(const Ko::String &key) {
    forget();
    Varible *v = Base::getOrCreate(key);
    forget();
    return v;
  }
  Varible *operator()(const Ko::String &key) {
    forget();
    Varible *v = Base::operator()(key);
    forget();
    return v;
  }
  Varible *mapGetOrAdd(const Ko::String &key) {
    forget();
    Varible *v = Base::mapGetOrAdd(key);
    forget();
    return v;
  }
  void clear() {
    forget();
    Base::clear();
  }
  void freeAll() {
    forget();
    Base::freeAll();
  }
  void removeAt(Ko::Int i) {
    forget();
    Base::removeAt(i);
  }
  void removeKey(const Ko::String &key) {
    forget();
    Base::removeKey(key);
  }
  void removeData(const Varible *data) {
    forget();
    Base::removeData(data);
  }
  Ko::Bool swapKeys(const Ko::String &a, const Ko::String &b) {
    forget();
    return Base::swapKeys(a, b);
  }

 private:
  static constexpr const Ko::Char *Names[HotCount] = {u"onFire",    u"flames", u"guarding", u"update",
                                                      u"updateFuel", u"updateMax", u"care", u"crop",
                                                      u"stage",     u"cropsIndex", u"planted", u"brewery"};
  static constexpr Ko::Int Lengths[HotCount] = {
      ObjectVarNameLength(Names[0]), ObjectVarNameLength(Names[1]),  ObjectVarNameLength(Names[2]),
      ObjectVarNameLength(Names[3]), ObjectVarNameLength(Names[4]),  ObjectVarNameLength(Names[5]),
      ObjectVarNameLength(Names[6]), ObjectVarNameLength(Names[7]),  ObjectVarNameLength(Names[8]),
      ObjectVarNameLength(Names[9]), ObjectVarNameLength(Names[10]), ObjectVarNameLength(Names[11])};

  void forget() const { known_ = 0; }

  mutable Varible *hot_[HotCount] = {};
  mutable Ko::UShort known_ = 0;  // bit per hot name: its entry in hot_ is current
  static_assert(HotCount <= 16, "a hot name past the bits of known_");
};
