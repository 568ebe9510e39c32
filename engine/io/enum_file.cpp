/*
 * Loads or builds a list of named elements and answers look-ups by name, id or the last word of an
 * id. The elements keep their given sequence; a separate index holds their numbers twice, sorted
 * by name and then by id, and the look-ups bisect one of these halves. Loading reads the index
 * from the file or, for version 0, builds it. Changing a name or id afterwards makes the index
 * stale until it is rebuilt.
 */
#include "engine/io/enum_file.h"

#include <cstring>

#include "engine/core/chars.h"
#include "engine/core/hash.h"
#include "engine/core/sort.h"
#include "engine/core/text.h"
#include "engine/io/file.h"

namespace Ko {
namespace {
struct OrderPair {
  const Enum::Elm *elm;
  Int index;
};

// The name look-ups must compare with the same false flag as this sort, or bisection would miss
// elements.
Int CompareNames(const Enum::Elm &a, const Enum::Elm &b) { return Compare(a.name, b.name, false); }
Int CompareIds(const Enum::Elm &a, const Enum::Elm &b) { return Compare(a.id, b.id); }

Bool LoadEnum(Enum &e, const String &name) { return e.load(name); }

// Bytes up to the terminator within the 64-byte field.
Int NameBytes(const Char8 (&name)[64]) {
  // The search stops at the field's end, so a name without a terminator counts as 64 bytes.
  const void *end = std::memchr(name, 0, sizeof(name));
  return end ? Int(static_cast<const Char8 *>(end) - name) : Int(sizeof(name));
}

// The element's name in the string form of the version, at most 63 characters kept.
void ReadName(File &f, UInt version, Char8 (&name)[64]) {
  switch (version) {
    case 1: {
      String8 s;
      f.getStr32(s);
      CopyText(name, s(), Int(sizeof(name)));
      break;
    }
    case 2: f.getStrPrevious(name, Int(sizeof(name))); break;
    default: f.getStr(name, Int(sizeof(name))); break;
  }
}

void ReadName(File &f, UInt version, String8 &name) {
  switch (version) {
    case 1: f.getStr32(name); break;
    case 2: f.getStrPrevious(name); break;
    default: f.getStr(name); break;
  }
}
}  // namespace

Cache<Enum> Enums("Enum", 64, LoadEnum);

Enum &Enum::del() {
  name.free();
  order.del();
  elms.del();
  return *this;
}

Bool Enum::load(const String &file_name) {
  // Emptied before opening, so a file that can't be read does not leave the previous elements
  // behind.
  del();
  File f;
  if (!f.read(file_name)) return false;
  return load(f);
}

Bool Enum::load(File &f) {
  del();
  Char8 magic[4];
  if (!f.get(magic, 4) || std::memcmp(magic, "ENUM", 4) != 0) return false;
  UInt version = 0;
  f.getUInt(version);
  if (!f.ok) return false;

  if (version == 0) {
    Byte unused;
    f.get(&unused, 1);
    Char8 text[64];
    f.get(text, 64);
    text[63] = 0;
    name = text;
    UInt n = 0;
    f.get(&n, 4);
    // Every element takes 64 bytes of name and 4 skipped bytes.
    if (!f.ok || !CountFits(f, n, 68)) return del(), false;
    elms.setNum(Int(n));
    for (Elm &e : elms) {
      f.get(e.name, 64);
      // Version 0 stores no ids, so each is the MD5 of the name's bytes without the terminator. It
      // is taken before the cut below: a name filling the field is hashed over all 64 bytes,
      // though 63 are kept.
      e.id = MD5Digest(e.name, NameBytes(e.name));
      e.name[63] = 0;
    }
    if (f.getRaw(nullptr, Long(n) * 4) != Long(n) * 4) f.ok = false;
    if (!f.ok) return del(), false;
    buildOrder();
    return true;
  }

  if (version > 3) return false;
  ReadName(f, version, name);
  UInt n = 0;
  f.getUInt(n);
  // The smallest element: an empty name (4 bytes in version 1, else 1), the id and two order numbers.
  ULong smallest = (version == 1 ? 4 : 1) + 16 + 8;
  // The cap keeps Int(n) * 2 from overflowing: 0x3FFFFFFF doubled is 0x7FFFFFFE. Both tests come
  // before the arrays are sized by n.
  if (!f.ok || n > 0x3FFFFFFFu || !CountFits(f, n, smallest)) {
    f.ok = false;
    return del(), false;
  }
  elms.setNum(Int(n));
  for (Elm &e : elms) {
    ReadName(f, version, e.name);
    f.get(&e.id, 16);
  }
  order.setNum(Int(n) * 2);
  if (n) f.get(order.data(), Long(n) * 8);
  if (!f.ok || !checkOrder()) return del(), false;
  return true;
}

Bool Enum::checkOrder() {
  Int n = count();
  const Int *o = order.data();
  // This has to pass first, because the loops below index seen and elms with these numbers. As
  // UInt, -1 becomes 4294967295, so one comparison rejects negative numbers too.
  for (Int i = 0; i < 2 * n; ++i)
    if (UInt(o[i]) >= UInt(n)) return false;
  // Look-ups bisect the halves: a file whose halves are not each every element once, in order,
  // gets them built anew.
  Mema<Byte> seen;
  seen.setNum(n);
  for (Int half = 0; half < 2; ++half) {
    const Int *h = o + half * n;
    ZeroMem(seen.data(), n);
    for (Int i = 0; i < n; ++i) {
      // A second visit finds a non-zero mark: with three elements, the half 0 2 2 is caught at its
      // last entry. n numbers in range without a repeat name each element once. Equal neighbours
      // count as sorted.
      if (seen[h[i]]++ ||
          (i && (half ? CompareIds(elms[h[i - 1]], elms[h[i]]) : CompareNames(elms[h[i - 1]], elms[h[i]])) > 0)) {
        buildOrder();
        return true;
      }
    }
  }
  return true;
}

Enum &Enum::create(const String &enum_name, const MemPtr<Elm> &elements) {
  // The elements may be this enum's own.
  Mema<Elm> copy;
  Int n = elements.count();
  copy.setNum(n);
  for (Int i = 0; i < n; ++i) copy[i] = elements[i];
  del();
  name = enum_name;
  elms = static_cast<Mema<Elm> &&>(copy);
  // Terminated before sorting, since the name order depends on the text as it is finally kept.
  for (Elm &e : elms) e.name[63] = 0;
  buildOrder();
  return *this;
}

// Needs the final elms, as the pairs point into them. Elements b, c, a with ascending ids give 2 0
// 1 for the names and 0 1 2 for the ids.
void Enum::buildOrder() {
  Int n = count();
  order.setNum(n * 2);
  if (!n) return;
  Mema<OrderPair> pairs;
  pairs.setNum(n);
  for (Int i = 0; i < n; ++i) pairs[i] = OrderPair{&elms[i], i};
  SortRaw(pairs.data(), n, [](const OrderPair &a, const OrderPair &b) { return CompareNames(*a.elm, *b.elm); });
  for (Int i = 0; i < n; ++i) order[i] = pairs[i].index;
  // The same pairs can be sorted again because each carries its element number along.
  SortRaw(pairs.data(), n, [](const OrderPair &a, const OrderPair &b) { return CompareIds(*a.elm, *b.elm); });
  for (Int i = 0; i < n; ++i) order[n + i] = pairs[i].index;
}

Int Enum::find(const Char8 *text) const {
  if (!text || !text[0]) return -1;
  Int at;
  // Bisect works on positions in the name half; order turns the position found into an element
  // number.
  return Bisect(count(), at, [&](UInt i) { return Compare(elms[order[Int(i)]].name, text, false); }) ? order[at] : -1;
}

Int Enum::find(const Char *text) const {
  if (!text || !text[0]) return -1;
  Int at;
  // The wide text goes first here, so the sign is flipped to keep the result as element against
  // text.
  return Bisect(count(), at, [&](UInt i) { return -Compare(text, elms[order[Int(i)]].name, false); }) ? order[at] : -1;
}

Int Enum::find(const UID &id) const {
  if (!id.valid()) return -1;
  const Int n = count();
  Int at;
  return Bisect(n, at, [&](UInt i) { return Compare(elms[order[n + Int(i)]].id, id); }) ? order[n + at] : -1;
}

Int Enum::find(UInt key) const {
  if (!key) return -1;
  const Int n = count();
  Int at;
  // Bisecting by i[3] alone works only while the id order ranks that word above the others. If
  // several ids share it, the one returned depends on where Bisect lands.
  return Bisect(n, at,
                [&](UInt i) {
                  UInt k = elms[order[n + Int(i)]].id.i[3];
                  // Compared rather than subtracted: 1 - 0xFFFFFFFF wraps to 2 and would give the
                  // wrong sign.
                  return k < key ? -1 : k > key ? 1 : 0;
                })
             ? order[n + at]
             : -1;
}

// The cast also turns away negative numbers, so a -1 from find gives the zero id.
UID Enum::elmID(Int i) const { return UInt(i) < UInt(count()) ? elms[i].id : UID(); }
}  // namespace Ko
