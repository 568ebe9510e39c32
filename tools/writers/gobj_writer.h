#pragma once
// Writes GUI object files ("GOBJ") of versions 0 to 3, each object stored as its kind byte, a
// header record and the bytes of its class's record.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/types.h"
#include "engine/math/rect.h"

namespace Ko::Tool {
using Bytes = std::vector<Byte>;

inline void PutBytes(Bytes &out, const void *src, size_t n) {
  const Byte *p = static_cast<const Byte *>(src);
  out.insert(out.end(), p, p + n);
}
inline void PutInt(Bytes &out, Int v) { PutBytes(out, &v, 4); }
inline void PutChars(Bytes &out, const std::u16string &s) { PutBytes(out, s.data(), s.size() * 2); }

struct HeaderRecord {
  Byte version = 4;
  Bool visible = true;
  Bool disabled = false;
  Rect rect = Rect(0, -0.1f, 0.2f, 0);
  std::u16string desc;  // versions 1 to 4
};

// The stored header of a GUI object in any of its versions.
inline Bytes HeaderBytes(const HeaderRecord &h) {
  Bytes out;
  out.push_back(h.version);
  // Versions 0 to 2 store a hidden byte, the later ones a visible byte.
  out.push_back(h.version <= 2 ? Byte(!h.visible) : Byte(h.visible));
  out.push_back(h.disabled);
  PutBytes(out, &h.rect, 16);
  Int n = Int(h.desc.size());
  switch (h.version) {
    case 0: break;
    case 1:
      PutInt(out, n);
      PutChars(out, h.desc);
      out.push_back(0);
      out.push_back(0);
      break;
    case 2:
      PutInt(out, Int(UInt(n) | 0x80000000u));
      PutChars(out, h.desc);
      break;
    default:
      // A signed varint count, negative for UTF-16 characters: six bits and the sign first.
      if (!n) {
        out.push_back(0);
      } else {
        UInt m = UInt(n - 1);
        out.push_back(Byte((m & 0x3F) | 0x40 | (m >= 0x40 ? 0x80 : 0)));
        for (m >>= 6; m; m >>= 7) out.push_back(Byte((m & 0x7F) | (m >= 0x80 ? 0x80 : 0)));
      }
      PutChars(out, h.desc);
      break;
  }
  return out;
}

struct GobjItem {
  Byte kind = 0;
  std::u16string name;
  Byte parentKind = 0;
  Int parentIndex = 0;
  Int tabIndex = -1;    // versions 2 and 3
  std::string tooltip;  // version 0
  HeaderRecord header;
  Int streamKind = -1;  // the kind byte of the stream, when it differs from the entry's
  Bytes record;         // the class's own record, after the header; with `whole` it is all
  Bool whole = false;   // record holds the header too (a control's own save)
};

// The index of item i among the items of its kind.
inline Int KindIndex(const std::vector<GobjItem> &items, size_t i) {
  Int n = 0;
  for (size_t j = 0; j < i; ++j) n += items[j].kind == items[i].kind;
  return n;
}

inline Bytes GobjBytes(Int version, const std::vector<GobjItem> &items) {
  Bytes out = {'G', 'O', 'B', 'J', Byte(version)};
  Int n = Int(items.size());
  if (version == 3) {
    std::u16string names;
    std::vector<Int> offsets;
    for (const GobjItem &it : items) {
      offsets.push_back(Int(names.size()));
      names += it.name;
      names += u'\0';
    }
    PutInt(out, Int(names.size()));
    PutChars(out, names);
    PutInt(out, n);
    for (size_t i = 0; i < items.size(); ++i) {
      const GobjItem &it = items[i];
      out.push_back(it.kind);
      out.push_back(it.parentKind);
      out.push_back(0);
      out.push_back(0);
      PutInt(out, KindIndex(items, i));
      PutInt(out, it.parentIndex);
      PutInt(out, it.tabIndex);
      PutInt(out, offsets[i]);
    }
  } else if (version == 1 || version == 2) {
    PutInt(out, n);
    for (size_t i = 0; i < items.size(); ++i) {
      const GobjItem &it = items[i];
      Byte e[112] = {};
      std::memcpy(e, it.name.data(), std::min<size_t>(it.name.size(), 48) * 2);
      e[96] = it.kind;
      e[97] = it.parentKind;
      Int fields[3] = {KindIndex(items, i), it.parentIndex, it.tabIndex};
      std::memcpy(e + 100, fields, version == 2 ? 12 : 8);
      PutBytes(out, e, version == 2 ? 112 : 108);
    }
  } else {
    std::string texts;
    std::vector<Int> tips;
    for (const GobjItem &it : items) {
      tips.push_back(it.tooltip.empty() ? -1 : Int(texts.size()));
      if (!it.tooltip.empty()) texts += it.tooltip + '\0';
    }
    PutInt(out, Int(texts.size()));
    PutBytes(out, texts.data(), texts.size());
    PutInt(out, n);
    for (size_t i = 0; i < items.size(); ++i) {
      const GobjItem &it = items[i];
      Byte e[40] = {};
      for (size_t c = 0; c < it.name.size() && c < 24; ++c) e[c] = Byte(it.name[c]);
      e[24] = it.kind;
      e[25] = it.parentKind;
      Int fields[3] = {KindIndex(items, i), it.parentIndex, tips[i]};
      std::memcpy(e + 28, fields, 12);
      PutBytes(out, e, 40);
    }
  }
  for (const GobjItem &it : items) {
    out.push_back(it.streamKind >= 0 ? Byte(it.streamKind) : it.kind);
    if (!it.whole) {
      Bytes h = HeaderBytes(it.header);
      out.insert(out.end(), h.begin(), h.end());
    }
    out.insert(out.end(), it.record.begin(), it.record.end());
  }
  return out;
}
}  // namespace Ko::Tool
