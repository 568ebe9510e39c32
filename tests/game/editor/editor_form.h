#pragma once
// The controls of an editor window's form as a table: each set as the designer sets it (its
// callback queued for the GUI's next update) and read back as the form shows it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/string.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/menu.h"
#include "engine/gui/controls/progress.h"
#include "engine/gui/controls/text_box.h"
#include "engine/gui/controls/text_line.h"
#include "engine/gui/gui_objs.h"
#include "support/utf8.h"

namespace EditorForm {
// A control by name and kind with the value the test sets: a text, "0" or "1" for a check box,
// a number with three decimals for a slider, the chosen index for a combo box.
struct Field {
  const Ko::Char *name;
  Ko::Byte kind;
  std::string value;
};
using Fields = std::vector<Field>;

inline std::string Text8(const Ko::String &s) { return Ko::Test::Utf8(s); }
inline std::string Name8(const Field &f) { return Text8(Ko::String(f.name)) + "/" + std::to_string(f.kind); }

inline void Set(Ko::GuiObjs &w, const Field &f) {
  switch (f.kind) {
    case Ko::GO_TEXTLINE: w.get<Ko::TextLine>(f.name, f.kind).set(Ko::String(f.value.c_str())); break;
    case Ko::GO_TEXTBOX: w.get<Ko::TextBox>(f.name, f.kind).set(Ko::String(f.value.c_str())); break;
    case Ko::GO_CHECKBOX: w.get<Ko::CheckBox>(f.name, f.kind).set(f.value == "1"); break;
    case Ko::GO_SLIDER: w.get<Ko::Slider>(f.name, f.kind).set(Ko::Flt(std::stod(f.value))); break;
    case Ko::GO_COMBOBOX: w.get<Ko::ComboBox>(f.name, f.kind).set(std::stoi(f.value)); break;
    default: ADD_FAILURE() << "no way to set " << Name8(f);
  }
}

inline std::string Read(Ko::GuiObjs &w, const Field &f) {
  switch (f.kind) {
    case Ko::GO_TEXTLINE: return Text8(w.get<Ko::TextLine>(f.name, f.kind).text);
    case Ko::GO_TEXTBOX: return Text8(w.get<Ko::TextBox>(f.name, f.kind).text);
    case Ko::GO_CHECKBOX: return w.get<Ko::CheckBox>(f.name, f.kind).on ? "1" : "0";
    case Ko::GO_SLIDER: {
      char text[32];
      std::snprintf(text, sizeof(text), "%.3f", Ko::Dbl(w.get<Ko::Slider>(f.name, f.kind).value));
      return text;
    }
    case Ko::GO_COMBOBOX: return std::to_string(w.get<Ko::ComboBox>(f.name, f.kind).selected);
    default: return "?";
  }
}

inline void SetAll(Ko::GuiObjs &w, const Fields &fields) {
  for (const Field &f : fields) Set(w, f);
}
inline void ExpectAll(Ko::GuiObjs &w, const Fields &fields) {
  for (const Field &f : fields) EXPECT_EQ(Read(w, f), f.value) << Name8(f);
}
}  // namespace EditorForm
