#pragma once
// GUI object files from their descriptions: one object a line, in file order,
//   <Kind> <name> [parent=<name>] [tab=<n>] [rect=<left>,<bottom>,<right>,<top>] [hidden=1]
//                 [disabled=1] [tooltip="..."] <the kind's own fields>
// with the kinds Button, CheckBox, ComboBox, Menu, Custom, Desktop, Image, List, MenuBar,
// Progress, Region, SlideBar, Slider, Tabs, Text, TextBox, TextLine, Viewport and Window. A
// parent is the one Window, Region, Desktop or Tabs of its name described before the child (a
// Tabs' child names its tab); images, text styles and skins are named by their manifest keys.
// Every object is built as its control and stored through the control's own save, in a table of
// version 3.
#include <functional>
#include <string>

#include "engine/core/uid.h"
#include "tools/kocontent/description.h"

namespace Ko::Tool {
// The id of a manifest entry; false when the manifest has no such entry.
using IdOf = std::function<bool(const std::string &kind, const std::string &key, UID &id)>;

// The file of a description; false with "file:line: reason". The caches that the controls'
// references reach must answer without loading (ReferenceCaches).
bool BuildGuiFile(const DescFile &description, const IdOf &ids, std::string &out, std::string &error);

// A file with no objects: what a window's id holds until its description exists.
std::string EmptyGuiFile();
}  // namespace Ko::Tool
