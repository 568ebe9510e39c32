#pragma once
// The root container of a GUI tree: it covers the whole screen and is updated, drawn and
// hit-tested by the GUI manager; only the current desktop does any of that for its children.
#include "engine/gui/gui_obj.h"

namespace Ko {
class Desktop : public GuiObj {
 public:
  Desktop() = default;
  ~Desktop() override;

  // Kind 6, visible, over the whole screen of the current display size.
  Desktop &create();

  Desktop &clear() override;
  // Builds its own root context; the one given is not read.
  GuiObj *test(const GuiContext &ctx, const Vec2 &pos, GuiObj *&mouseWheel) override;
  void update(const GuiContext &ctx) override;
  void draw(const GuiContext &ctx) override;
  Bool load(File &f, const Char *path) override;

  GuiObjChildren *children() override { return &children_; }

  // The context the children see: visible for the current desktop, enabled when it is also
  // not disabled.
  GuiContext rootContext() const;
  Bool current() const;

 private:
  GuiObjChildren children_;
};
}  // namespace Ko
