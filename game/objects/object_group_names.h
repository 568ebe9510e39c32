#pragma once
// A piece of furniture's group names. The frame asks every object about the same few groups;
// the answers for those are worked out once and kept until the list is touched again. Anything
// that can change the list (every non-const member) forgets them, so the next question reads
// the names afresh.
#include "engine/core/memc.h"
#include "engine/core/string.h"

class ObjectGroupNames : public Ko::Memc<Ko::String> {
  using Base = Ko::Memc<Ko::String>;

 public:
  // The groups the frame and the production step ask about.
  enum Frame : Ko::Byte {
    GuardPosts,
    Gardens,
    Trellis,
    Beehives,
    Chickencoops,
    Brewery,
    Waters,
    Composters,
    Dugouts,
    FuelCandles,
    FuelFat,
    FuelWood,
    FrameCount
  };
  static const Ko::Char *FrameName(Frame group) {
    static constexpr const Ko::Char *Names[FrameCount] = {
        u"guardPosts", u"gardens", u"trellis",  u"beehives",    u"chickencoops", u"brewery",
        u"waters",     u"composters", u"dugouts", u"fuelCandles", u"fuelFat",      u"fuelWood"};
    return Names[group];
  }

  ObjectGroupNames() = default;
  ObjectGroupNames(const ObjectGroupNames &src) : Base(src) {}
  ObjectGroupNames(ObjectGroupNames &&src) noexcept : Base(static_cast<Base &&>(src)) { src.forget(); }
  ObjectGroupNames &operator=(const ObjectGroupNames &src) {
    forget();
    Base::operator=(src);
    return *this;
  }
  ObjectGroupNames &operator=(ObjectGroupNames &&src) noexcept {
    forget();
    src.forget();
    Base::operator=(static_cast<Base &&>(src));
    return *this;
  }
  ObjectGroupNames &operator=(const Base &src) {
    forget();
    Base::operator=(src);
    return *this;
  }

  // Whether a name of the list is the group's (any letter case), as a scan of the names tells.
  Ko::Bool has(Frame group) const {
    if (!known_) learn();
    return (bits_ >> group) & 1u;
  }

  // Reading through a const list keeps what is known.
  const Ko::String &operator[](Ko::Int i) const { return Base::operator[](i); }
  const Ko::String *begin() const { return Base::begin(); }
  const Ko::String *end() const { return Base::end(); }
  const Ko::String *data() const { return Base::data(); }

  // Everything else may change a name or the count.
  Ko::String &operator[](Ko::Int i) { return forget(), Base::operator[](i); }
  Ko::String &operator()(Ko::Int i) { return forget(), Base::operator()(i); }
  Ko::String *begin() { return forget(), Base::begin(); }
  Ko::String *end() { return forget(), Base::end(); }
  Ko::String *data() { return forget(), Base::data(); }
  Ko::String &first() { return forget(), Base::first(); }
  Ko::String &last() { return forget(), Base::last(); }
  Ko::String &New() { return forget(), Base::New(); }
  Ko::String &add(const Ko::String &value) { return forget(), Base::add(value); }
  Ko::String &insertNew(Ko::Int i) { return forget(), Base::insertNew(i); }
  void clear() { forget(), Base::clear(); }
  void freeAll() { forget(), Base::freeAll(); }
  Ko::Int grow(Ko::Int n) { return forget(), Base::grow(n); }
  void setNum(Ko::Int n) { forget(), Base::setNum(n); }
  void setNumZero(Ko::Int n) { forget(), Base::setNumZero(n); }
  void remove(Ko::Int i, Ko::Bool keep_order = false) { forget(), Base::remove(i, keep_order); }
  void removeLast() { forget(), Base::removeLast(); }
  void removeRange(Ko::Int i, Ko::Int n, Ko::Bool keep_order = false) { forget(), Base::removeRange(i, n, keep_order); }
  void removeElement(const Ko::String *elm, Ko::Bool keep_order = false) {
    forget(), Base::removeElement(elm, keep_order);
  }
  void moveElement(Ko::Int from, Ko::Int to) { forget(), Base::moveElement(from, to); }
  void swapOrder(Ko::Int i, Ko::Int j) { forget(), Base::swapOrder(i, j); }
  void reverse() { forget(), Base::reverse(); }
  void rotate(Ko::Int offset) { forget(), Base::rotate(offset); }
  void shuffle() { forget(), Base::shuffle(); }
  void copyFromRaw(const Ko::String *src) { forget(), Base::copyFromRaw(src); }
  template <typename F> void sort(F compare) { forget(), Base::sort(compare); }
  template <typename F> Ko::Bool load(F &f) { return forget(), Base::load(f); }
  template <typename F> Ko::Bool loadRaw(F &f) { return forget(), Base::loadRaw(f); }

 private:
  void forget() const { known_ = 0; }
  void learn() const {
    Ko::UInt bits = 0;
    const Base &names = *this;
    for (Ko::Int i = 0; i < names.count(); ++i)
      for (Ko::Int g = 0; g < FrameCount; ++g)
        if (Ko::Equal(names[i], FrameName(Frame(g)))) bits |= 1u << g;
    bits_ = Ko::UShort(bits);
    known_ = 1;
  }

  mutable Ko::UShort bits_ = 0;  // bit per Frame group: a name of the list is it
  mutable Ko::Byte known_ = 0;   // bits_ matches the names
  static_assert(FrameCount <= 16, "a frame group past the bits of bits_");
};
