#pragma once
// While a recorder lives, a name that a window's create asks its GUI object set for and the set
// lacks no longer ends the program: the window, the name and the kind are kept, and a fresh
// control of the kind's class stands in, so the create goes on and every missing name is found
// in one run.
#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/string.h"
#include "engine/gui/gui_objs.h"
#include "game/editor/editor_frame.h"
#include "game/editor/editor_windows.h"
#include "gui_test_support.h"

namespace GuiTest {
// The kind as the descriptions write it.
inline std::string KindName(Ko::Byte kind) {
  static const char *const names[] = {"",       "Button", "CheckBox", "ComboBox", "Menu",     "Custom",  "Desktop",
                                      "Image",  "List",   "MenuBar",  "Progress", "Region",   "SlideBar", "Slider",
                                      "Tabs",   "Text",   "TextBox",  "TextLine", "Viewport", "Window"};
  return kind < sizeof(names) / sizeof(names[0]) ? names[kind] : "kind " + std::to_string(kind);
}

// The class name of a game or editor window, "?" for another set.
inline std::string WindowName(const Ko::GuiObjs &objs) {
  std::string name = NameOf(objs);
  if (name != "?") return name;
  for (Ko::Int i = 0; i < EditorWindowCount; ++i)
    if (editorWindows[i].window == &objs) return std::string(Ko::String8(Ko::String(editorWindows[i].name))());
  if (&objs == &editorModeBar) return "EditorModeBar";
  return "?";
}

struct MissingObject {
  std::string window, name, kind;
  std::string text() const { return window + ": " + kind + " \"" + name + "\""; }
};

class MissingRecorder {
 public:
  MissingRecorder() : saved_(Ko::GuiMissingObject) {
    current_ = this;
    Ko::GuiMissingObject = Answer;
  }
  ~MissingRecorder() {
    Ko::GuiMissingObject = saved_;
    current_ = nullptr;
    for (StandIn &s : standIns_) {
      s.cls.destruct(s.memory);
      ::operator delete(s.memory, std::align_val_t(s.cls.align ? s.cls.align : alignof(std::max_align_t)));
    }
  }
  MissingRecorder(const MissingRecorder &) = delete;
  MissingRecorder &operator=(const MissingRecorder &) = delete;

  std::vector<MissingObject> missing;

  std::string list() const {
    std::string out;
    for (const MissingObject &m : missing) out += m.text() + "\n";
    return out;
  }

 private:
  struct StandIn {
    Ko::GuiClass cls;
    void *memory;
  };
  static Ko::GuiObj *Answer(Ko::GuiObjs &objs, const Ko::Char *name, Ko::Byte kind) {
    MissingRecorder &r = *current_;
    r.missing.push_back({WindowName(objs), std::string(Ko::String8(Ko::String(name))()), KindName(kind)});
    const Ko::GuiClass &cls = Ko::GuiClassOf(kind);
    if (!cls.is()) return nullptr;
    void *memory = ::operator new(cls.size, std::align_val_t(cls.align ? cls.align : alignof(std::max_align_t)));
    cls.construct(memory);
    r.standIns_.push_back({cls, memory});
    return cls.object(memory);
  }

  static inline MissingRecorder *current_ = nullptr;
  Ko::GuiMissingFunc saved_;
  std::vector<StandIn> standIns_;
};
}  // namespace GuiTest
