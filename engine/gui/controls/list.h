#pragma once
// The list control: the caller's records shown as rows of columns or as a flow of image cells,
// with headers, cursor, highlight, multiple selection, sorting by up to three columns, a
// visibility filter, zoom, type-to-find and objects placed in cells. The list never owns the
// records: it reads them through member descriptions of its columns.
#include "engine/core/map.h"
#include "engine/core/memb.h"
#include "engine/core/memc.h"
#include "engine/core/meml.h"
#include "engine/core/memptr.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/member_desc.h"

namespace Ko {
class _List;
class Region;

class ListColumn : public Button {
 public:
  Int precision = 3;
  Flt width = 0;  // -1 widest cell or header, -2 the parent's width, -3 the larger; other negatives 0
  Flt align = 1;  // 1 cell texts start at the left edge, -1 end at the right edge
  MemberDesc member;
  const MemberDesc *sortMember = nullptr;  // not owned
  Int resizeEdge = 0;                      // -1 left edge, 1 right edge under the pointer

  ListColumn();
  ListColumn(Byte type, UInt offset, UInt size, Flt width, const String &header);
  ListColumn(const ListColumn &src) : ListColumn() { assign(src); }
  ListColumn &operator=(const ListColumn &src) { return assign(src); }
  ~ListColumn() override = default;
  // On a column whose member the caller set.
  ListColumn &create(MemberDesc::TextFunc textFunc, Flt width, const String &header);
  // The header settings, then the column's own.
  ListColumn &assign(const ListColumn &src);

  void update(const GuiContext &ctx) override;

  _List *list() const;
  // The mark of a check cell and its colour; null when none shows.
  static Image *checkImage(const void *record, const ListColumn &column, Color &color);

 private:
  void setHeaderLook();
};

enum LIST_FLAG : UInt {
  LIST_SORT_BY_HEADER = 1 << 0,
  LIST_ZOOMABLE = 1 << 1,
  LIST_WRAP_KEYS = 1 << 2,
  LIST_TYPE_TO_FIND = 1 << 3,
  LIST_INSTANT_TOOLTIPS = 1 << 4,
  LIST_GROUP_SORT = 1 << 5,
  LIST_GROUP_BREAK = 1 << 6,
  LIST_MULTI_SELECT = 1 << 7,
  LIST_RESIZABLE_COLUMNS = 1 << 8,
};

enum LIST_LAYOUT : Byte { LIST_ROWS = 0, LIST_FLOW = 1 };

class _List : public GuiObj {
 public:
  using Func = void (*)(void *user);

  // An object placed in a cell: its absolute row and its column.
  struct Child {
    GuiObj *obj = nullptr;
    Int row = 0, column = 0;
  };

  Byte sortReverse[3] = {};
  Int sortColumn[3] = {-1, -1, -1};
  Int imageColumn = -1;
  Int cursor = -1;
  Int lit = -1;
  Memc<Int> selection;  // absolute indexes, in selection order
  Byte cursorMode = 0;  // 1: the cursor follows the pointer
  Byte selectMode = 0;  // plain click: 0 select only, 1 toggle, 2 extend, 3 deselect, 4 deselect range
  Byte imageBlend = 1;
  UInt flags = LIST_SORT_BY_HEADER | LIST_TYPE_TO_FIND;
  Flt zoomMin = 0.5787037f, zoomMax = 1.44f;
  Vec2 extraSize;
  Int absCount = 0, visCount = 0, elmSize = 0;
  Byte flowColumns = 0, columnsHidden = 0, indentFirstOnly = 1, keyboardDriven = 0, typedCount = 0;
  Byte layoutMode = LIST_ROWS;
  Char typed[32] = {};
  Int groupMember = -1, tooltipMember = -1, imageColorMember = -1, textColorMember = -1, textShadowMember = -1,
      imageBlendMember = -1, indentMember = -1, titleMember = -1;
  Int treeChildren = 0;
  Int pendingIndex = -1, pendingTouch = 0;
  Flt headerHeight = 0.055f, headerHeightZoomed = 0;
  Flt elementHeight = 0.05f;
  Flt textSize_ = 0.05f, textSizeRel = 0;
  Flt imageScale = 1.0f / 640;
  Flt zoom = 1, zoomStep = 0.2f;
  Flt rowHeight = 0.05f;
  Flt typeTimer = 0;
  Vec2 imageSize_;
  Rect imagePadding = Rect(0, 0, 0, 0);
  Func func_ = nullptr, selChanged_ = nullptr, selChanging_ = nullptr;
  void *funcUser = nullptr, *selChangedUser = nullptr, *selChangingUser = nullptr;
  CacheRef<GuiSkin> skin;

  _List();
  ~_List() override;

  _List &reset();
  _List &create();
  _List &setColumns(const ListColumn *columns, Int count, Bool hidden = false);
  _List &func(Func f, void *user = nullptr) {
    func_ = f;
    funcUser = user;
    return *this;
  }
  _List &setSelChanged(Func f, void *user = nullptr) {
    selChanged_ = f;
    selChangedUser = user;
    return *this;
  }
  _List &setSelChanging(Func f, void *user = nullptr) {
    selChanging_ = f;
    selChangingUser = user;
    return *this;
  }
  _List &setSkin(const CacheRef<GuiSkin> &s);
  _List &elmHeight(Flt h);
  _List &textSize(Flt a, Flt b = 0);
  _List &imageSize(const Vec2 &size, Flt scale, const Rect &padding);
  _List &setZoom(Flt z);
  _List &setLayoutFlag(Byte mode);
  _List &setColumnsHidden(Bool hidden);
  _List &setColumnWidth(Int column, Flt width);
  _List &setGroupMember(Int offset) {
    groupMember = offset;
    return *this;
  }
  _List &setTooltipMember(Int offset) {
    tooltipMember = offset;
    return *this;
  }
  _List &setImageColorMember(Int offset) {
    imageColorMember = offset;
    return *this;
  }
  _List &setColorMember(Int offset) {
    textColorMember = offset;
    return *this;
  }
  _List &setOffsetMember(Int offset) {
    indentMember = offset;
    return *this;
  }
  _List &copy(const _List &other);

  // Binding. The filter may be empty; `keep` keeps the cursor on its element and the valid part
  // of the selection.
  _List &setData(const void *data, Int count, Int elmSize, MemPtr<Bool> visibility = MemPtr<Bool>(),
                 Bool keep = false);
  template <typename T> _List &setData(Memc<T> &data, MemPtr<Bool> visibility = MemPtr<Bool>(), Bool keep = false) {
    return setData(data.data(), data.count(), Int(sizeof(T)), visibility, keep);
  }
  template <typename T> _List &setData(Memb<T> &data, MemPtr<Bool> visibility = MemPtr<Bool>(), Bool keep = false) {
    return bindIndexed(&data, data.count(), Int(sizeof(T)), ElementOf<Memb<T>>, visibility, keep);
  }
  template <typename T> _List &setData(Memx<T> &data, MemPtr<Bool> visibility = MemPtr<Bool>(), Bool keep = false) {
    return bindIndexed(&data, data.count(), Int(sizeof(T)), ElementOf<Memx<T>>, visibility, keep);
  }
  template <typename T> _List &setData(Meml<T> &data, MemPtr<Bool> visibility = MemPtr<Bool>(), Bool keep = false) {
    Memc<void *> flat;
    for (Int i = 0; i < data.count(); ++i) flat.add(data[i]);
    return bindFlat(flat, Int(sizeof(T)), visibility, keep);
  }
  // The values of a map, in key order.
  template <typename K, typename D>
  _List &setData(Map<K, D> &data, MemPtr<Bool> visibility = MemPtr<Bool>(), Bool keep = false) {
    Memc<void *> flat;
    for (Int i = 0; i < data.count(); ++i) flat.add(&data[i]);
    return bindFlat(flat, Int(sizeof(D)), visibility, keep);
  }
  // A tree of nodes whose children container (a Memx<T>) lies `childrenOffset` bytes into each node.
  template <typename T>
  _List &setDataTree(Memx<T> &roots, Int childrenOffset, MemPtr<Bool> visibility = MemPtr<Bool>(), Bool keep = false) {
    Memc<void *> flat;
    Flatten(roots, childrenOffset, flat);
    treeChildren = childrenOffset;
    return bindFlat(flat, Int(sizeof(T)), visibility, keep);
  }
  _List &clearData(Int mode = 0);

  // Queries.
  const void *visToData(Int v) const;
  const void *absData(Int i) const;
  Int visToAbs(Int v) const { return UInt(v) < UInt(visCount) && vis_to_abs_ ? vis_to_abs_[v] : -1; }
  Int absToVis(Int i) const { return UInt(i) < UInt(absCount) && abs_to_vis_ ? abs_to_vis_[i] : -1; }
  Int visIndexOf(const void *element) const;
  const void *dataAtPos(const Vec2 &screen, const GuiContext *ctx = nullptr);
  Int columnCount() const { return column_count_; }
  ListColumn &column(Int i) { return columns_[i]; }
  const ListColumn &column(Int i) const { return columns_[i]; }
  Int columnIndex(const GuiObj *header) const;
  Flt columnWidth(Int i) const;
  const TextStyle *skinPart() const;
  Flt cellTextSize() const { return textSize_ + textSizeRel * rowHeight; }
  Flt headerInUse() const;
  Flt rowTop(Int v) const;
  Vec2 elementScreenPos(Int v, const GuiContext *ctx = nullptr);
  Rect elementScreenRect(Int v, const GuiContext *ctx = nullptr);
  _List &scrollTo(Int v, Bool immediate = false, Flt centre = 0);
  _List &sortBy(Int column, Int reverse = -1);
  _List &sort();
  _List &layout();
  Flt autoColumnWidth(Int i) const;
  Flt parentWidth() const;
  // The region the list scrolls in, when its parent is one.
  Region *regionParent() const;
  Int rowAt(Flt y) const;
  Int flowColumnAt(Flt x) const;
  Int indexAtLocal(const Vec2 &p) const;
  // First and last visible index that can show; false when none.
  Bool visibleRange(Int &first, Int &last, const GuiContext *ctx = nullptr);
  const Rect *cellRect(Int v) const { return cell_rects_ && UInt(v) < UInt(visCount) ? &cell_rects_[v] : nullptr; }
  Bool isSelected(Int v) const;
  Bool selectionChanged() const { return sel_changed_; }

  // Objects in cells.
  _List &addChild(GuiObj &child, Int row, Int column);
  Int childCount() const { return cell_children_.count(); }
  const Child &cellChild(Int i) const { return cell_children_[i]; }

  // Input.
  Bool select(Int v, Int direction, Bool pressed, Int touch);
  Bool selectOnly(Int v);

  // The virtual operations.
  _List &clear() override;
  GuiObj *test(const GuiContext &ctx, const Vec2 &pos, GuiObj *&mouseWheel) override;
  void update(const GuiContext &ctx) override;
  void draw(const GuiContext &ctx) override;
  Bool load(File &f, const Char *path) override;
  void parentClientRectChanged(const Rect *oldClient, const Rect &newClient) override;
  void childRectChanged(const Rect *oldRect, const Rect *newRect, GuiObj &child) override;
  Bool removeChild(GuiObj &child) override;
  GuiObj **keyboardPointer() override { return &keyboard_child_; }
  Vec2 cellOffset(const GuiObj &child) const override;
  void tooltipAt(const Vec2 &pos, String &text, Bool &atOnce) const override;
  virtual Int indexAtScreen(const Vec2 &screen, const GuiContext *ctx = nullptr);
  virtual Bool allowSort() { return true; }

  // The header button's callback.
  static void HeaderPushed(void *column);

 protected:
  template <typename C> static void *ElementOf(const void *c, Int i) {
    return const_cast<void *>(static_cast<const void *>(&(*const_cast<C *>(static_cast<const C *>(c)))[i]));
  }
  template <typename T> static void Flatten(Memx<T> &nodes, Int childrenOffset, Memc<void *> &out) {
    for (Int i = 0; i < nodes.count(); ++i) {
      T &n = nodes[i];
      out.add(&n);
      Flatten(*reinterpret_cast<Memx<T> *>(reinterpret_cast<Byte *>(&n) + childrenOffset), childrenOffset, out);
    }
  }
  _List &bindIndexed(const void *source, Int count, Int elmSize, void *(*at)(const void *, Int),
                     MemPtr<Bool> visibility, Bool keep);
  _List &bindFlat(Memc<void *> &elements, Int elmSize, MemPtr<Bool> visibility, Bool keep);

 private:
  friend class ListColumn;
  void rebuildIndex(Int count, MemPtr<Bool> &visibility, Bool keep);
  void freeArrays();
  void keysFrom(Int column, Int reverse);
  void notifySelChanging();
  void queueFunc();
  void queueSelChanged();
  GuiContext cellContext(const Child &c, const GuiContext &ctx, Int first, Int last, Bool &exists);
  Vec2 childOffsetOf(const Child &c) const;
  Vec2 localOf(const Vec2 &screen, const GuiContext *ctx);
  Bool visiblePart(const GuiContext *ctx, Rect &area);
  void layoutFlow(Flt &w, Flt &h);
  void updateKeys(const GuiContext &ctx);
  void typeToFind();
  void zoomByWheel(const GuiContext &ctx);
  void drawRows(const GuiContext &ctx, const GuiSkin *s, const Rect &area, Flt top);
  void drawFlow(const GuiContext &ctx, const GuiSkin *s, const Rect &area, Flt top);
  void drawBand(const Color &color, const PanelImage *panel, const Rect &r, Bool outline) const;

  Int *vis_to_abs_ = nullptr, *abs_to_vis_ = nullptr;
  void **vis_data_ = nullptr, **abs_data_ = nullptr;
  Rect *cell_rects_ = nullptr;
  Memc<Child> cell_children_;
  GuiObj *keyboard_child_ = nullptr;
  ListColumn *columns_ = nullptr;
  Int column_count_ = 0;
  // The bound container: a raw array, or a container read through `at_`.
  const void *raw_ = nullptr;
  const void *source_ = nullptr;
  void *(*at_)(const void *, Int) = nullptr;
  Bool sel_changed_ = false;  // a selection operation ran selChanging this update
};

// The typed form: no state and no behaviour of its own.
template <typename T> class List : public _List {
 public:
  const T *visToData(Int v) const { return static_cast<const T *>(_List::visToData(v)); }
  const T *absData(Int i) const { return static_cast<const T *>(_List::absData(i)); }
};
}  // namespace Ko
