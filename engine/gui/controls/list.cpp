/*
 * Implements a list over elements owned by the caller, shown as rows or as flowing image cells
 * below a strip of column headers. Binding data ends in rebuildIndex, which builds two maps
 * between absolute indexes (place in the source) and visible ones (place after filtering and
 * sorting); sort permutes the maps and layout derives the sizes. The cursor is a visible index and
 * is remapped when the order changes, while the selection and the objects in cells store absolute
 * indexes and so stay with their elements. Local y starts at 0 and falls to negative values going
 * down, header first. Hit tests and scrolling read the geometry that layout left behind, so
 * changes of size, zoom or columns must go through it.
 */
#include "engine/gui/controls/list.h"

#include <cmath>
#include <cstring>
#include <type_traits>

#include "engine/app/mouse.h"
#include "engine/core/sort.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/gui.h"
#include "engine/gui/text_style.h"

namespace Ko {
namespace {
// Everything one sort compares with, handed to the comparison instead of shared state.
struct SortKeys {
  enum : Byte { GENERIC, INT32, UINT32 };
  const _List *list;
  const Byte *base;  // raw data: element i lies at base + i * stride
  Int stride;
  const MemberDesc *key[3];
  Byte fast[3];  // how key k compares: through its description, or as a plain 32-bit number
  Byte reverse[3];
  Int group;
};

// Plain numbers compare without going through the description; the order is the same.
Byte FastKind(const MemberDesc *m) {
  // A custom compare or text function may define another order, so such members are left to
  // MemberDesc::compare, as are other types and sizes.
  if (!m || m->compareFunc || m->textFunc || m->size != 4) return SortKeys::GENERIC;
  if (m->type == MEMBER_INT) return SortKeys::INT32;
  if (m->type == MEMBER_UINT) return SortKeys::UINT32;
  return SortKeys::GENERIC;
}

UInt GroupKey(const void *e, Int offset) {
  // A null element counts as group 0 and so sorts among the elements whose key is 0. memcpy lets
  // the offset be unaligned.
  UInt g = 0;
  if (e) std::memcpy(&g, static_cast<const Byte *>(e) + offset, 4);
  return g;
}

template <typename T> Int CompareAt(const void *a, const void *b, UInt offset) {
  T x, y;
  std::memcpy(&x, static_cast<const Byte *>(a) + offset, sizeof(T));
  std::memcpy(&y, static_cast<const Byte *>(b) + offset, sizeof(T));
  // A plain difference could overflow for distant numbers and would wrap for unsigned ones; this
  // gives exactly -1, 0 or 1.
  return (x > y) - (x < y);
}

// Orders two absolute indexes by group, then by up to three keys, then by the indexes themselves.
// Reversal applies to the keys alone, so groups stay in ascending order whichever way a column is
// sorted.
Int CompareRows(const void *context, const void *a, const void *b) {
  const SortKeys &k = *static_cast<const SortKeys *>(context);
  Int ia = *static_cast<const Int *>(a), ib = *static_cast<const Int *>(b);
  const void *ea, *eb;
  if (k.base) {
    ea = k.base + size_t(ia) * size_t(k.stride);
    eb = k.base + size_t(ib) * size_t(k.stride);
  } else {
    ea = k.list->absData(ia);
    eb = k.list->absData(ib);
  }
  if (k.group >= 0) {
    UInt ga = GroupKey(ea, k.group), gb = GroupKey(eb, k.group);
    if (ga != gb) return ga < gb ? -1 : 1;
  }
  for (Int i = 0; i < 3; ++i) {
    const MemberDesc *m = k.key[i];
    if (!m) continue;
    Int r;
    if (k.fast[i] != SortKeys::GENERIC && ea && eb)
      r = k.fast[i] == SortKeys::INT32 ? CompareAt<Int>(ea, eb, m->offset) : CompareAt<UInt>(ea, eb, m->offset);
    else
      r = m->compare(ea, eb);
    if (r) return k.reverse[i] ? -r : r;
  }
  // Equal elements fall back on their source order, so two different indexes never tie here and
  // the result doesn't depend on how the sort treats equals.
  return (ia > ib) - (ia < ib);
}

// An empty array is a null pointer; the flow lookups rely on that to turn away a list with no
// visible elements.
template <typename T> T *Alloc(Int n) { return n > 0 ? new T[size_t(n)] : nullptr; }
template <typename T> void FreeArray(T *&p) {
  delete[] p;
  p = nullptr;
}
}  // namespace

// Columns.

ListColumn::ListColumn() : ListColumn(MEMBER_NONE, 0, 0, 0, String()) {}

ListColumn::ListColumn(Byte type, UInt offset, UInt size, Flt width, const String &header) {
  member.set(type, offset, size);
  align = Flt(member.defaultAlign());
  this->width = width;
  Button::create(header);
  // Comes after Button::create, so the header's own settings are the ones that stand.
  setHeaderLook();
}

void ListColumn::setHeaderLook() {
  resizeEdge = 0;
  precision = 3;
  sortMember = nullptr;
  setFocusable(false);
  style = BUTTON_STYLE_LIST_COLUMN;
  textAlign = 1;
}

ListColumn &ListColumn::create(MemberDesc::TextFunc textFunc, Flt width, const String &header) {
  if (textFunc) {
    // A text function on an untyped member makes it a text member; a type that was already set is
    // kept.
    member.textFunc = textFunc;
    if (member.type == MEMBER_NONE) member.type = MEMBER_TEXT_POINTER;
  }
  align = Flt(member.defaultAlign());
  this->width = width;
  Button::create(header);
  setHeaderLook();
  return *this;
}

ListColumn &ListColumn::assign(const ListColumn &src) {
  copyFrom(src);
  precision = src.precision;
  width = src.width;
  align = src.align;
  member = src.member;
  sortMember = src.sortMember;
  return *this;
}

// The kind is checked before the downcast, so a column outside a list yields null, and
// HeaderPushed then does nothing.
_List *ListColumn::list() const {
  return parent_ && parent_->kind == GO_LIST ? static_cast<_List *>(parent_) : nullptr;
}

Image *ListColumn::checkImage(const void *record, const ListColumn &c, Color &color) {
  const GuiSkin *s = GUI.defaultSkin.get();
  if (!s || !record) return nullptr;
  const Byte *p = static_cast<const Byte *>(record) + c.member.offset;
  if (c.member.type == MEMBER_CHECK) {
    color = s->menu.color1;
    Byte b = *p;
    // With a sortMember, its lowest bit tells whether the element has a mark at all, and an
    // unchecked mark is drawn faint: an alpha of 255 becomes 31. Without one, an unchecked element
    // simply has no image.
    if (c.sortMember) {
      if (!(c.sortMember->asInt(record) & 1)) return nullptr;
      if (!b) color.a = Byte(color.a / 8);
    } else if (!b) {
      return nullptr;
    }
    return s->menu.image0.get();
  }
  if (c.member.type == MEMBER_CHECK_POINTER) {
    void *ptr = nullptr;
    std::memcpy(&ptr, p, sizeof(ptr));
    if (!ptr) return nullptr;
    color = s->menu.color2;
    return s->menu.image1.get();
  }
  return nullptr;
}

// The list.

_List::_List() { reset(); }

_List::~_List() {
  _List::clear();
}

// Overwrites the array pointers without freeing them, so it may only run on a new object or after
// clear has released the arrays.
_List &_List::reset() {
  for (Int i = 0; i < 3; ++i) {
    sortReverse[i] = 0;
    sortColumn[i] = -1;
  }
  imageColumn = -1;
  cursor = lit = -1;
  cursorMode = selectMode = 0;
  imageBlend = 1;
  flags = LIST_SORT_BY_HEADER | LIST_TYPE_TO_FIND;
  zoomMin = 0.5787037f;
  zoomMax = 1.44f;
  extraSize = Vec2();
  absCount = visCount = elmSize = 0;
  vis_to_abs_ = abs_to_vis_ = nullptr;
  vis_data_ = abs_data_ = nullptr;
  cell_rects_ = nullptr;
  raw_ = source_ = nullptr;
  at_ = nullptr;
  flowColumns = columnsHidden = keyboardDriven = typedCount = 0;
  indentFirstOnly = 1;
  layoutMode = LIST_ROWS;
  typed[0] = 0;
  groupMember = tooltipMember = imageColorMember = textColorMember = textShadowMember = imageBlendMember =
      indentMember = titleMember = -1;
  treeChildren = 0;
  pendingIndex = -1;
  pendingTouch = 0;
  headerHeight = 0.055f;
  headerHeightZoomed = 0;
  elementHeight = 0.05f;
  textSize_ = 0.05f;
  textSizeRel = 0;
  imageScale = 1.0f / 640;
  zoom = 1;
  zoomStep = 0.2f;
  // A cached product that elmHeight and setZoom must keep in step with their own values; rowTop,
  // rowAt and layout read only this.
  rowHeight = elementHeight * zoom;
  typeTimer = 0;
  imageSize_ = Vec2();
  imagePadding = Rect(0, 0, 0, 0);
  func_ = selChanged_ = selChanging_ = nullptr;
  funcUser = selChangedUser = selChangingUser = nullptr;
  return *this;
}

void _List::freeArrays() {
  FreeArray(vis_to_abs_);
  FreeArray(abs_to_vis_);
  FreeArray(vis_data_);
  FreeArray(abs_data_);
  FreeArray(cell_rects_);
}

// Objects in cells are detached but not deleted, since the list doesn't own them. reset comes last
// because it drops the pointers that freeArrays needs.
_List &_List::clear() {
  for (Child &c : cell_children_)
    if (c.obj && c.obj->parent_ == this) c.obj->parent_ = nullptr;
  cell_children_.clear();
  keyboard_child_ = nullptr;
  delete[] columns_;
  columns_ = nullptr;
  column_count_ = 0;
  selection.clear();
  skin.clear();
  freeArrays();
  GuiObj::clear();
  reset();
  return *this;
}

// Reads the base object's part only; columns, data and callbacks stay as clear left them and have
// to be set again. A failed read leaves the list cleared.
Bool _List::load(File &f, const Char *path) {
  clear();
  if (!GuiObj::load(f, path)) {
    clear();
    return false;
  }
  kind = GO_LIST;
  return true;
}

_List &_List::create() {
  clear();
  kind = GO_LIST;
  visible = 1;
  return *this;
}

// Replaces the columns with copies of src and lays the list out. src must not point into this
// list's own columns, which are deleted before the copying starts. A negative count means no
// columns, and with several image columns the last one becomes imageColumn.
_List &_List::setColumns(const ListColumn *src, Int count, Bool hidden) {
  imageColumn = -1;
  columnsHidden = hidden;
  if (count < 0) count = 0;
  delete[] columns_;
  columns_ = Alloc<ListColumn>(count);
  column_count_ = count;
  for (Int i = 0; i < count; ++i) {
    ListColumn &c = columns_[i];
    c.assign(src[i]);
    // HeaderPushed receives the column's own address and gets back to the list through parent_, so
    // both are set for the new array instead of being taken over from src.
    c.func(HeaderPushed, &c, false);
    c.parent_ = this;
    c.skin = skin;
    if (c.member.isImage()) imageColumn = i;
  }
  Rect client = clientRectLocal();
  parentClientRectChanged(nullptr, client);
  return *this;
}

_List &_List::setSkin(const CacheRef<GuiSkin> &s) {
  skin = s;
  for (Int i = 0; i < column_count_; ++i) columns_[i].skin = s;
  return *this;
}

_List &_List::elmHeight(Flt h) {
  h = Max(h, 0.0f);
  if (h != elementHeight) {
    elementHeight = h;
    rowHeight = elementHeight * zoom;
    layout();
  }
  return *this;
}

_List &_List::textSize(Flt a, Flt b) {
  a = Max(a, 0.0f);
  b = Max(b, 0.0f);
  if (a != textSize_ || b != textSizeRel) {
    textSize_ = a;
    textSizeRel = b;
    layout();
  }
  return *this;
}

_List &_List::imageSize(const Vec2 &size, Flt scale, const Rect &padding) {
  scale = Max(scale, 0.0f);
  if (size.x != imageSize_.x || size.y != imageSize_.y || scale != imageScale ||
      std::memcmp(&padding, &imagePadding, sizeof(Rect)) != 0) {
    imageSize_ = size;
    imageScale = scale;
    imagePadding = padding;
    layout();
  }
  return *this;
}

// With the default limits a zoom of 2 is cut to 1.44, which turns the element height of 0.05 into
// rows of 0.072. Nothing is laid out if the clamped value is already in use.
_List &_List::setZoom(Flt z) {
  z = Min(Max(z, zoomMin), zoomMax);
  if (z != zoom) {
    zoom = z;
    rowHeight = elementHeight * zoom;
    layout();
  }
  return *this;
}

_List &_List::setLayoutFlag(Byte mode) {
  if (mode != layoutMode) {
    layoutMode = mode;
    layout();
  }
  return *this;
}

_List &_List::setColumnsHidden(Bool hidden) {
  if (Byte(hidden) != columnsHidden) {
    columnsHidden = hidden;
    layout();
  }
  return *this;
}

_List &_List::setColumnWidth(Int i, Flt w) {
  if (UInt(i) < UInt(column_count_) && columns_[i].width != w) {
    columns_[i].width = w;
    layout();
  }
  return *this;
}

// Copies settings, index maps and columns, but not the objects in the other list's cells. The raw
// or indexed source is shared by pointer, so it must outlive both lists.
_List &_List::copy(const _List &o) {
  if (o.kind == GO_NONE) return clear();
  for (Child &c : cell_children_)
    if (c.obj && c.obj->parent_ == this) c.obj->parent_ = nullptr;
  cell_children_.clear();
  copyHeader(o);
  kind = GO_LIST;
  for (Int i = 0; i < 3; ++i) {
    sortReverse[i] = o.sortReverse[i];
    sortColumn[i] = o.sortColumn[i];
  }
  cursor = o.cursor;
  lit = o.lit;
  selection = o.selection;
  cursorMode = o.cursorMode;
  selectMode = o.selectMode;
  imageBlend = o.imageBlend;
  layoutMode = o.layoutMode;
  flags = o.flags;
  zoomMin = o.zoomMin;
  zoomMax = o.zoomMax;
  extraSize = o.extraSize;
  skin = o.skin;
  absCount = o.absCount;
  visCount = o.visCount;
  elmSize = o.elmSize;
  freeArrays();
  // Gives this list arrays of its own, since both lists free theirs; a null or empty source gives
  // null. The element counts must already be copied, as they set the lengths.
  auto dup = [](auto *src, Int n, auto *&dst) {
    using E = std::remove_pointer_t<std::remove_reference_t<decltype(dst)>>;
    dst = src && n > 0 ? new E[size_t(n)] : nullptr;
    if (dst) std::memcpy(static_cast<void *>(dst), src, sizeof(E) * size_t(n));
  };
  dup(o.vis_to_abs_, visCount, vis_to_abs_);
  dup(o.abs_to_vis_, absCount, abs_to_vis_);
  dup(o.vis_data_, visCount, vis_data_);
  dup(o.abs_data_, absCount, abs_data_);
  dup(o.cell_rects_, visCount, cell_rects_);
  indentFirstOnly = o.indentFirstOnly;
  flowColumns = o.flowColumns;
  raw_ = o.raw_;
  source_ = o.source_;
  at_ = o.at_;
  std::memcpy(typed, o.typed, sizeof(typed));
  typedCount = o.typedCount;
  typeTimer = o.typeTimer;
  groupMember = o.groupMember;
  tooltipMember = o.tooltipMember;
  imageColorMember = o.imageColorMember;
  textColorMember = o.textColorMember;
  textShadowMember = o.textShadowMember;
  imageBlendMember = o.imageBlendMember;
  indentMember = o.indentMember;
  titleMember = o.titleMember;
  treeChildren = o.treeChildren;
  headerHeight = o.headerHeight;
  headerHeightZoomed = o.headerHeightZoomed;
  elementHeight = o.elementHeight;
  textSize_ = o.textSize_;
  textSizeRel = o.textSizeRel;
  imageSize_ = o.imageSize_;
  imageScale = o.imageScale;
  imagePadding = o.imagePadding;
  zoom = o.zoom;
  rowHeight = o.rowHeight;
  func_ = o.func_;
  funcUser = o.funcUser;
  selChanged_ = o.selChanged_;
  selChangedUser = o.selChangedUser;
  selChanging_ = o.selChanging_;
  selChangingUser = o.selChangingUser;
  keyboardDriven = 0;
  // Columns come last because setColumns lays the list out, which needs the maps, zoom and heights
  // copied above.
  return setColumns(o.columns_, o.column_count_, o.columnsHidden);
}

// Binding.

_List &_List::setData(const void *data, Int count, Int size, MemPtr<Bool> visibility, Bool keep) {
  raw_ = data;
  source_ = nullptr;
  at_ = nullptr;
  elmSize = size;
  rebuildIndex(Max(count, 0), visibility, keep);
  return *this;
}

// The elements are fetched through at(source, i) when they are needed and not stored here, so the
// source has to stay alive while it is bound.
_List &_List::bindIndexed(const void *source, Int count, Int size, void *(*at)(const void *, Int),
                          MemPtr<Bool> visibility, Bool keep) {
  raw_ = nullptr;
  source_ = source;
  at_ = at;
  elmSize = size;
  rebuildIndex(count, visibility, keep);
  return *this;
}

_List &_List::bindFlat(Memc<void *> &elements, Int size, MemPtr<Bool> visibility, Bool keep) {
  raw_ = nullptr;
  source_ = nullptr;
  at_ = nullptr;
  elmSize = size;
  Int count = elements.count();
  // The index maps are rebuilt first; the flat arrays are filled before the sort reads them.
  FreeArray(abs_data_);
  // Only the pointers are copied: the container may change afterwards, but the elements must stay
  // where they are.
  abs_data_ = Alloc<void *>(count);
  for (Int i = 0; i < count; ++i) abs_data_[i] = elements[i];
  rebuildIndex(count, visibility, keep);
  return *this;
}

// Builds both index maps, then sorts and lays out. With 5 elements of which 1 and 3 are hidden,
// vis_to_abs_ becomes 0, 2, 4 and abs_to_vis_ becomes 0, -1, 1, -1, 2. With keep, the cursor
// follows its absolute index and the selection loses only the indexes past the new count;
// otherwise the selection is emptied.
void _List::rebuildIndex(Int count, MemPtr<Bool> &visibility, Bool keep) {
  Int oldVis = visCount;
  Int filterCount = visibility.count();
  // An empty visibility array shows everything; elements past the end of a shorter one are hidden.
  auto shown = [&](Int i) { return filterCount == 0 || (i < filterCount && visibility[i]); };
  Int n = 0;
  for (Int i = 0; i < count; ++i) n += shown(i);
  // Must be read before the old maps are freed, because the cursor is a visible index that means
  // nothing in the new ones.
  Int absCursor = UInt(cursor) < UInt(oldVis) && vis_to_abs_ ? vis_to_abs_[cursor] : -1;

  // freeArrays would delete the flat pointers too, so they are set aside while the old maps and
  // cell rectangles go.
  void **flat = abs_data_;
  abs_data_ = nullptr;
  freeArrays();
  abs_data_ = flat;
  absCount = count;
  visCount = n;
  abs_to_vis_ = Alloc<Int>(count);
  vis_to_abs_ = Alloc<Int>(n);
  for (Int i = 0, v = 0; i < count; ++i) {
    abs_to_vis_[i] = -1;
    if (shown(i)) {
      abs_to_vis_[i] = v;
      vis_to_abs_[v++] = i;
    }
  }
  if (abs_data_) {
    vis_data_ = Alloc<void *>(n);
    for (Int v = 0; v < n; ++v) vis_data_[v] = abs_data_[vis_to_abs_[v]];
  }
  cursor = absToVis(absCursor);
  sort();
  layout();
  // In this mode the cursor is whatever now lies under the mouse, unless the keyboard drives it.
  // The lookup needs the finished layout, so it can't move up.
  if (cursorMode == 1 && !keyboardDriven && GUI.mouseObject == this) {
    cursor = lit = indexAtScreen(Mouse.position);
  } else if (!keep) {
    cursor = -1;
  }
  if (keep) {
    // Walking down keeps the positions still to be checked valid while entries are removed.
    for (Int i = selection.count() - 1; i >= 0; --i)
      if (UInt(selection[i]) >= UInt(absCount)) selection.remove(i);
  } else {
    selection.clear();
  }
}

// Drops the binding and everything that refers to its elements; mode 1 does so without callbacks.
// The flags are taken first because the cursor and selection are gone by the time the callbacks
// are queued.
_List &_List::clearData(Int mode) {
  Bool hadCursor = cursor >= 0, hadSelection = selection.count() > 0;
  // Runs while the elements and the selection are still in place, so the handler can read what is
  // about to go.
  if (mode != 1 && hadSelection && selChanging_) selChanging_(selChangingUser);
  for (Child &c : cell_children_)
    if (c.obj && c.obj->parent_ == this) c.obj->parent_ = nullptr;
  cell_children_.clear();
  freeArrays();
  cursor = lit = -1;
  raw_ = source_ = nullptr;
  at_ = nullptr;
  absCount = visCount = elmSize = 0;
  selection.clear();
  layout();
  if (mode != 1) {
    if (hadCursor) queueFunc();
    if (hadSelection) queueSelChanged();
  }
  return *this;
}

// Queries.

const void *_List::absData(Int i) const {
  // The unsigned compare rejects negative indexes as well as those past the end. The flat array is
  // asked first, then the raw block, then the accessor.
  if (UInt(i) >= UInt(absCount)) return nullptr;
  if (abs_data_) return abs_data_[i];
  if (raw_) return static_cast<const Byte *>(raw_) + size_t(i) * size_t(elmSize);
  if (source_ && at_) return at_(source_, i);
  return nullptr;
}

const void *_List::visToData(Int v) const {
  if (UInt(v) >= UInt(visCount)) return nullptr;
  if (vis_data_) return vis_data_[v];
  return absData(visToAbs(v));
}

// Compares addresses, not contents; if one address is listed twice, the later position is
// returned.
Int _List::visIndexOf(const void *e) const {
  if (!e) return -1;
  for (Int v = visCount - 1; v >= 0; --v)
    if (visToData(v) == e) return v;
  return -1;
}

Int _List::columnIndex(const GuiObj *header) const {
  for (Int i = 0; i < column_count_; ++i)
    if (&columns_[i] == header) return i;
  return -1;
}

// The width after layout, not the requested one, which may be a negative code.
Flt _List::columnWidth(Int i) const { return UInt(i) < UInt(column_count_) ? columns_[i].rect_.w() : 0; }

const TextStyle *_List::skinPart() const {
  const GuiSkin *s = SkinOf(skin);
  return s ? s->list.textStyle.get() : nullptr;
}

// Only headerHeightZoomed scales with the zoom; headerHeight is added as it is. The result is 0
// without a visible header, so the geometry code can subtract it in either case.
Flt _List::headerInUse() const {
  return !columnsHidden && column_count_ > 0 ? headerHeightZoomed * zoom + headerHeight : 0;
}

// Top edge in local space. With a header of 0.055 and rows of 0.05, row 2 starts at -0.055 - 0.1 =
// -0.155.
Flt _List::rowTop(Int v) const {
  Flt header = headerInUse();
  if (layoutMode == LIST_ROWS) return -header - v * rowHeight;
  if (layoutMode == LIST_FLOW) {
    const Rect *c = cellRect(v);
    return c ? -header + c->max.y : -header;
  }
  return -header;
}

Vec2 _List::elementScreenPos(Int v, const GuiContext *ctx) {
  Vec2 o = ctx ? ctx->offset : screenPos();
  if (layoutMode == LIST_FLOW) {
    const Rect *c = cellRect(v);
    return c ? o + Vec2(c->min.x, rowTop(v)) : o;
  }
  if (layoutMode == LIST_ROWS) return o + Vec2(0, rowTop(v));
  return o;
}

Rect _List::elementScreenRect(Int v, const GuiContext *ctx) {
  Vec2 o = ctx ? ctx->offset : screenPos();
  if (layoutMode == LIST_ROWS) {
    Flt t = o.y + rowTop(v);
    return Rect(o.x, t - rowHeight, o.x + rect_.w(), t);
  }
  if (layoutMode == LIST_FLOW)
    if (const Rect *c = cellRect(v)) {
      // Cell rectangles are stored relative to the area below the header, so the header height is
      // taken off y here.
      Rect r = *c;
      r += o + Vec2(0, -headerInUse());
      return r;
    }
  return Rect(o, o);
}

// The selection holds absolute indexes, so v is converted first. The scan is linear, so its cost
// grows with the selection.
Bool _List::isSelected(Int v) const {
  Int a = visToAbs(v);
  if (a < 0) return false;
  for (Int s : selection)
    if (s == a) return true;
  return false;
}

// Sorting.

_List &_List::sort() {
  Bool grouping = (flags & LIST_GROUP_SORT) && groupMember >= 0;
  // With neither grouping nor a sort key the current order is left alone.
  if (!grouping && sortColumn[0] < 0 && sortColumn[1] < 0 && sortColumn[2] < 0) return *this;
  Int absCursor = visToAbs(cursor);
  SortKeys keys{this, nullptr, elmSize, {}, {}, {}, grouping ? groupMember : -1};
  // A raw array is addressed directly, which spares a call to absData for both elements of a
  // comparison.
  if (raw_ && !abs_data_) keys.base = static_cast<const Byte *>(raw_);
  for (Int k = 0; k < 3; ++k) {
    Int c = sortColumn[k];
    // A column's sortMember replaces the member it shows. A key column outside the current columns
    // becomes null and is skipped when comparing.
    keys.key[k] = UInt(c) < UInt(column_count_)
                      ? (columns_[c].sortMember ? columns_[c].sortMember : &columns_[c].member)
                      : nullptr;
    keys.fast[k] = FastKind(keys.key[k]);
    keys.reverse[k] = sortReverse[k];
  }
  if (vis_to_abs_) SortRaw(vis_to_abs_, visCount, Int(sizeof(Int)), ElmCompare{CompareRows, &keys});
  // The sort moved only vis_to_abs_; its inverse and the visible data pointers are rebuilt to
  // match before the cursor is mapped back.
  for (Int v = 0; v < visCount; ++v) {
    abs_to_vis_[vis_to_abs_[v]] = v;
    if (vis_data_) vis_data_[v] = abs_data_[vis_to_abs_[v]];
  }
  cursor = absToVis(absCursor);
  return *this;
}

// Puts `column` first among the sort keys; reverse < 0 keeps or toggles the direction.
void _List::keysFrom(Int c, Int reverse) {
  // A negative reverse toggles the column that is already the first key. The second key moves to
  // the front with its own direction, so it takes another push to turn it round.
  if (c == sortColumn[0]) {
    sortReverse[0] = reverse < 0 ? !sortReverse[0] : reverse != 0;
  } else if (c == sortColumn[1]) {
    std::swap(sortColumn[0], sortColumn[1]);
    std::swap(sortReverse[0], sortReverse[1]);
    if (reverse >= 0) sortReverse[0] = reverse != 0;
  } else {
    // The third key also keeps its direction, while a new column starts ascending. From keys 4, 7,
    // 2, pushing 2 gives 2, 4, 7; pushing 9 gives 9, 4, 7 and drops 2.
    Byte r = reverse < 0 ? (c == sortColumn[2] ? sortReverse[2] : 0) : reverse != 0;
    sortColumn[2] = sortColumn[1];
    sortReverse[2] = sortReverse[1];
    sortColumn[1] = sortColumn[0];
    sortReverse[1] = sortReverse[0];
    sortColumn[0] = c;
    sortReverse[0] = r;
  }
}

void _List::HeaderPushed(void *user) {
  ListColumn *col = static_cast<ListColumn *>(user);
  _List *l = col ? col->list() : nullptr;
  if (!l) return;
  Int i = l->columnIndex(col);
  if (i < 0) return;
  // The image column's header switches between rows and flow instead of sorting.
  if (i == l->imageColumn) {
    l->layoutMode = l->layoutMode == LIST_ROWS ? LIST_FLOW : LIST_ROWS;
    l->layout();
    return;
  }
  // The keys are recorded even if allowSort then refuses, so the next sort picks them up.
  if (l->flags & LIST_SORT_BY_HEADER) l->keysFrom(i, -1);
  if (l->allowSort()) {
    l->sort();
    // Flow cells are stored by visible index and may differ in size, so a new order needs new
    // rectangles. Rows share one height and need none.
    if (l->layoutMode == LIST_FLOW) l->layout();
  }
}

_List &_List::sortBy(Int c, Int reverse) {
  if (UInt(c) >= UInt(column_count_)) return *this;
  // Asking again for the order already in use does nothing; a negative reverse passes through and
  // toggles it.
  if (c == sortColumn[0] && reverse >= 0 && Byte(reverse != 0) == sortReverse[0]) return *this;
  keysFrom(c, reverse);
  if (allowSort()) {
    sort();
    if (layoutMode == LIST_FLOW) layout();
  }
  return *this;
}

// Layout.

Flt _List::parentWidth() const {
  GuiObj *p = parent();
  if (!p) return 0;
  if (p->kind == GO_MENU) {
    // The list of a combo box takes the width of the box itself, not that of the menu, which in
    // turn sizes itself around this list.
    GuiObj *owner = p->menuOwner();
    if (owner && owner->kind == GO_COMBOBOX) return owner->rect_.w();
    return p->clientRect().w();
  }
  // While the vertical bar is not in use its size is subtracted, which leaves room for it to
  // appear.
  if (const Region *r = regionParent()) return r->client.w() - (ScrollArea::InUse(r->area.vertical) ? 0 : r->area.size);
  return p->clientRect().w();
}

Region *_List::regionParent() const {
  GuiObj *p = parent();
  return p && p->kind == GO_REGION ? static_cast<Region *>(p) : nullptr;
}

// Measures the text of every visible element, so its cost grows with the list. The indent counts
// towards the width, and a visible header sets a minimum even if there are no elements.
Flt _List::autoColumnWidth(Int i) const {
  if (UInt(i) >= UInt(column_count_)) return 0;
  const ListColumn &c = columns_[i];
  Flt w = 0;
  if (const TextStyle *style = skinPart()) {
    TextStyle ts(*style);
    Flt s = cellTextSize();
    ts.size = Vec2(s, s);
    for (Int v = 0; v < visCount; ++v) {
      const void *e = visToData(v);
      Flt tw = ts.textWidth(c.member.asText(e, c.precision));
      if (indentMember >= 0 && e) {
        Flt indent;
        std::memcpy(&indent, static_cast<const Byte *>(e) + indentMember, 4);
        tw += indent;
      }
      w = Max(w, tw);
    }
  }
  if (c.visible) w = Max(w, c.textWidth(headerInUse()));
  // The margin of 0.01 on both sides scales with the zoom: a text of 0.2 with an indent of 0.05
  // gives 0.27 at zoom 1.
  return w + 2 * 0.01f * zoom;
}

// Places the cells in lines running right, or in columns running down if flowColumns is set. W
// comes in as the width of the headers, and both W and H grow to enclose the cells. The rectangle
// array is allocated only when null, so code that changes the element count has to free it first.
void _List::layoutFlow(Flt &W, Flt &H) {
  if (!cell_rects_) cell_rects_ = Alloc<Rect>(visCount);
  Bool breaks = (flags & LIST_GROUP_SORT) && (flags & LIST_GROUP_BREAK) && groupMember >= 0;
  Flt availW = W, availH = 0;
  if (const Region *r = regionParent()) {
    // Measured from the whole region less one bar, not from its client area, so a bar that appears
    // or goes doesn't move the line breaks.
    availW = Max(availW, r->rect_.w() - r->area.size);
    availH = Max(availH, r->rect_.h() - r->area.size);
  }
  Flt x = 0, y = 0, lineSize = 0;
  Bool lineEmpty = true;
  UInt prevGroup = 0;
  for (Int v = 0; v < visCount; ++v) {
    const void *e = visToData(v);
    if (!e) {
      cell_rects_[v] = Rect(x, y, x, y);
      continue;
    }
    Vec2 size(imagePadding.w() + imageSize_.x, imagePadding.h() + imageSize_.y);
    if (imageColumn >= 0)
      if (Image *img = columns_[imageColumn].member.image(e)) size += Vec2(Flt(img->w()), Flt(img->h())) * imageScale;
    size *= zoom;
    UInt group = breaks ? GroupKey(e, groupMember) : 0;
    Bool newGroup = breaks && !lineEmpty && group != prevGroup;
    if (flowColumns == 0) {
      // With 1.0 available, cells of 0.4 go two to a line, as the third would reach 1.2. Eps
      // absorbs rounding when cells fit exactly, and the lineEmpty test lets a cell that is too
      // wide stand alone instead of leaving a blank line before it.
      if (!lineEmpty && (newGroup || x + size.x > availW + Eps)) {
        y -= lineSize;
        x = 0;
        lineSize = 0;
        lineEmpty = true;
      }
      cell_rects_[v] = Rect(x, y - size.y, x + size.x, y);
      lineSize = Max(lineSize, size.y);
      x += size.x;
    } else {
      if (!lineEmpty && (newGroup || -y + size.y > availH + Eps)) {
        x += lineSize;
        y = 0;
        lineSize = 0;
        lineEmpty = true;
      }
      cell_rects_[v] = Rect(x, y - size.y, x + size.x, y);
      lineSize = Max(lineSize, size.x);
      y -= size.y;
    }
    lineEmpty = false;
    prevGroup = group;
    // y runs downwards as negative numbers, so the height is the negated lower edge.
    W = Max(W, cell_rects_[v].max.x);
    H = Max(H, -cell_rects_[v].min.y);
  }
}

_List &_List::layout() {
  Flt header = headerInUse();
  Flt x = 0;
  for (Int i = 0; i < column_count_; ++i) {
    ListColumn &c = columns_[i];
    Flt w = 0;
    if (c.visible) {
      // A width of 0 or more is taken as it is. Near -1 the column fits its content, near -2 it
      // fills the parent, and near -3 it takes the larger of the two; other negative values give
      // 0. The tolerance avoids comparing floats for equality.
      if (c.width >= 0) w = c.width;
      else if (Abs(c.width + 1) <= 0.5f) w = autoColumnWidth(i);
      else if (Abs(c.width + 2) <= 0.5f) w = parentWidth();
      else if (Abs(c.width + 3) <= 0.5f) w = Max(autoColumnWidth(i), parentWidth());
    }
    c.rect(Rect(x, -header, x + w, 0));
    x += w;
  }
  Flt W = x, H = 0;
  Flt extra = 0;
  // Objects placed past the last column widen the list, but only while they are visible and their
  // row is not filtered out.
  for (const Child &ch : cell_children_)
    if (ch.obj && ch.obj->visible && ch.column >= column_count_ && absToVis(ch.row) >= 0)
      extra = Max(extra, ch.obj->rect_.max.x);
  W += extra;
  if (layoutMode == LIST_ROWS) H = visCount * rowHeight;
  else if (layoutMode == LIST_FLOW) layoutFlow(W, H);
  H += header;
  W += extraSize.x;
  H += extraSize.y;
  size(W, H);
  // A menu sizes itself around its list.
  if (GuiObj *p = parent(); p && p->kind == GO_MENU) p->childRectChanged(nullptr, nullptr, *this);
  return *this;
}

void _List::parentClientRectChanged(const Rect *, const Rect &) { layout(); }

void _List::childRectChanged(const Rect *oldRect, const Rect *newRect, GuiObj &child) {
  // Headers are placed by layout itself, so their changes need no answer here.
  if (columnIndex(&child) >= 0) return;
  Int found = -1;
  for (Int i = 0; i < cell_children_.count(); ++i)
    if (cell_children_[i].obj == &child) found = i;
  if (found >= 0) {
    const Child &c = cell_children_[found];
    if (c.column < column_count_ || absToVis(c.row) < 0) return;
  }
  Flt base = (column_count_ ? columns_[column_count_ - 1].rect_.max.x : 0) + extraSize.x;
  Flt oldEdge = (oldRect ? oldRect->max.x : 0) + base, newEdge = (newRect ? newRect->max.x : 0) + base;
  Flt w = rect_.w();
  // An object that gives up the right edge may leave another one as the widest, so a full layout
  // measures again. One that grows past the edge only needs the list widened.
  if (oldEdge >= w - Eps && newEdge < w - Eps) layout();
  else if (found >= 0 && newEdge > w + Eps) size(newEdge, rect_.h());
}

// Positions.

Int _List::rowAt(Flt y) const {
  Flt header = headerInUse();
  // floor sends a point above the first row to -1, where a plain cast would round -0.5 to row 0.
  // The result may lie past the last row, so callers check or clamp it.
  if (layoutMode == LIST_ROWS) return rowHeight > 0 ? Int(std::floor(-(y + header) / rowHeight)) : -1;
  // The rectangles are null when nothing is visible, so the search below has at least one cell to
  // work on.
  if (layoutMode != LIST_FLOW || !cell_rects_) return -1;
  if (y + header > 0) return -1;
  if (y + header < rect_.min.y - rect_.max.y) return visCount;
  Flt ly = y + header;
  // The first cell of the line whose top lies at or above y.
  Int lo = 0, hi = visCount;
  while (lo < hi) {
    Int mid = (lo + hi) / 2;
    if (cell_rects_[mid].min.y > ly) lo = mid + 1;
    else hi = mid;
  }
  if (lo >= visCount) lo = visCount - 1;
  Flt top = cell_rects_[lo].max.y;
  while (lo > 0 && Abs(cell_rects_[lo - 1].max.y - top) <= Eps) --lo;
  return lo;
}

Int _List::flowColumnAt(Flt x) const {
  if (layoutMode != LIST_FLOW || !cell_rects_ || x < 0) return -1;
  if (x > rect_.w()) return visCount;
  Int lo = 0, hi = visCount;
  while (lo < hi) {
    // Finds the first cell whose right edge reaches x, then steps back to the top of that column,
    // as its cells share a left edge.
    Int mid = (lo + hi) / 2;
    if (cell_rects_[mid].max.x < x) lo = mid + 1;
    else hi = mid;
  }
  if (lo >= visCount) lo = visCount - 1;
  Flt left = cell_rects_[lo].min.x;
  while (lo > 0 && Abs(cell_rects_[lo - 1].min.x - left) <= Eps) --lo;
  return lo;
}

Int _List::indexAtLocal(const Vec2 &p) const {
  if (layoutMode != LIST_FLOW) {
    Int r = rowAt(p.y);
    return r >= 0 && r < visCount ? r : -1;
  }
  Flt header = headerInUse();
  if (!cell_rects_ || p.x < 0 || p.x > rect_.w() || p.y + header > 0 || p.y + header < -rect_.h()) return -1;
  // The lookup gives the first cell of the line or column, from which the cells are tried in
  // order.
  Int first = flowColumns ? flowColumnAt(p.x) : rowAt(p.y);
  if (first < 0) return -1;
  Vec2 q(p.x, p.y + header);
  // The scan stops once the cells start beyond the point, so a gap between cells returns -1
  // without walking the rest of the list.
  for (Int v = first; v < visCount; ++v) {
    const Rect &c = cell_rects_[v];
    if (c.includes(q)) return v;
    if (flowColumns ? c.min.x > q.x : c.max.y < q.y) break;
  }
  return -1;
}

Vec2 _List::localOf(const Vec2 &screen, const GuiContext *ctx) { return screen - (ctx ? ctx->offset : screenPos()); }

Int _List::indexAtScreen(const Vec2 &screen, const GuiContext *ctx) { return indexAtLocal(localOf(screen, ctx)); }

const void *_List::dataAtPos(const Vec2 &screen, const GuiContext *ctx) {
  Int v = indexAtScreen(screen, ctx);
  return UInt(v) < UInt(visCount) ? visToData(v) : nullptr;
}

// The part of the list below the header that its parent shows, in screen space.
Bool _List::visiblePart(const GuiContext *ctx, Rect &area) {
  if (!visible) return false;
  if (ctx) {
    if (!ctx->visible) return false;
    area = ctx->clip;
    area &= ctx->client;
    area.max.y = Min(area.max.y, ctx->offset.y - headerInUse());
  } else {
    if (!visibleOnScreen()) return false;
    Vec2 o = screenPos();
    // Without a parent nothing limits the area, so it starts out practically endless and only the
    // header cuts it.
    area = Rect(-1e9f, -1e9f, 1e9f, 1e9f);
    if (GuiObj *p = parent()) {
      if (p->kind == GO_DESKTOP) area = p->rect_;
      else {
        Rect c = p->screenClientRect();
        area = c;
      }
    }
    area.max.y = Min(area.max.y, o.y - headerInUse());
  }
  return area.min.y <= area.max.y && area.min.x <= area.max.x;
}

Bool _List::visibleRange(Int &first, Int &last, const GuiContext *ctx) {
  // Set before the early returns, so a loop from first to last runs zero times when nothing is
  // shown.
  first = 0;
  last = -1;
  if (visCount <= 0) return false;
  Rect area;
  if (!visiblePart(ctx, area)) return false;
  Vec2 o = ctx ? ctx->offset : screenPos();
  Flt top = area.max.y - o.y, bottom = area.min.y - o.y;
  if (layoutMode == LIST_ROWS) {
    // rowAt can return -1 above the rows or a number past the end, hence the clamping at both
    // ends.
    first = Max(0, rowAt(top));
    last = Min(visCount - 1, rowAt(bottom));
  } else if (layoutMode == LIST_FLOW && cell_rects_) {
    Flt header = headerInUse();
    if (flowColumns) {
      first = Max(0, flowColumnAt(area.min.x - o.x));
      // The lookup returns the top cell of a column, so the loop below carries last on to the
      // final cell that begins inside the area.
      last = Min(visCount - 1, flowColumnAt(area.max.x - o.x));
      while (last + 1 < visCount && cell_rects_[last + 1].min.x <= area.max.x - o.x) ++last;
    } else {
      first = Max(0, rowAt(top));
      // Here too the lookup stops at the first cell of a line, and the loop below extends last
      // over the cells that still reach into the area.
      last = Min(visCount - 1, rowAt(bottom));
      if (last < 0) last = visCount - 1;
      while (last + 1 < visCount && cell_rects_[last + 1].max.y - header >= bottom) ++last;
    }
  } else {
    return false;
  }
  return first <= last;
}

_List &_List::scrollTo(Int v, Bool immediate, Flt centre) {
  Region *r = regionParent();
  if (!r || visCount <= 0) return *this;
  v = Min(Max(v, 0), visCount - 1);
  // centre runs from 0, just bring the element into view, to 1, put it in the middle. At 1 with a
  // view of 1.0 and rows of 0.05, the margin m is 0.475, and the range asked for is exactly as
  // tall as the client area.
  Flt header = headerInUse(), view = r->client.h() - header, c = Sat(centre) * 0.5f;
  if (layoutMode == LIST_ROWS) {
    Flt m = (view - rowHeight) * c;
    r->area.vertical.scrollToShow(v * rowHeight - m, (v + 1) * rowHeight + header + m, immediate);
  } else if (layoutMode == LIST_FLOW) {
    const Rect *cell = cellRect(v);
    if (!cell) return *this;
    if (flowColumns) {
      Flt m = (r->client.w() - cell->w()) * c;
      r->area.horizontal.scrollToShow(cell->min.x - m, cell->max.x + m, immediate);
    } else {
      Flt m = (view - cell->h()) * c;
      r->area.vertical.scrollToShow(-cell->max.y - m, header - cell->min.y + m, immediate);
    }
  }
  return *this;
}

// Objects in cells.

_List &_List::addChild(GuiObj &child, Int row, Int column) {
  // Adding the list to itself, or one of its ancestors, would close a loop in the parent chain.
  if (&child == this || child.isAncestorOf(this)) return *this;
  if (child.parent_ && child.parent_ != this) child.parent_->removeChild(child);
  for (Child &c : cell_children_)
    if (c.obj == &child) {
      // An object already in the list only moves to the new cell, so it never has two entries. row
      // is an absolute index, which lets the object follow its element through sorting.
      c.row = row;
      c.column = column;
      return *this;
    }
  cell_children_.add(Child{&child, row, column});
  child.parent_ = this;
  return *this;
}

Bool _List::removeChild(GuiObj &child) {
  for (Int i = 0; i < cell_children_.count(); ++i)
    if (cell_children_[i].obj == &child) {
      // The entry goes first, so childRectChanged no longer finds it and sees only an edge that
      // may have drawn back.
      cell_children_.remove(i, true);
      if (keyboard_child_ == &child) keyboard_child_ = nullptr;
      Rect r = child.rect_;
      childRectChanged(child.visible ? &r : nullptr, nullptr, child);
      return true;
    }
  return false;
}

Vec2 _List::childOffsetOf(const Child &c) const {
  Flt header = headerInUse();
  Int v = absToVis(c.row);
  if (layoutMode == LIST_FLOW) {
    const Rect *r = cellRect(v);
    return r ? Vec2(r->min.x, -header + r->max.y) : Vec2(0, -header);
  }
  Flt x = 0;
  // A column past the last one puts the object to the right of the headers; a negative one falls
  // back to the left edge.
  if (c.column >= column_count_) x = column_count_ ? columns_[column_count_ - 1].rect_.max.x : 0;
  else if (c.column > 0) x = columns_[c.column].rect_.min.x;
  return Vec2(x, -header - v * rowHeight);
}

Vec2 _List::cellOffset(const GuiObj &child) const {
  for (const Child &c : cell_children_)
    if (c.obj == &child) return childOffsetOf(c) - Vec2(rect_.min.x, rect_.max.y);
  return Vec2();
}

// Derives the context for an object in a cell by moving the offset to that cell. exists is false
// if the row is filtered out or outside first to last, if the column is hidden, or, in flow mode,
// if the object isn't in the image column; the returned context is then not to be used.
GuiContext _List::cellContext(const Child &c, const GuiContext &ctx, Int first, Int last, Bool &exists) {
  GuiContext cc = ctx;
  exists = false;
  Int v = absToVis(c.row);
  if (c.row < 0 || v < 0 || v < first || v > last || !c.obj) return cc;
  if (layoutMode == LIST_FLOW) {
    if (c.column != imageColumn) return cc;
  } else if (c.column < column_count_ && c.column >= 0 && !columns_[c.column].visible) {
    return cc;
  }
  cc.offset = ctx.offset + childOffsetOf(c);
  exists = true;
  return cc;
}

// The hit test.

GuiObj *_List::test(const GuiContext &ctx, const Vec2 &pos, GuiObj *&wheel) {
  if (!visible || !ctx.visible || !ctx.clip.includes(pos)) return nullptr;
  // The list claims the wheel before the headers and cell objects are tested, so any of them can
  // still take it over.
  if (Keyboard.ctrl && (flags & LIST_ZOOMABLE)) wheel = this;
  if (!columnsHidden && column_count_) {
    GuiContext cc;
    cc.copy(ctx, visible, !disabled_);
    // Headers are tested before the cells, as they take the strip that the cells are clipped
    // against below.
    for (Int i = column_count_ - 1; i >= 0; --i)
      if (GuiObj *hit = columns_[i].test(cc, pos, wheel)) return hit;
  }
  if (!cell_children_.count()) return this;
  Int first, last;
  if (visibleRange(first, last, &ctx)) {
    GuiContext cc = ctx;
    // Cuts the header strip off the clip area, so an object scrolled under the headers can't be
    // hit there. The loop runs backwards, which lets the object added last win.
    cc.clip.max.y = Min(cc.clip.max.y, ctx.client.max.y - headerInUse());
    for (Int i = cell_children_.count() - 1; i >= 0; --i) {
      Bool exists;
      GuiContext c = cellContext(cell_children_[i], cc, first, last, exists);
      if (exists)
        if (GuiObj *hit = cell_children_[i].obj->test(c, pos, wheel)) return hit;
    }
  }
  return this;
}

void _List::tooltipAt(const Vec2 &pos, String &text, Bool &atOnce) const {
  GuiObj::tooltipAt(pos, text, atOnce);
  if (tooltipMember < 0) return;
  _List &self = const_cast<_List &>(*this);
  const void *e = self.dataAtPos(pos);
  if (!e) return;
  const Char *t = nullptr;
  // The member holds a pointer to the text, which is copied out with memcpy because the offset may
  // be unaligned. A null or empty text keeps what the base class gave.
  std::memcpy(&t, static_cast<const Byte *>(e) + tooltipMember, sizeof(t));
  if (t && *t) {
    text = t;
    atOnce = (flags & LIST_INSTANT_TOOLTIPS) != 0;
  }
}

// Callbacks.

void _List::notifySelChanging() {
  // Meant to be called before the selection changes: the handler runs at once and still sees the
  // old selection, unlike the queued callbacks below.
  sel_changed_ = true;
  if (selChanging_) selChanging_(selChangingUser);
}

void _List::queueFunc() { RunControlCall(func_, funcUser, false); }
void _List::queueSelChanged() { RunControlCall(selChanged_, selChangedUser, false); }
}  // namespace Ko
