// The caches of the toolkit's assets, in one place so that they go in the reverse order of
// their dependencies: skins hold panels, text styles and fonts; panels hold panel images.
#include "engine/gui/font.h"
#include "engine/gui/gui_skin.h"
#include "engine/gui/panel.h"
#include "engine/gui/panel_image.h"
#include "engine/gui/text_style.h"

namespace Ko {
Cache<Font> Fonts("Font", 8, [](Font &font, const String &name) { return font.load(name); });
Cache<PanelImage> PanelImages("Panel Image", 16, [](PanelImage &p, const String &name) { return p.load(name); });
Cache<TextStyle> TextStyles("Text Style", 16, [](TextStyle &s, const String &name) { return s.load(name); });
Cache<Panel> Panels("Panel", 16, [](Panel &p, const String &name) { return p.load(name); });
Cache<GuiSkin> GuiSkins("Gui Skin", 4, [](GuiSkin &s, const String &name) { return s.loadFile(name); });

template <> Cache<Font> &CacheOf<Font>() { return Fonts; }
template <> Cache<PanelImage> &CacheOf<PanelImage>() { return PanelImages; }
template <> Cache<TextStyle> &CacheOf<TextStyle>() { return TextStyles; }
template <> Cache<Panel> &CacheOf<Panel>() { return Panels; }
template <> Cache<GuiSkin> &CacheOf<GuiSkin>() { return GuiSkins; }

void ShutTextCaches() {
  TextStyles.freeAll();
  Fonts.freeAll();
}
}  // namespace Ko
