/*
 * Loads a GUI skin from a "GSKN" stream, looks up the button record for a style number, and draws
 * the tooltip, input-method box and keyboard highlight from the default skin. Loading runs from
 * the file name to the header and then through the sections in one fixed order, each section
 * starting with its own version number. The first failure stops the chain and puts the whole skin
 * back to its defaults, so a half-read skin is not left behind. The draws read the shared GUI,
 * display, mouse and keyboard state and share one box routine that measures, places and paints
 * text.
 */
#include "engine/gui/gui_skin.h"

#include <cstring>

#include "engine/app/keyboard.h"
#include "engine/app/mouse.h"
#include "engine/core/chars.h"
#include "engine/core/path.h"
#include "engine/graphics/display.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_obj.h"
#include "engine/io/file.h"

namespace Ko {
namespace {
// The two stored forms of a reference: by name (kind byte, then a text or an id) and by id.
template <typename T> void ByName(File &f, CacheRef<T> &ref, const Char *path) {
  // A failed read leaves the reference as it was, while an empty name is a valid value meaning "no
  // resource" and clears it.
  String name = f.getNameTagged();
  if (!f.ok) return;
  if (name.length()) ref.set(name(), path);
  else ref.clear();
}
template <typename T> void ById(File &f, CacheRef<T> &ref, const Char *path) {
  UID id = f.getUID();
  if (!f.ok) return;
  if (id.valid()) ref.set(id, path);
  else ref.clear();
}
// The caller derives byId from the version of the section being read, so one stream can mix both
// forms between sections.
template <typename T> void Ref(File &f, CacheRef<T> &ref, const Char *path, Bool byId) {
  if (byId) ById(f, ref, path);
  else ByName(f, ref, path);
}

// The four bytes are copied straight over the Color, so its memory layout is part of the file
// format.
void Get(File &f, Color &c) { f.get(&c, 4); }
void Get(File &f, Flt &v) { f.get(&v, 4); }
void Get(File &f, Byte &v) { f.get(&v, 1); }

// A section's own version; false (and the section reset) for one this reader does not know.
Bool Version(File &f, UInt &v, UInt newest) {
  // Zeroed first so that v has a defined value even when the read fails.
  v = 0;
  f.getUInt(v);
  return f.ok && v <= newest;
}

// Reads the version, then lets body fill the section according to it. Bodies may leave read errors
// unchecked, since f.ok is tested again here. body is a plain function pointer, so the lambdas
// passed in can't capture, and callers name S explicitly to let them convert.
template <typename S> Bool Section(File &f, S &section, UInt newest, const Char *path,
                                   Bool (*body)(File &, S &, UInt, const Char *)) {
  UInt v;
  if (Version(f, v, newest) && body(f, section, v, path) && f.ok) return true;
  section = S();
  return false;
}
}  // namespace

Bool GuiSkin::Button::load(File &f, const Char *path) {
  UInt v;
  if (Version(f, v, 0)) {
    // The order of these reads is the stored order; the comma operator guarantees left to right.
    Get(f, normalColor), Get(f, pushedColor), Get(f, disabledColor), Get(f, pushedDisabledColor);
    Get(f, textSize), Get(f, textMargin);
    for (PanelImageRef *r : {&normal, &pushed, &disabled, &pushedDisabled}) ByName(f, *r, path);
    ByName(f, textStyle, path);
    if (f.ok) return true;
  }
  reset();
  return false;
}

Bool GuiSkin::ButtonImage::load(File &f, const Char *path) {
  UInt v;
  // The nested Button record carries a version of its own, so two version numbers come before the
  // first colour.
  if (Version(f, v, 0) && Button::load(f, path)) {
    Get(f, imageColor);
    ByName(f, image, path);
    if (f.ok) return true;
  }
  // This is the ButtonImage reset, which restores the inherited Button fields as well as the image
  // and its colour.
  reset();
  return false;
}

// Restores every section by assigning a fresh one, because GuiSkin itself can't be assigned. The
// four colours repeat the initializers in the class, so a changed default must be changed in both
// places.
GuiSkin &GuiSkin::reset() {
  baseColor = Color(128, 128, 128, 255);
  borderColor = Color(0, 0, 0, 112);
  mouseHighlightColor = Color(20, 20, 20, 0);
  keyboardHighlightColor = Color(86, 157, 229, 255);
  font.clear();
  textStyle.clear();
  button = Button();
  checkbox = CheckBox();
  menu = Menu();
  combobox = ComboBox();
  desc = Desc();
  imm = Desc();
  list = List();
  menubar = MenuBar();
  progress = Progress();
  property = Property();
  region = Region();
  slidebar = SlideBar();
  slider = Slider();
  tabs = Tabs();
  text = Text();
  textline = TextLine();
  window = Window();
  return *this;
}

Bool GuiSkin::loadFile(const String &name) {
  File f;
  if (!f.read(name)) {
    reset();
    return false;
  }
  // References inside the skin are looked up relative to the folder that holds the skin file.
  return load(f, PathFolder(name)());
}

Bool GuiSkin::load(File &f, const Char *path) {
  // Zero-filled, so a read that delivers nothing can't match the signature.
  Byte magic[4] = {};
  f.get(magic, 4);
  UInt version = 0;
  f.getUInt(version);
  Bool ok = f.ok && std::memcmp(magic, "GSKN", 4) == 0 && version <= 1;
  if (ok) {
    Get(f, baseColor), Get(f, borderColor), Get(f, mouseHighlightColor), Get(f, keyboardHighlightColor);
    // Skin version 0 stores these two references by name and version 1 by id. The sections below
    // don't follow this number; they choose by their own version.
    Ref(f, font, path, version == 1);
    Ref(f, textStyle, path, version == 1);
    ok = f.ok;
  }
  // Sections are stored without a length or a tag that is checked here, so their order is the
  // format. Once one fails the start of the next is unknown, and the "ok &&" chain skips the
  // remaining reads.
  ok = ok && button.load(f, path);
  ok = ok && Section<CheckBox>(f, checkbox, 0, path, [](File &f, CheckBox &s, UInt, const Char *p) {
    Get(f, s.normalColor), Get(f, s.disabledColor);
    ByName(f, s.off, p), ByName(f, s.on, p), ByName(f, s.multi, p);
    return f.ok;
  });
  // Three version numbers follow each other here: the section's, the ButtonImage's and the inner
  // Button's.
  ok = ok && Section<ComboBox>(f, combobox, 0, path, [](File &f, ComboBox &s, UInt, const Char *p) {
    return s.button.load(f, p);
  });
  // Shared by desc and imm, which have the same layout and are stored one after the other.
  auto desc_body = [](File &f, Desc &s, UInt, const Char *p) {
    Get(f, s.color), Get(f, s.margin);
    ByName(f, s.textStyle, p), ByName(f, s.panel, p);
    return f.ok;
  };
  ok = ok && Section<Desc>(f, desc, 0, path, desc_body);
  ok = ok && Section<Desc>(f, imm, 0, path, desc_body);
  // Version 1 switches the references to ids and adds one more image. The column button comes last
  // and keeps its own version and names in both cases.
  ok = ok && Section<List>(f, list, 1, path, [](File &f, List &s, UInt v, const Char *p) {
    Get(f, s.color0), Get(f, s.color1), Get(f, s.color2);
    for (PanelImageRef *r : {&s.image0, &s.image1, &s.image2}) Ref(f, *r, p, v == 1);
    Ref(f, s.textStyle, p, v == 1);
    if (v == 1) ById(f, s.image, p);
    return f.ok && s.column.load(f, p);
  });
  ok = ok && Section<Menu>(f, menu, 1, path, [](File &f, Menu &s, UInt v, const Char *p) {
    Get(f, s.normalColor), Get(f, s.color1), Get(f, s.color2), Get(f, s.size0);
    // Version 0 has no size1 in the stream. It is set here because load doesn't reset the skin
    // first, so an earlier skin's value would otherwise stay.
    if (v == 1) Get(f, s.size1);
    else s.size1 = 0.043f;
    Ref(f, s.panel, p, v == 1);
    Ref(f, s.image0, p, v == 1), Ref(f, s.image1, p, v == 1);
    return f.ok;
  });
  ok = ok && Section<MenuBar>(f, menubar, 0, path, [](File &f, MenuBar &s, UInt, const Char *p) {
    Get(f, s.color), Get(f, s.highlightColor), Get(f, s.barHeight), Get(f, s.factor0), Get(f, s.factor1);
    ByName(f, s.background, p), ByName(f, s.highlight, p), ByName(f, s.textStyle, p);
    return f.ok;
  });
  ok = ok && Section<Progress>(f, progress, 0, path, [](File &f, Progress &s, UInt, const Char *p) {
    Get(f, s.mode), Get(f, s.color0), Get(f, s.color1), Get(f, s.factor);
    ByName(f, s.background, p), ByName(f, s.progress, p), ByName(f, s.textStyle, p);
    return f.ok;
  });
  // The property section exists only in skin version 1. For version 0 nothing may be read here, or
  // every later section would start at the wrong byte.
  if (version == 0) property = Property();
  if (version == 1)
    ok = ok && Section<Property>(f, property, 0, path, [](File &f, Property &s, UInt, const Char *p) {
      return s.button.load(f, p);
    });
  ok = ok && Section<Region>(f, region, 0, path, [](File &f, Region &s, UInt, const Char *p) {
    Get(f, s.color);
    ByName(f, s.panel, p);
    return f.ok && s.button.load(f, p);
  });
  ok = ok && Section<SlideBar>(f, slidebar, 0, path, [](File &f, SlideBar &s, UInt, const Char *p) {
    Get(f, s.color);
    ByName(f, s.background, p);
    return f.ok && s.left.load(f, p) && s.center.load(f, p) && s.right.load(f, p);
  });
  ok = ok && Section<Slider>(f, slider, 0, path, [](File &f, Slider &s, UInt, const Char *p) {
    Get(f, s.mode), Get(f, s.color0), Get(f, s.color1), Get(f, s.color2), Get(f, s.value);
    ByName(f, s.background, p), ByName(f, s.progress, p), ByName(f, s.slider, p);
    return f.ok;
  });
  ok = ok && Section<Tabs>(f, tabs, 0, path, [](File &f, Tabs &s, UInt, const Char *p) {
    // Ten full Button records in the order of the tab styles, which buttonOf relies on when it
    // indexes them.
    for (Button &b : s.buttons)
      if (!b.load(f, p)) return false;
    return true;
  });
  ok = ok && Section<Text>(f, text, 0, path, [](File &f, Text &s, UInt, const Char *p) {
    ByName(f, s.textStyle, p);
    return f.ok;
  });
  ok = ok && Section<TextLine>(f, textline, 3, path, [](File &f, TextLine &s, UInt v, const Char *p) {
    // Version 0 holds three colours: they go to slots 0, 2 and 4, then slot 1 copies 0 and slot 3
    // copies 2. Later versions store all five.
    if (v == 0) {
      Get(f, s.colors[0]), Get(f, s.colors[2]), Get(f, s.colors[4]);
      s.colors[1] = s.colors[0], s.colors[3] = s.colors[2];
    } else {
      for (Color &c : s.colors) Get(f, c);
    }
    if (v == 3) Get(f, s.factor);
    else s.factor = 0.8f;
    // Ids start with version 1, the button with version 2 and the stored factor with version 3.
    // Older streams get defaults for the last two, so reloading over another skin leaves nothing
    // of it in them.
    const Bool byId = v >= 1;
    Ref(f, s.normal, p, byId), Ref(f, s.disabled, p, byId), Ref(f, s.textStyle, p, byId), Ref(f, s.image, p, byId);
    if (v < 2) s.button = ButtonImage();
    return f.ok && (v < 2 || s.button.load(f, p));
  });
  ok = ok && Section<Window>(f, window, 1, path, [](File &f, Window &s, UInt v, const Char *p) {
    Get(f, s.normalColor), Get(f, s.activeColor), Get(f, s.textSize), Get(f, s.textMargin);
    if (v == 1) Get(f, s.buttonOffset.x), Get(f, s.buttonOffset.y);
    else s.buttonOffset = Vec2(0, 0);
    for (PanelRef *r : {&s.barNormal, &s.barActive, &s.noBarNormal, &s.noBarActive}) Ref(f, *r, p, v == 1);
    Ref(f, s.textStyleNormal, p, v == 1), Ref(f, s.textStyleActive, p, v == 1);
    // The three buttons are stored in the order of the window styles: minimize, maximize, close.
    for (ButtonImage &b : s.buttons)
      if (!b.load(f, p)) return false;
    return f.ok;
  });
  // Sections that did load are dropped too, so callers see either the complete skin or the
  // defaults.
  if (!ok || !f.ok) {
    reset();
    return false;
  }
  return true;
}

// Styles outside the known values, as well as the default style, fall back to the general button.
// The reference points into this skin, so it must not outlive it.
const GuiSkin::Button &GuiSkin::buttonOf(Int style) const {
  switch (style) {
    case BUTTON_STYLE_COMBOBOX: return combobox.button;
    case BUTTON_STYLE_LIST: return list.column;
    case BUTTON_STYLE_PROPERTY: return property.button;
    case BUTTON_STYLE_REGION: return region.button;
    case BUTTON_STYLE_SLIDEBAR_LEFT: return slidebar.left;
    case BUTTON_STYLE_SLIDEBAR_CENTER: return slidebar.center;
    case BUTTON_STYLE_SLIDEBAR_RIGHT: return slidebar.right;
    case BUTTON_STYLE_TEXTLINE: return textline.button;
    default: break;
  }
  // The offset from the first style of the range is the array index: style 12 gives
  // tabs.buttons[4], and style 20 below gives window.buttons[1].
  if (style >= BUTTON_STYLE_TAB && style < BUTTON_STYLE_TAB + 10) return tabs.buttons[style - BUTTON_STYLE_TAB];
  if (style >= BUTTON_STYLE_WINDOW && style < BUTTON_STYLE_WINDOW + 3) return window.buttons[style - BUTTON_STYLE_WINDOW];
  return button;
}

// List columns, tabs and the default style give null because their records are plain Buttons
// without an image.
const GuiSkin::ButtonImage *GuiSkin::buttonImageOf(Int style) const {
  switch (style) {
    case BUTTON_STYLE_COMBOBOX: return &combobox.button;
    case BUTTON_STYLE_PROPERTY: return &property.button;
    case BUTTON_STYLE_REGION: return &region.button;
    case BUTTON_STYLE_SLIDEBAR_LEFT: return &slidebar.left;
    case BUTTON_STYLE_SLIDEBAR_CENTER: return &slidebar.center;
    case BUTTON_STYLE_SLIDEBAR_RIGHT: return &slidebar.right;
    case BUTTON_STYLE_TEXTLINE: return &textline.button;
    default: break;
  }
  if (style >= BUTTON_STYLE_WINDOW && style < BUTTON_STYLE_WINDOW + 3) return &window.buttons[style - BUTTON_STYLE_WINDOW];
  return nullptr;
}

// The manager's default draws -----------------------------------------------------------------------
Rect GuiTooltipRect(const TextStyle &style, Flt margin, const Vec2 &pos, const String &text, Bool mouse) {
  // lineCount also reports the text width. Lines wrap at the screen width less a margin on both
  // sides, so the box with its margins can fit on the screen.
  Flt width = 0;
  Int lines = style.lineCount(text(), 2 * D.half.x - 2 * margin, 2, &width);
  Flt height = lines * style.lineHeight();
  // y grows upwards and pos is the top left of the text. With pos (0, 0), margin 0.01, width 0.3
  // and height 0.1 the box is (-0.01, -0.11) to (0.31, 0.01).
  Rect box(pos.x - margin, pos.y - height - margin, pos.x + width + margin, pos.y + margin);
  if (mouse) {
    // Pixels to clear under the hot spot, 32 unless the cursor has an image: one 32 high with its
    // hot spot at 4 gives 28. They are converted to screen units before the box moves down.
    Flt below = 32;
    if (const CursorRecord *c = Mouse.cursor)
      if (c->image) below = Flt(c->image->h() - c->hotSpot.y);
    Flt dy = below * D.unitsPerPixel.y;
    box.min.y -= dy, box.max.y -= dy;
  }
  auto shift = [&](Flt dx, Flt dy) { box.min.x += dx, box.max.x += dx, box.min.y += dy, box.max.y += dy; };
  // The left edge is corrected after the right, so it wins if both can't fit, and the start of the
  // text stays visible.
  if (box.max.x > D.half.x) shift(D.half.x - box.max.x, 0);
  if (box.min.x < -D.half.x) shift(-D.half.x - box.min.x, 0);
  // A box running off the bottom jumps above pos instead of sliding up over it. With half height
  // 1, pos.y -0.95, margin 0.01 and height 0.1, its bottom moves from -1.06 to -0.94.
  if (box.min.y < -D.half.y) shift(0, pos.y + margin - box.min.y);
  if (box.max.y > D.half.y) shift(0, D.half.y - box.max.y);
  return box;
}

void GuiDrawTooltipBox(const Panel *panel, const Color &color, Flt margin, const TextStyle &style, const Vec2 &pos,
                       const String &text, Bool mouse) {
  if (!text.length()) return;
  Rect box = GuiTooltipRect(style, margin, pos, text, mouse);
  if (panel) panel->draw(color, box);
  else if (color.a) box.draw(color);
  Memc<TextSpan> spans;  // of this box only
  Rect inner(box.min.x + margin, box.min.y + margin, box.max.x - margin, box.max.y - margin);
  // The wrap arguments must equal those of lineCount in GuiTooltipRect, or the lines would not
  // match the measured box.
  style.split(text(), 2 * D.half.x - 2 * margin, 2, spans);
  style.drawLines(inner, spans.data(), spans.count());
}

void GuiDrawTooltip(GuiObj &, const Vec2 &pos, const String &text, Bool mouse) {
  const GuiSkin *skin = GUI.defaultSkin.get();
  if (skin && skin->desc.textStyle)
    GuiDrawTooltipBox(skin->desc.panel, skin->desc.color, skin->desc.margin, *skin->desc.textStyle, pos, text, mouse);
}

void GuiDrawComposition(GuiObj &obj) {
  const KeyboardClass &k = Keyboard;
  const GuiSkin *skin = GUI.defaultSkin.get();
  if ((!k.imeText.length() && !k.candidates.count()) || obj.kind != GO_TEXTLINE || !skin || !skin->imm.textStyle) return;
  // A private copy, so the edit state can be attached without changing the style that the skin
  // shares. edit is a local as well and lives until the drawing below is done.
  TextStyle style(*skin->imm.textStyle);
  TextEdit edit;
  if (k.imeText.length()) {
    edit.cursor = k.imeCursor;
    // The selection start is passed on only while candidates are shown; -1 stands for no
    // selection.
    edit.selection = k.candidates.count() ? k.imeSelection[0] : -1;
    style.edit = &edit;
  } else {
    style.edit = nullptr;
  }
  String text = k.imeText;
  if (k.candidates.count() && text.length()) text += u'\n';
  // Candidates are numbered from 1, and the tenth gets 0. With no composed text, candidates A and
  // B give " 1A 2B"; the space is left out when the text already ends in one.
  for (Int i = 0; i < k.candidates.count(); ++i) {
    if (!text.length() || !(CharFlags(text[text.length() - 1]) & CHARF_SPACE)) text += u' ';
    text += Char(u'0' + (i + 1) % 10);
    text += k.candidates[i];
  }
  Vec2 at = obj.screenPos();
  // Lowers the box by the control's height so that it doesn't cover the line being typed.
  at.y -= obj.rect_.h();
  GuiDrawTooltipBox(skin->imm.panel, skin->imm.color, skin->imm.margin, style, at, text, false);
}

void GuiDrawKeyboardHighlight(const Rect &rect, const GuiSkin *skin) {
  // A highlight colour with zero alpha turns the highlight off.
  if (skin && skin->keyboardHighlightColor.a) rect.draw(skin->keyboardHighlightColor, false);
}
}  // namespace Ko
