/*
 * Holds one named value under a type byte, converts it to whatever type a reader asks for, and
 * reads and writes its stored forms. The type byte picks the live member of the 16-byte union,
 * while text carries what does not fit there: strings, enum element names and packed ID lists.
 * Conversions switch on the type and fall back to a neutral result such as 0, -1 or an empty
 * value, so readers need not test the type first. Saving writes one form; loading branches on the
 * version and ends in the same in-memory state, or in a freshly reset parameter on failure.
 */
#include "engine/world/obj_param.h"

#include <cmath>
#include <cstring>

#include "engine/core/number_text.h"
#include "engine/core/shared.h"
#include "engine/io/enum_file.h"
#include "engine/io/file.h"
#include "engine/math/color_link.h"
#include "engine/math/text_vec.h"
#include "engine/world/old_text.h"

namespace Ko {
namespace {
constexpr Int kOldNameSize = 40;
constexpr Int kOldTextSize = 256;

// Half away from zero, held inside the Int range.
Int RoundInt(Flt x) {
  // NaN is the one value unequal to itself; it becomes 0 here, because converting it to Int is
  // undefined.
  if (!(x == x)) return 0;
  // The limits are tested as Dbl since a Flt cannot hold 2147483647 exactly. For example 2.5 gives
  // 3, -2.5 gives -3 and 1e10 gives 0x7FFFFFFF.
  Dbl r = std::round(Dbl(x));
  if (r >= 2147483647.0) return 0x7FFFFFFF;
  if (r <= -2147483648.0) return Int(0x80000000u);
  return Int(r);
}

Int Cmp(Flt a, Flt b) { return a < b ? -1 : a > b ? 1 : 0; }
Int Cmp(Int a, Int b) { return a < b ? -1 : a > b ? 1 : 0; }

String Number(Dbl x, Int decimals) {
  char buffer[NumberTextBuffer];
  return String(FormatReal(x, buffer, decimals));
}

Bool HasEnumElement(const Enum *e, Int i) { return e && i >= 0 && i < e->count(); }

Enum *EnumByName(const String &name, const Char *folder) {
  if (!name.length()) return nullptr;
  return Enums.acquire(name(), folder, false);
}
}  // namespace

// Values

ObjParam &ObjParam::del() {
  type = PARAM_BOOL;
  enumRef = nullptr;
  name.clear();
  std::memset(value, 0, sizeof(value));
  text.clear();
  return *this;
}

// This and the other setters zero all 16 bytes first, so nothing of a wider old value stays behind
// a narrower new one. The name is kept; only del() clears it.
ObjParam &ObjParam::setBool(Bool x) {
  std::memset(value, 0, sizeof(value));
  type = PARAM_BOOL;
  value[0] = x ? 1 : 0;
  return *this;
}
ObjParam &ObjParam::setInt(Int x) {
  std::memset(value, 0, sizeof(value));
  type = PARAM_INT;
  i = x;
  return *this;
}
ObjParam &ObjParam::setFloat(Flt x) {
  std::memset(value, 0, sizeof(value));
  type = PARAM_FLOAT;
  f = x;
  return *this;
}
ObjParam &ObjParam::setText(const String &x) {
  std::memset(value, 0, sizeof(value));
  type = PARAM_TEXT;
  text = x;
  return *this;
}
// Stores the element's ID and its name, so that enumIndex can still find it by one if the other
// has changed. An index outside the enum keeps the enum but leaves ID and text empty.
ObjParam &ObjParam::setEnum(Enum *e, Int element) {
  std::memset(value, 0, sizeof(value));
  type = PARAM_ENUM;
  enumRef = e;
  text.clear();
  if (HasEnumElement(e, element)) {
    id = (*e)[element].id;
    text = (*e)[element].name;
  }
  return *this;
}
ObjParam &ObjParam::setVec2(const Vec2 &x) {
  std::memset(value, 0, sizeof(value));
  type = PARAM_VEC2;
  v2 = x;
  return *this;
}
ObjParam &ObjParam::setVec(const Vec &x) {
  std::memset(value, 0, sizeof(value));
  type = PARAM_VEC;
  v = x;
  return *this;
}
ObjParam &ObjParam::setVec4(const Vec4 &x) {
  std::memset(value, 0, sizeof(value));
  type = PARAM_VEC4;
  v4 = x;
  return *this;
}
ObjParam &ObjParam::setColor(const VecB4 &x) {
  std::memset(value, 0, sizeof(value));
  type = PARAM_COLOR;
  color = x;
  return *this;
}
ObjParam &ObjParam::setID(const UID &x) {
  std::memset(value, 0, sizeof(value));
  type = PARAM_ID;
  id = x;
  return *this;
}
ObjParam &ObjParam::setIDs(const UID *ids, Int n) {
  std::memset(value, 0, sizeof(value));
  type = PARAM_ID_LIST;
  // The IDs are packed as raw bytes, 16 per ID or 8 characters: three IDs make 48 bytes, 24
  // characters and an idCount of 3.
  text = n > 0 ? StringFromBytes(ids, n * 16) : String();
  return *this;
}

UID ObjParam::idAt(Int index) const {
  UID out;
  // The unsigned comparison rejects negative indexes as well, since -1 becomes 4294967295. The
  // bytes are copied out because text is an array of characters, not of UIDs.
  if (UInt(index) < UInt(idCount())) std::memcpy(out.b, text() + index * 8, 16);
  return out;
}

Int ObjParam::enumIndex() const {
  if (!enumRef) return -1;
  // The ID is tried first because it still matches after an element is renamed; the name helps
  // when the ID is unknown.
  Int index = enumRef->find(id);
  if (index < 0) index = enumRef->find(text);
  return index;
}

// Conversions

Bool ObjParam::asBool() const {
  switch (type) {
    case PARAM_BOOL: return value[0] != 0;
    case PARAM_INT: return i != 0;
    case PARAM_FLOAT: return f != 0;
    case PARAM_TEXT: return ParseBool(text());
    // An enum counts as set if either its ID or its element name is there, even when the enum
    // itself was not found.
    case PARAM_ENUM: return id.valid() || text.length() > 0;
    case PARAM_VEC2: return v2.x != 0 || v2.y != 0;
    case PARAM_VEC: return v.x != 0 || v.y != 0 || v.z != 0;
    case PARAM_VEC4: return v4.x != 0 || v4.y != 0 || v4.z != 0 || v4.w != 0;
    case PARAM_COLOR: return color.x || color.y || color.z || color.w;
    case PARAM_ID: return id.valid();
    case PARAM_ID_LIST: return idCount() > 0;
    default: return false;
  }
}

Int ObjParam::asInt() const {
  switch (type) {
    case PARAM_BOOL: return value[0];
    case PARAM_INT: return i;
    case PARAM_FLOAT: return RoundInt(f);
    case PARAM_TEXT: return ParseInt(text());
    case PARAM_ENUM: return enumIndex();
    case PARAM_VEC2:
    case PARAM_VEC:
    // The three vector types overlap in the union and start with x, so one read serves them all.
    case PARAM_VEC4: return RoundInt(v2.x);
    case PARAM_COLOR: return color.x;
    default: return 0;
  }
}

Flt ObjParam::asFloat() const {
  switch (type) {
    case PARAM_BOOL: return value[0];
    case PARAM_INT: return Flt(i);
    case PARAM_FLOAT: return f;
    case PARAM_TEXT: return ParseFloat(text());
    case PARAM_ENUM: return Flt(enumIndex());
    case PARAM_VEC2:
    case PARAM_VEC:
    case PARAM_VEC4: return v2.x;
    case PARAM_COLOR: return color.x / 255.0f;
    default: return 0;
  }
}

Vec ObjParam::asVec() const {
  switch (type) {
    case PARAM_BOOL: return Vec(value[0]);
    case PARAM_INT: return Vec(Flt(i));
    case PARAM_FLOAT: return Vec(f);
    case PARAM_TEXT: {
      Vec out;
      return ParseVec(out, text());
    }
    case PARAM_VEC2: return Vec(v2.x, v2.y, 0);
    case PARAM_VEC:
    case PARAM_VEC4: return v;
    case PARAM_COLOR: return Vec(color.x / 255.0f, color.y / 255.0f, color.z / 255.0f);
    default: return Vec();
  }
}

VecB4 ObjParam::asColor() const {
  switch (type) {
    case PARAM_BOOL: return value[0] ? VecB4(255, 255, 255, 255) : VecB4();
    case PARAM_INT: {
      // Only the low 8 bits are used, without clamping: 300 gives 44 and -1 gives 255, as an
      // opaque grey.
      Byte low = Byte(UInt(i) & 0xFF);
      return VecB4(low, low, low, 255);
    }
    case PARAM_FLOAT: {
      Byte c = FltToByteRounded(f);
      return VecB4(c, c, c, 255);
    }
    case PARAM_TEXT: {
      VecB4 out;
      return ParseByte4(out, text());
    }
    case PARAM_VEC2: return VecB4(FltToByteRounded(v2.x), FltToByteRounded(v2.y), 0, 255);
    case PARAM_VEC: return ColorBytesFromVec(v);
    case PARAM_VEC4: return ColorBytesFromLinear(v4);
    case PARAM_COLOR: return color;
    default: return VecB4();
  }
}

UID ObjParam::asID() const {
  switch (type) {
    case PARAM_TEXT: {
      UID out;
      out.fromText(text);
      return out;
    }
    case PARAM_ENUM:
    case PARAM_ID: return id;
    case PARAM_ID_LIST: return idAt(0);
    default: return UID();
  }
}

// Stricter than asInt: a bool, float or text is not taken for an element index and gives -1.
Int ObjParam::asEnumIndex() const {
  switch (type) {
    case PARAM_INT: return i;
    case PARAM_ENUM: return enumIndex();
    default: return -1;
  }
}

String ObjParam::asText(Int decimals) const {
  switch (type) {
    case PARAM_BOOL: return String(Int(value[0]));
    case PARAM_INT: return String(i);
    case PARAM_FLOAT: return Number(f, decimals);
    case PARAM_TEXT:
    case PARAM_ENUM: return text;
    case PARAM_VEC2:
    case PARAM_VEC:
    case PARAM_VEC4: {
      // The shorter vectors are read through v4 too; n keeps the components they do not have out
      // of the text.
      Int n = type == PARAM_VEC2 ? 2 : type == PARAM_VEC ? 3 : 4;
      const Flt c[4] = {v4.x, v4.y, v4.z, v4.w};
      String s;
      for (Int k = 0; k < n; ++k) {
        if (k) s += u", ";
        s += Number(c[k], decimals);
      }
      return s;
    }
    case PARAM_COLOR:
      return String(Int(color.x)) + u", " + Int(color.y) + u", " + Int(color.z) + u", " + Int(color.w);
    case PARAM_ID: return id.toHex();
    case PARAM_ID_LIST: {
      String s;
      for (Int k = 0; k < idCount(); ++k) {
        if (k) s += u"\n";
        s += idAt(k).toHex();
      }
      return s;
    }
    default: return String();
  }
}

// Order

Int CompareName(const ObjParam &param, const Char *name) { return Compare(param.name(), name, false); }

// The name has to decide first, because Object::findParam searches the sorted parameters by name
// alone. With the types equal after the second test, the switch on a.type holds for both sides.
Int Compare(const ObjParam &a, const ObjParam &b) {
  if (Int c = Compare(a.name, b.name)) return c;
  if (a.type != b.type) return a.type < b.type ? -1 : 1;
  switch (a.type) {
    case PARAM_BOOL: return Cmp(Int(a.value[0]), Int(b.value[0]));
    case PARAM_INT: return Cmp(a.i, b.i);
    case PARAM_FLOAT: return Cmp(a.f, b.f);
    case PARAM_TEXT: return Compare(a.text, b.text);
    case PARAM_ENUM:
      // Different enums order by their names, with a missing enum first; if those names match too,
      // the element names decide.
      if (a.enumRef != b.enumRef) {
        if (!a.enumRef) return -1;
        if (!b.enumRef) return 1;
        if (Int c = Compare(a.enumRef->name, b.enumRef->name)) return c;
      }
      return Compare(a.text, b.text);
    case PARAM_VEC2: return Compare(a.v2, b.v2);
    case PARAM_VEC: return Compare(a.v, b.v);
    case PARAM_VEC4: return Compare(a.v4, b.v4);
    case PARAM_COLOR: return Compare(a.color, b.color);
    case PARAM_ID: return Compare(a.id, b.id);
    case PARAM_ID_LIST: {
      // Lists compare ID by ID, and when one is the start of the other the shorter comes first.
      Int n = Min(a.idCount(), b.idCount());
      for (Int k = 0; k < n; ++k)
        if (Int c = Compare(a.idAt(k), b.idAt(k))) return c;
      return Cmp(a.idCount(), b.idCount());
    }
    default: return 0;
  }
}

// Stored forms

Bool ObjParam::save(File &file) const {
  // The order is version, type, the enum's ID for an enum, name, value. load reads the same order,
  // so a change here needs a new version number and a branch there.
  file.putUInt(5);
  file.put(&type, 1);
  if (type == PARAM_ENUM) file.putUID(enumRef ? Enums.idOf(enumRef) : UID());
  file.putStr(name);
  switch (type) {
    case PARAM_BOOL: file.put(value, 1); break;
    case PARAM_INT:
    case PARAM_FLOAT:
    case PARAM_COLOR: file.put(value, 4); break;
    case PARAM_VEC2: file.put(value, 8); break;
    case PARAM_VEC: file.put(value, 12); break;
    case PARAM_VEC4:
    case PARAM_ID: file.put(value, 16); break;
    case PARAM_ENUM:
      file.put(value, 16);
      file.putStr(text);
      break;
    case PARAM_TEXT: file.putStr(text); break;
    case PARAM_ID_LIST: {
      Int n = idCount();
      file.putUInt(UInt(n));
      for (Int k = 0; k < n; ++k) {
        UID one = idAt(k);
        file.put(one.b, 16);
      }
    } break;
    default: break;
  }
  return file.ok;
}

Bool ObjParam::load(File &file, const Char *folder) {
  text.clear();
  UInt version = 0;
  file.getUInt(version);
  Bool ok = file.ok && version <= 5;
  Byte code = 0;
  ok = ok && file.get(&code, 1);
  // Each version knows the types up to a limit: version 2 ends at PARAM_COLOR, so a code of 9
  // there fails the load.
  const Byte maxCode = version <= 1 ? PARAM_ENUM : version == 2 ? PARAM_COLOR : version == 3 ? PARAM_ID : PARAM_ID_LIST;
  ok = ok && code <= maxCode;
  type = code;
  enumRef = nullptr;
  std::memset(value, 0, sizeof(value));

  // Strings of the version's form.
  auto getStr = [&](String &s) {
    switch (version) {
      case 0: return GetStr8Len32(file, s);
      case 1: s = file.getStrZ(); return file.ok;
      case 2:
      case 3: file.getStr32(s); return file.ok;
      default: file.getStr(s); return file.ok;
    }
  };
  if (ok && type == PARAM_ENUM) {
    if (version >= 4) {
      UID enumId = file.getUID();
      ok = file.ok;
      if (ok && enumId.valid()) enumRef = Enums.acquire(enumId, folder, false);
    } else {
      String enumName;
      ok = getStr(enumName);
      if (ok) enumRef = EnumByName(enumName, folder);
    }
  }
  ok = ok && getStr(name);
  if (ok) {
    switch (type) {
      case PARAM_BOOL: ok = file.get(value, 1); break;
      case PARAM_INT:
      case PARAM_FLOAT:
      case PARAM_COLOR: ok = file.get(value, 4); break;
      case PARAM_VEC2: ok = file.get(value, 8); break;
      case PARAM_VEC: ok = file.get(value, 12); break;
      case PARAM_VEC4: ok = file.get(value, 16); break;
      case PARAM_TEXT:
        ok = version == 0 ? GetFixed8(file, kOldTextSize, text) : getStr(text);
        break;
      case PARAM_ENUM:
        if (version >= 3) {
          ok = file.get(value, 16) && getStr(text);
          if (ok && enumRef) {
            // A match by ID refreshes the name, so a renamed element shows its current name.
            // Failing that, a match by name refreshes the ID. If neither matches, both stay as
            // stored and can still match later.
            Int byId = enumRef->find(id);
            if (byId >= 0) {
              text = (*enumRef)[byId].name;
            } else {
              Int byName = enumRef->find(text);
              if (byName >= 0) id = (*enumRef)[byName].id;
            }
          }
        } else {
          ok = version == 0 ? GetFixed8(file, kOldTextSize, text) : getStr(text);
          Int byName = enumRef ? enumRef->find(text) : -1;
          if (ok && byName >= 0) id = (*enumRef)[byName].id;
        }
        break;
      case PARAM_ID:
        ok = file.get(value, 16);
        // Changing the type is enough, because text was cleared at the start and so the list
        // counts 0 IDs.
        if (ok && version == 3 && !id.valid()) type = PARAM_ID_LIST;  // an unset ID was an empty list
        break;
      case PARAM_ID_LIST: {
        UInt n = 0;
        file.getUInt(n);
        // The count is held against the bytes left before setNum allocates, so a damaged count
        // cannot ask for a huge array. A count of 5, for instance, needs 80 bytes left.
        ok = file.ok && ULong(n) * 16 <= ULong(file.left() > 0 ? file.left() : 0);
        if (ok && n) {
          Mema<UID> ids;
          ids.setNum(Int(n));
          ok = file.get(ids.data(), Long(n) * 16);
          if (ok) setIDs(ids.data(), Int(n));
        }
      } break;
      default: break;
    }
  }
  // Type, name and value may be half filled at this point, even with a rejected type code, so a
  // failure resets them all.
  if (!ok || !file.ok) {
    del();
    return false;
  }
  return true;
}

// This form has no version: a type byte, a 40-byte name, for an enum a 256-byte enum name, then
// the value. Strings take their full fixed size, so the reads stay in step whatever their length.
Bool ObjParam::loadOld(File &file) {
  del();
  Byte code = 0;
  file.get(&code, 1);
  type = code;
  GetFixed8(file, kOldNameSize, name);
  if (type == PARAM_ENUM) {
    String enumName;
    if (GetFixed8(file, kOldTextSize, enumName)) enumRef = EnumByName(enumName, nullptr);
  }
  // Only types 0 to 4 have a value here; a code from 5 to 10 is accepted with its value left at
  // zero.
  switch (type) {
    case PARAM_BOOL: file.get(value, 1); break;
    case PARAM_INT:
    case PARAM_FLOAT: file.get(value, 4); break;
    case PARAM_TEXT: GetFixed8(file, kOldTextSize, text); break;
    case PARAM_ENUM: {
      GetFixed8(file, kOldTextSize, text);
      Int byName = enumRef ? enumRef->find(text) : -1;
      if (byName >= 0) id = (*enumRef)[byName].id;
    } break;
    default: break;
  }
  // A code no stored form knows could be written but never read again.
  if (!file.ok || type > PARAM_ID_LIST) {
    del();
    return false;
  }
  return true;
}
}  // namespace Ko
