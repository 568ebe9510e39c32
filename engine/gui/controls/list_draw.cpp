// The list's draw: column highlights, selection, mouse highlight and cursor, the cells of the
// shown rows (or the image cells of the flow), the objects in cells and the headers.
#include <cmath>
#include <cstring>

#include "engine/app/mouse.h"
#include "engine/graphics/display.h"
#include "engine/graphics/image.h"
#include "engine/gui/controls/list.h"
#include "engine/gui/gui.h"
#include "engine/gui/text_style.h"

namespace Ko {
namespace {
// Copies the field at a byte offset out of a record. A negative offset means the member is not
// set: `out` keeps the default the caller put there. memcpy lets the field sit at an unaligned
// offset.
template <typename T> Bool Member(const void *e, Int offset, T &out) {
  if (!e || offset < 0) return false;
  std::memcpy(&out, static_cast<const Byte *>(e) + offset, sizeof(T));
  return true;
}

// Adding 0.5 before the cast rounds to nearest: alpha 255 at scale 0.5 gives 128. The clamp keeps
// the cast to Byte in range.
Color ScaledAlpha(Color c, Flt scale) {
  c.a = Byte(Min(Max(c.a * scale + 0.5f, 0.0f), 255.0f));
  return c;
}
}  // namespace

void _List::drawBand(const Color &color, const PanelImage *panel, const Rect &r, Bool outline) const {
  if (panel) {
    if (outline) panel->drawBorders(color, Color(), r);
    else panel->draw(color, Color(), r);
    return;
  }
  // A thin outline gets twice the fill's alpha, capped at 255: 100 becomes 200, 150 becomes 255.
  if (outline) {
    Color c = color;
    c.a = Byte(Min(c.a * 2, 255));
    r.draw(c, false);
  } else {
    r.draw(color);
  }
}

void _List::drawRows(const GuiContext &ctx, const GuiSkin *s, const Rect &area, Flt top) {
  Flt left = ctx.offset.x;
  // Y grows upward, so the first row comes from the area's top edge and the last from its bottom.
  // With no visible rows `last` is -1 and the row loops do not run.
  Int first = Max(0, rowAt(area.max.y - ctx.offset.y)), last = Min(visCount - 1, rowAt(area.min.y - ctx.offset.y));
  Flt header = headerInUse();
  const GuiSkin::List *look = s ? &s->list : nullptr;
  Rect client = ctx.client;
  // Row v hangs below `top`: with top 1 and rowHeight 0.05, row 2 spans y 0.85 to 0.90.
  auto band = [&](Int v) { return Rect(client.min.x, top - (v + 1) * rowHeight, client.max.x, top - v * rowHeight); };
  // The cast to UInt turns a cursor of -1 into a huge number, so one comparison rejects both ends
  // of the range.
  Bool showCursor = look && (cursorMode != 0 || GUI.keyboard == this) && UInt(cursor) < UInt(visCount) && look->color0.a;
  Bool showLit = look && UInt(lit) < UInt(visCount) && look->color1.a;
  // While the left button is held on the cursor's row without dragging, the cursor band shows
  // alone.
  if (showCursor && lit == cursor && Mouse.b(MOUSE_LEFT) && !Mouse.dragging) showLit = false;

  if (look && look->color1.a && header > 0) {
    for (Int i = column_count_ - 1; i >= 0; --i) {
      const ListColumn &c = columns_[i];
      if (!c.highlight) continue;
      // This reaches up through the header, but the clip set in draw() cuts it off at the header's
      // lower edge.
      Rect r(left + c.rect_.min.x, client.min.y, left + c.rect_.max.x, ctx.offset.y);
      r.draw(ScaledAlpha(look->color1, c.highlight));
    }
  }
  D.clip(&area);
  if (look && look->color2.a)
    for (Int i = selection.count() - 1; i >= 0; --i) {
      // The selection holds absolute indexes. A record hidden by the filter maps to -1, which
      // fails the test against `first`.
      Int v = absToVis(selection[i]);
      if (v >= first && v <= last) drawBand(look->color2, look->image2.get(), band(v), false);
    }
  if (showLit) drawBand(look->color1, look->image1.get(), band(lit), false);
  // Drawn last, over the selection and mouse highlight. With multiple selection it is only an
  // outline, so the selection state underneath stays readable.
  if (showCursor) drawBand(look->color0, look->image0.get(), band(cursor), (flags & LIST_MULTI_SELECT) != 0);

  const TextStyle *style = look ? look->textStyle.get() : nullptr;
  // Without a text style no cell is drawn, image cells included; only the bands appear.
  if (!style) return;
  // A copy, because size, colour, shadow and alignment change below and the skin's style is
  // shared.
  TextStyle ts(*style);
  Flt size = cellTextSize();
  ts.size = Vec2(size, size);
  ts.align = Vec2(1, 0);
  Color baseColor = ts.color;
  Byte baseShadow = ts.shadow;
  // The left edge and the first text line move onto the pixel grid together, so texts stay sharp.
  Vec2 line0(left, ts.textTop(top - rowHeight / 2));
  Vec2 snapped = SnapToPixel(line0);
  left += snapped.x - line0.x;
  // `band` captures `top` by reference, so a band drawn after this point would be shifted off the
  // position used above.
  top += snapped.y - line0.y;
  Flt pixelsPerRow = D.pixelsPerUnit.y * rowHeight;
  for (Int v = first; v <= last; ++v) {
    const void *e = visToData(v);
    if (!e) continue;
    Flt y = top - v * rowHeight;
    // A row starting half-way into a pixel moves up by that half.
    Flt px = v * pixelsPerRow;
    // With 20.5 pixels per row, row 1 starts at 20.5 and is moved, row 2 at 41 is not. The
    // tolerance absorbs float error.
    if (Abs(px - std::floor(px) - 0.5f) <= 0.001f) y += D.halfUnitsPerPixel.y;
    Flt line = y - rowHeight / 2;
    ts.color = baseColor;
    ts.shadow = baseShadow;
    Byte blend = imageBlend;
    Color imageColor(255, 255, 255, 255);
    Flt indent = 0;
    Member(e, textColorMember, ts.color);
    Member(e, textShadowMember, ts.shadow);
    Member(e, imageBlendMember, blend);
    Member(e, imageColorMember, imageColor);
    Member(e, indentMember, indent);
    if (titleMember >= 0) {
      const String &title = *reinterpret_cast<const String *>(static_cast<const Byte *>(e) + titleMember);
      // A non-empty title replaces all column cells of the row. The area clip is set again because
      // the previous row's last cell may have left a narrower one.
      if (title.is()) {
        D.clip(&area);
        ts.drawLine(left + 0.01f * zoom + indent, line, title());
        continue;
      }
    }
    for (Int i = 0; i < column_count_; ++i) {
      const ListColumn &c = columns_[i];
      if (!c.visible || c.member.type == MEMBER_NONE) continue;
      Flt x0 = left + c.rect_.min.x, x1 = left + c.rect_.max.x;
      if (c.member.isImage()) {
        if (Image *img = c.member.image(e)) {
          D.clip(&area);
          Rect cell(x0 + indent, y - rowHeight, x0 + indent + (x1 - x0), y);
          Flt aspect = img->h() ? Flt(img->w()) / img->h() : 1;
          // D.alpha returns the previous blend mode, which is put back after the image so that
          // later texts and marks do not inherit it.
          Byte old = D.alpha(blend);
          img->draw(imageColor, Color(), Rect::fitAspect(cell, aspect, 0));
          D.alpha(old);
        }
      } else {
        String text = c.member.asText(e, c.precision);
        // Limits text to its column, so a long value cannot run into the next one. The indent
        // moves the text but not this clip.
        Rect clip(x0 + 0.005f * zoom, area.min.y, x1 - 0.005f * zoom, area.max.y);
        clip &= ctx.clip;
        if (text.is() && clip.min.x < clip.max.x) {
          D.clip(&clip);
          ts.align.x = c.align;
          Flt right = x1 - 0.01f * zoom, leftEdge = x0 + 0.01f * zoom;
          // Maps align 1 to the left edge, 0 to the middle and -1 to the right. For a cell from 0
          // to 0.4 at zoom 1 that gives 0.01, 0.20 and 0.39.
          ts.drawLine(right + (leftEdge - right) * (c.align + 1) / 2 + indent, line, text());
          // Title lines in later rows rely on this alignment.
          ts.align.x = 1;
        }
        Color mark;
        if (c.member.type == MEMBER_CHECK || c.member.type == MEMBER_CHECK_POINTER)
          if (Image *img = ListColumn::checkImage(e, c, mark)) {
            // Half the text size, so the mark fits a square as wide as the text is high, centred
            // in the column and not indented.
            Flt half = (size + size) / 4, cx = (x0 + x1) / 2;
            Rect square(cx - half, line - half, cx + half, line + half);
            Rect cell(x0, y - rowHeight, x1, y);
            cell &= area;
            D.clip(&cell);
            Flt aspect = img->h() ? Flt(img->w()) / img->h() : 1;
            img->draw(mark, Color(), Rect::fitAspect(square, aspect, 0));
          }
      }
      // The indent lasts through the first shown column that is not an image, so image columns
      // before it shift along with it.
      if (!c.member.isImage() && indentFirstOnly) indent = 0;
    }
  }
}

void _List::drawFlow(const GuiContext &ctx, const GuiSkin *s, const Rect &area, Flt top) {
  if (!cell_rects_) return;
  const GuiSkin::List *look = s ? &s->list : nullptr;
  Vec2 o(ctx.offset.x, top);
  Int first = 0;
  if (flowColumns) first = Max(0, flowColumnAt(area.min.x - o.x));
  else first = Max(0, rowAt(area.max.y - ctx.offset.y));
  auto cell = [&](Int v) {
    Rect r = cell_rects_[v];
    r += o;
    return r;
  };
  Bool beyond = false;
  // The loop below stops at the first cell past the area, which relies on the cell rectangles
  // being ordered along the flow's scrolling axis.
  auto past = [&](const Rect &r) { return flowColumns ? r.min.x > area.max.x : r.max.y < area.min.y; };
  if (look && look->color2.a)
    for (Int i = selection.count() - 1; i >= 0; --i) {
      Int v = absToVis(selection[i]);
      if (v >= first && !past(cell(v))) drawBand(look->color2, look->image2.get(), cell(v), false);
    }
  // Setting a mode returns the old one, so this pair of calls just reads the current blend mode.
  Byte blendStart = D.alpha(imageBlend);
  D.alpha(blendStart);
  Bool showCursor = look && (cursorMode != 0 || GUI.keyboard == this) && look->color0.a;
  for (Int v = first; v < visCount && !beyond; ++v) {
    Rect r = cell(v);
    if (past(r)) break;
    if (look && v == lit && look->color1.a) {
      // The image of the previous cell may have left its own blend mode active.
      D.alpha(blendStart);
      drawBand(look->color1, look->image1.get(), r, false);
    }
    if (showCursor && v == cursor) {
      D.alpha(blendStart);
      drawBand(look->color0, look->image0.get(), r, (flags & LIST_MULTI_SELECT) != 0);
    }
    const void *e = visToData(v);
    if (!e || imageColumn < 0) continue;
    if (Image *img = columns_[imageColumn].member.image(e)) {
      Byte blend = imageBlend;
      Color colour(255, 255, 255, 255);
      Member(e, imageBlendMember, blend);
      Member(e, imageColorMember, colour);
      // Padding grows with zoom: 0.01 at zoom 1.2 leaves 0.012 on that side.
      Rect inner(r.min.x + zoom * imagePadding.min.x, r.min.y + zoom * imagePadding.min.y,
                 r.max.x - zoom * imagePadding.max.x, r.max.y - zoom * imagePadding.max.y);
      Flt aspect = img->h() ? Flt(img->w()) / img->h() : 1;
      D.alpha(blend);
      img->draw(colour, Color(), Rect::fitAspect(inner, aspect, 0));
    }
  }
  D.alpha(blendStart);
}

void _List::draw(const GuiContext &ctx) {
  if (!visible || !ctx.visible) return;
  const GuiSkin *s = SkinOf(skin);
  Flt header = headerInUse();
  Rect area = ctx.client;
  area.max.y = Min(area.max.y, ctx.offset.y - header);
  area &= ctx.clip;
  Flt top = ctx.offset.y - header;
  // An empty area skips only the records; objects in cells and headers are still handled below.
  if (area.min.x <= area.max.x && area.min.y <= area.max.y) {
    D.clip(&area);
    if (layoutMode == LIST_ROWS) drawRows(ctx, s, area, top);
    else if (layoutMode == LIST_FLOW) drawFlow(ctx, s, area, top);
  }
  // The cells leave their own narrower clips behind.
  D.clip(&ctx.clip);

  Int first, last;
  // `first` and `last` are uninitialised until visibleRange succeeds, so they may be used only
  // inside this branch.
  if (cell_children_.count() && visibleRange(first, last, &ctx)) {
    GuiContext kids;
    kids.copy(ctx, visible, !disabled_);
    for (Int i = 0; i < cell_children_.count(); ++i) {
      Bool exists;
      GuiContext c = cellContext(cell_children_[i], kids, first, last, exists);
      if (exists) cell_children_[i].obj->draw(c);
    }
  }
  if (!columnsHidden) {
    GuiContext cc;
    cc.copy(ctx, visible, !disabled_);
    D.clip(&ctx.clip);
    // Headers come after the cells and their objects, and so cover them where they overlap.
    for (Int i = 0; i < column_count_; ++i) columns_[i].draw(cc);
    const Image *resize = s ? s->list.image.get() : nullptr;
    if (resize)
      for (Int i = 0; i < column_count_; ++i)
        if (columns_[i].resizeEdge) {
          // Height is fixed and width follows the image: 32 by 16 pixels gives 0.1 by 0.05,
          // centred on the pointer. One icon is enough, hence the break.
          Flt h = 0.05f, w = h * (resize->h() ? Flt(resize->w()) / resize->h() : 1);
          Vec2 p(Mouse.position.x - w / 2, Mouse.position.y + 0.025f);
          p = SnapToPixel(p);
          D.clip(&ctx.clip);
          resize->draw(Rect(p.x, p.y - h, p.x + w, p.y));
          break;
        }
  }
}
}  // namespace Ko
