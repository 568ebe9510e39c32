#pragma once
// The scrolling log of a conversation window: each line said, answer chosen and extra line of a
// script is one entry, wrapped to the width of the Region that holds the log, with an optional
// icon; an append scrolls to the newest entry and only the entries in view are drawn.
#include "engine/core/cache.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/graphics/image.h"
#include "engine/gui/controls/window.h"
#include "engine/gui/text_style.h"

struct DialogueLine;
namespace Ko {
class Region;
}

class ChatMessages : public Ko::GuiCustom {
 public:
  struct Entry {
    const DialogueLine *line = nullptr;  // the line said; null for a text entry; not owned
    // The line's answer flag as it was said: a scenario read since may have freed the line.
    Ko::Byte answer = 0;
    Ko::CacheRef<Ko::Image> icon;
    Ko::String text;  // with text codes
    Ko::Flt height = 0, top = 0, bottom = 0;
  };

  Ko::Flt margin = 0.1f;  // taken from the width, half on each side when drawn
  Ko::TextStyle style;
  Ko::Memc<Entry> entries;  // oldest first

  // Made a custom object without a parent, with the log's own copy of the log style.
  ChatMessages &setup();
  // Lets go of its Region (before the window's controls go) and of its style's font; the
  // entries stay.
  void detach();
  // The line's text in the current language with the conversation's replacements.
  void addLineEntry(const DialogueLine &line);
  // The text after the colour code and seven blanks that keep it clear of the icon, as it
  // stands otherwise.
  void addTextEntry(const Ko::String &text, Ko::Image *icon);
  // Heights and places of every entry, the Region's content size from them.
  void relayout();
  // The width the entries wrap to: the Region's client width less the margin; 0 outside one.
  Ko::Flt wrapWidth() const;
  // The entries that meet the Region's view, first to end (end not included); false outside a
  // Region.
  Ko::Bool inView(Ko::Int &first, Ko::Int &end) const;
  // Every entry taken out.
  void clearEntries() { entries.clear(); }
  // The entries whose line is an answer taken out, from the last to the first.
  void dropAnswers();

  void update(const Ko::GuiContext &ctx) override;
  void draw(const Ko::GuiContext &ctx) override;

 private:
  Ko::Region *region() const;
  void scrollToEnd();
};
