#pragma once
// The stored records of the controls in every version their loaders read, written field by
// field for the tests: each builder gives the bytes after the object header.
#include <string>

#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/io/file.h"
#include "tools/writers/gobj_writer.h"

namespace Ko::Test {
using namespace Tool;
class RecordBytes {
 public:
  RecordBytes() { f_.writeMem(); }
  RecordBytes &byte(Byte b) {
    f_.put(&b, 1);
    return *this;
  }
  RecordBytes &bytes(std::initializer_list<Byte> list) {
    for (Byte b : list) byte(b);
    return *this;
  }
  RecordBytes &zeros(Int n) {
    for (Int i = 0; i < n; ++i) byte(0);
    return *this;
  }
  RecordBytes &i32(Int v) {
    f_.put(&v, 4);
    return *this;
  }
  RecordBytes &flt(Flt v) {
    f_.put(&v, 4);
    return *this;
  }
  RecordBytes &color(Byte r, Byte g, Byte b, Byte a) { return bytes({r, g, b, a}); }
  RecordBytes &varint(UInt v) {
    f_.putUInt(v);
    return *this;
  }
  // A 32-bit count and the 8-bit characters with a stored terminator.
  RecordBytes &str8z(const std::string &s) {
    i32(Int(s.size()));
    f_.put(s.data(), Long(s.size()));
    return byte(0);
  }
  // The same in UTF-16 units.
  RecordBytes &str16z(const std::u16string &s) {
    i32(Int(s.size()));
    f_.put(s.data(), Long(s.size() * 2));
    f_.put(u"", 2);
    return *this;
  }
  // A 32-bit count whose top bit marks UTF-16 units.
  RecordBytes &str32(const std::u16string &s) {
    f_.putStr32(String(s.c_str()));
    return *this;
  }
  // The signed variable-length count form.
  RecordBytes &str(const std::u16string &s) {
    f_.putStr(String(s.c_str()));
    return *this;
  }
  RecordBytes &noAsset() { return byte(0); }  // an empty asset name, or a zero id
  RecordBytes &record(const Bytes &b) {
    f_.put(b.data(), Long(b.size()));
    return *this;
  }

  Bytes get() {
    Bytes out(size_t(f_.size()));
    f_.pos(0);
    if (!out.empty()) f_.get(out.data(), Long(out.size()));
    return out;
  }
  // The record behind a default header.
  Bytes withHeader() {
    Bytes out = HeaderBytes(HeaderRecord{});
    Bytes body = get();
    out.insert(out.end(), body.begin(), body.end());
    return out;
  }

 private:
  File f_;
};

// What the button tests expect of every version: text "go", mode toggle, on, not focusable,
// colour (1, 2, 3, 4) as R, G, B, A.
inline Bytes ButtonRecord(UInt version) {
  RecordBytes r;
  r.varint(version);
  Bool swapped = version <= 1;
  auto flags = [&] { r.bytes({2, 0, 0, 0}); };
  auto col = [&] { swapped ? r.color(3, 2, 1, 4) : r.color(1, 2, 3, 4); };
  switch (version) {
    case 0: {
      Byte text[32] = {'g', 'o'};
      for (Byte b : text) r.byte(b);
      flags();
      col();
      r.flt(0).zeros(4).byte(1).str8z("");
      break;
    }
    case 1: flags(), col(), r.flt(0).zeros(4).byte(1).str16z(u"go").str16z(u""); break;
    case 2: flags(), col(), r.flt(0).zeros(4).byte(1).str32(u"go").str32(u""); break;
    case 3: flags(), col(), r.flt(0).zeros(4).byte(1).str32(u"go").str32(u"").str32(u""); break;
    case 4: flags(), col(), r.flt(0).flt(2).zeros(4).byte(1).str32(u"go").str32(u"").str32(u""); break;
    case 5: r.byte(2), col(), r.flt(0).flt(2).byte(1).byte(0).str(u"go").noAsset().noAsset(); break;
    default: r.byte(2).byte(1), col(), r.flt(0).flt(2).byte(1).byte(0).str(u"go").noAsset().noAsset(); break;
  }
  return r.withHeader();
}

// Value 0.25, percent text.
inline Bytes ProgressRecord(UInt version) {
  RecordBytes r;
  r.varint(version);
  switch (version) {
    case 0: r.byte(1).zeros(8).flt(0.25f).str8z(""); break;
    case 1: r.byte(1).zeros(12).flt(0.25f).str8z("").str8z(""); break;
    case 2: case 3: r.byte(1).zeros(13).flt(0.25f).str32(u"").str32(u""); break;
    default: r.flt(0.25f).byte(1).noAsset(); break;
  }
  return r.withHeader();
}

// Focusable, value 0.5, highlight 0.75.
inline Bytes SliderRecord(UInt version) {
  RecordBytes r;
  r.varint(version).byte(1);
  if (version == 0) r.zeros(4);
  r.flt(0.5f).flt(0.75f);
  if (version == 0) r.str8z("");
  else if (version == 1) r.str32(u"").str32(u"");
  else r.noAsset();
  return r.withHeader();
}

// Offset 3 of 10 visible in 40, click mode 3 where stored, arrows held at 2 units a second.
inline Bytes SlideBarRecord(UInt version) {
  RecordBytes r;
  r.varint(version);
  if (version <= 4) {
    r.byte(1).zeros(4).bytes({1, 0, 1}).flt(3).flt(10).flt(40).flt(0.5f).flt(0);
    if (version >= 3) r.flt(2);
    r.flt(0.05f);
    if (version == 4) r.byte(3);
    if (version >= 1) r.str32(u"");
  } else {
    r.bytes({3, 1, 0, 1, 1}).flt(3).flt(10).flt(40).flt(0.5f).flt(0).flt(2).flt(0.05f).noAsset();
  }
  for (Int i = 0; i < 3; ++i) r.record(ButtonRecord(7));
  return r.withHeader();
}

// Text "abc", password where stored, maximum length 8 where stored, hint "h" and a shown clear
// button where stored.
inline Bytes TextLineRecord(UInt version) {
  RecordBytes r;
  r.varint(version);
  switch (version) {
    case 0: r.byte(1).zeros(8).flt(0).str8z("abc"); break;
    case 1: r.byte(1).zeros(8).flt(0).str16z(u"abc"); break;
    case 2: r.byte(1).zeros(8).byte(1).str32(u"abc"); break;
    case 3: case 4: r.byte(1).zeros(8).byte(1).i32(8).str32(u"abc"); break;
    case 5: r.byte(1).zeros(8).byte(1).i32(8).str(u"abc").noAsset(); break;
    default:
      if (version == 6) r.byte(0);
      r.bytes({1, 0, 1}).i32(8).str(u"h").str(u"abc").byte(1).noAsset();
      break;
  }
  return r.withHeader();
}

// On, and mixed where stored.
inline Bytes CheckBoxRecord(UInt version) {
  RecordBytes r;
  r.varint(version).bytes({1, 1});
  if (version == 1) r.byte(1).noAsset();
  return r.withHeader();
}

// Text "label" with, from version 3 on, one code at character 2; versions 0 to 4 may name a
// text style (the later ones store none here).
inline Bytes TextRecord(UInt version, const char16_t *style) {
  RecordBytes r;
  r.varint(version);
  std::string style8;
  for (const char16_t *c = style; *c; ++c) style8 += char(*c);
  switch (version) {
    case 0: r.str8z("label").str8z(style8.c_str()).str8z(""); break;
    case 1: r.str16z(u"label").str16z(style).str16z(u""); break;
    case 2: case 3: case 4:
      r.byte(1).str32(u"label").str32(style).str32(u"");
      if (version == 3) r.i32(1).bytes({1, 0, 0, 0, 2, 0, 0, 0, 4}).i32(9).i32(2);
      if (version == 4) r.i32(1).bytes({1, 2, 3, 4}).i32(9).i32(2);
      break;
    default:
      r.byte(1).str(u"label").noAsset().noAsset().varint(1).bytes({1, 2, 3, 4}).i32(9).i32(2);
      break;
  }
  return r.withHeader();
}
inline Bytes TextRecord(UInt version) { return TextRecord(version, u""); }

// Blend mode 2, frame colour (5, 6, 7, 8) and, from version 1 on, colour (1, 2, 3, 4), each as
// R, G, B, A once loaded.
inline Bytes ImageRecord(UInt version) {
  RecordBytes r;
  r.varint(version);
  Bool swapped = version <= 2;
  auto col = [&](Byte a, Byte b, Byte c, Byte d) { swapped ? r.color(c, b, a, d) : r.color(a, b, c, d); };
  switch (version) {
    case 0: r.byte(2), col(5, 6, 7, 8), r.str8z(""); break;
    case 1: case 2: case 3:
      r.byte(2), col(5, 6, 7, 8), col(1, 2, 3, 4), col(0, 0, 0, 0);
      if (version == 1) r.str8z("");
      else r.str32(u"");
      break;
    case 4: r.byte(2).byte(1), col(5, 6, 7, 8), col(1, 2, 3, 4), col(0, 0, 0, 0), r.str32(u""); break;
    default: r.byte(1).byte(2), col(5, 6, 7, 8), col(1, 2, 3, 4), col(0, 0, 0, 0), r.noAsset(); break;
  }
  return r.withHeader();
}

// Two tabs, the second selected, locked, vertical; version 0 stores its tabs disabled.
inline Bytes TabsRecord(UInt version) {
  RecordBytes r;
  r.varint(version);
  if (version == 0) r.str32(u"");
  r.byte(1).byte(0).i32(1).flt(0).byte(2);
  if (version == 0) r.i32(2);
  else r.noAsset().varint(2);
  for (Int i = 0; i < 2; ++i) {
    HeaderRecord h;
    h.disabled = version == 0;
    Bytes tab = HeaderBytes(h);
    Bytes button = ButtonRecord(7);
    Bytes head = HeaderBytes(HeaderRecord{});
    tab.insert(tab.end(), button.begin() + Long(head.size()), button.end());
    r.record(tab);
  }
  return r.withHeader();
}
// No keyboard focus shown, bars 0.04 thick, client (0, -0.1, 0.2, 0); the corner and both bars
// as their newest records.
inline Bytes RegionRecord(UInt version) {
  RecordBytes r;
  r.varint(version).byte(0).flt(0.04f).flt(0).flt(-0.1f).flt(0.2f).flt(0);
  if (version >= 2) r.noAsset();
  r.record(ButtonRecord(7)).record(SlideBarRecord(6)).record(SlideBarRecord(6));
  if (version == 1) r.str32(u"dropped");
  if (version == 0) r.str8z("dropped");
  return r.withHeader();
}

// No keyboard focus shown, no word wrap, at most 5 characters, bars 0.04 thick, hint "h" and
// text "abc".
inline Bytes TextBoxRecord(UInt version) {
  RecordBytes r;
  r.byte(Byte(version)).byte(0).byte(0).i32(5).flt(0.04f).str(u"h").str(u"abc").noAsset();
  r.record(ButtonRecord(7)).record(SlideBarRecord(6)).record(SlideBarRecord(6));
  return r.withHeader();
}

// Lists, menus and menu bars store only the object header.
inline Bytes HeaderOnlyRecord(UInt version) {
  HeaderRecord h;
  h.version = Byte(version);
  return HeaderBytes(h);
}

// Combo flags 5, row 2 selected, not focusable where the combo box stores it; the button record
// is the newest button's ("go", toggle, on). Versions 0 and 1 are the old forms behind a
// version 2 header, 2 and later the current form with combo version (version - 2), menu
// alignment -1.
inline Bytes ComboBoxRecord(UInt version) {
  RecordBytes r;
  if (version >= 2) {
    r.record(ButtonRecord(7)).varint(version - 2).byte(5).i32(2).flt(-1);
    return r.get();
  }
  HeaderRecord old;
  old.version = 2;
  r.record(HeaderBytes(old)).varint(version).byte(0).byte(5);
  if (version == 0) r.zeros(4).i32(2).record(TextLineRecord(7));
  else r.i32(2);
  r.record(ButtonRecord(7));
  return r.get();
}

// Movable and resizable, sides 0x05 where stored, level 7, client rect (0.01, -0.09, 0.19,
// -0.02), no bar, fading in at 0.5, alpha 0.75 where stored, title "win"; then the three title
// buttons.
inline Bytes WindowRecord(UInt version) {
  RecordBytes r;
  r.varint(version);
  auto client = [&] { r.flt(0.01f).flt(-0.09f).flt(0.19f).flt(-0.02f); };
  if (version >= 3) {
    r.byte(3).byte(0x05).i32(7);
    client();
    r.byte(0).byte(1).flt(0.5f);
    if (version >= 4) r.flt(0.75f);
    r.str(u"win").noAsset();
  } else {
    r.byte(3).i32(7);
    client();
    r.byte(1).byte(1).zeros(4).flt(0.5f).zeros(4);
    if (version == 2) r.str32(u"win").str32(u"");
    else if (version == 1) r.str16z(u"win").str16z(u"");
    else r.str8z("win").str8z("");
  }
  for (Int i = 0; i < 3; ++i) r.record(ButtonRecord(7));
  return r.withHeader();
}

// Frame colour (1, 2, 3, 4) as R, G, B, A once loaded.
inline Bytes ViewportRecord(UInt version) {
  RecordBytes r;
  r.varint(version);
  if (version == 0) r.color(3, 2, 1, 4);
  else r.color(1, 2, 3, 4);
  return r.withHeader();
}

// Option 9.
inline Bytes CustomRecord(UInt version) {
  RecordBytes r;
  r.varint(version).byte(9);
  return r.withHeader();
}
}  // namespace Ko::Test
