/*
 * Stacks the entries of a conversation in one column and scrolls the Region around it. Adding an
 * entry measures the whole column again and then scrolls to its end. Drawing asks inView() for the
 * range of entries that meet the view, found by binary search, so tops and bottoms must rise with
 * the index as relayout() leaves them.
 */
#include "game/gui/conversation_log.h"

#include <algorithm>

#include "content/asset_ids.h"
#include "engine/graphics/display.h"
#include "engine/gui/controls/region.h"
#include "game/base/game_helpers.h"
#include "game/base/modes.h"
#include "game/content/conversation.h"

using namespace Ko;

namespace {
// At spaces, long words cut.
constexpr Int Wrap = 2;
// The gap above the first entry and below the last one.
constexpr Flt Pad = 0.05f;
constexpr Flt IconSide = 0.08f;
}  // namespace

ChatMessages &ChatMessages::setup() {
  GuiCustom::create(this);
  margin = 0.1f;
  CacheRef<TextStyle> shared;
  acquireOptional(shared, AssetIds::TextStyle::conversation_log);
  // Without the shared style the log keeps the style it has.
  if (shared.is()) style = *shared;
  return *this;
}

void ChatMessages::detach() {
  GuiObj::clear();
  style = TextStyle();
}

Region *ChatMessages::region() const {
  GuiObj *p = parent();
  // The kind is tested first because the static cast itself checks nothing.
  return p && p->kind == GO_REGION ? static_cast<Region *>(p) : nullptr;
}

void ChatMessages::addLineEntry(const DialogueLine &line) {
  Entry &e = entries.New();
  e.line = &line;
  e.answer = line.answer;
  e.text = line.localizedText();
  // The replacements come before relayout(), since they can change how many lines the text wraps
  // to.
  modeConversation.applyReplacements(e.text);
  relayout();
  scrollToEnd();
}

void ChatMessages::addTextEntry(const String &text, Image *icon) {
  Entry &e = entries.New();
  if (icon) e.icon.set(icon);
  e.text = String(u"[color=531]       ") + text + u"[/color]";
  relayout();
  scrollToEnd();
}

Flt ChatMessages::wrapWidth() const {
  const Region *r = region();
  return r ? r->clientRect().w() - margin : 0;
}

void ChatMessages::relayout() {
  const Flt width = wrapWidth();
  const Flt line = style.size.y;
  Flt y = 0;
  for (Entry &e : entries) {
    CodedText coded;
    coded.set(e.text());
    const Int n = style.lineCount(coded.text(), width, Wrap);
    // One line more than the text needs leaves a gap between entries: 3 lines of 0.05 give a
    // height of 0.2. An empty text still counts as one line.
    e.height = line * Flt(std::max(n, 1) + 1);
    e.top = y;
    e.bottom = y + e.height;
    y = e.bottom;
  }
  if (Region *r = region()) {
    const Vec2 size(0, y + Pad);
    r->setContentSize(&size);
  }
}

void ChatMessages::scrollToEnd() {
  if (Region *r = region()) r->area.vertical.scrollBy(9999, true);
}

void ChatMessages::dropAnswers() {
  // Going backwards, a removal does not shift the entries still to be tested.
  for (Int i = entries.count() - 1; i >= 0; --i)
    if (entries[i].answer) entries.remove(i, true);
}

Bool ChatMessages::inView(Int &first, Int &end) const {
  first = end = 0;
  const Region *r = region();
  if (!r) return false;
  const Flt s = r->area.vertical.offset, h = r->clientRect().h();
  const Entry *b = entries.data(), *e = b + entries.count();
  // The first entry is the one whose bottom reaches the view's top, and the end is the first whose
  // top reaches the view's bottom. With three entries 0.1 high, offset 0.15 and view height 0.1,
  // first is 1 and end is 3, so entries 1 and 2 are drawn.
  first = Int(std::lower_bound(b, e, s, [](const Entry &x, Flt v) { return x.bottom < v; }) - b);
  end = Int(std::lower_bound(b, e, s + h, [](const Entry &x, Flt v) { return x.top < v; }) - b);
  end = std::max(end, first);
  return true;
}

void ChatMessages::update(const GuiContext &) {}

void ChatMessages::draw(const GuiContext &ctx) {
  if (!visible || !ctx.visible) return;
  Int first = 0, end = 0;
  if (!inView(first, end)) return;
  D.clip(&ctx.clip);
  // region() cannot be null here, because inView() has just returned true.
  const Flt x = ctx.offset.x, y = ctx.offset.y - Pad, width = region()->clientRect().w();
  for (Int i = first; i < end; ++i) {
    const Entry &e = entries[i];
    // Entry places grow downwards while screen y grows upwards, hence the subtraction.
    const Rect box(x + margin / 2, y - e.top - e.height, x + width, y - e.top);
    CodedText coded;
    coded.set(e.text());
    coded.draw(style, box, Wrap);
    if (e.icon.is())
      e.icon->draw(Rect(box.min.x, box.max.y + 0.02f - IconSide, box.min.x + IconSide, box.max.y + 0.02f));
  }
}
