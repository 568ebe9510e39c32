/*
 * Runs three menu windows: a panel with a close button, the scrolling credits, and a media window
 * with a video list and a picture gallery. The media rows are built from two fixed tables, and
 * update() turns each left release into closing a picture, starting a film or showing a picture. A
 * film's id is stored in endScreens before the state changes, and returnFromFilm() brings the
 * window back. The credits image is placed by setImage() and moved by scroll().
 */
#include <cstddef>

#include "content/asset_ids.h"
#include "engine/app/mouse.h"
#include "engine/core/timer.h"
#include "engine/graphics/display.h"
#include "engine/gui/controls/button.h"
#include "engine/gui/controls/list.h"
#include "engine/gui/controls/region.h"
#include "engine/gui/controls/text.h"
#include "engine/gui/gui.h"
#include "game/base/end_states.h"
#include "game/base/lang_texts.h"
#include "game/base/settings.h"
#include "game/base/text_keys.h"
#include "game/gui/game_controls.h"
#include "game/gui/game_gui.h"

using namespace Ko;

// ------------------------------------------------------------------------------------------
// The panel with a close button.

void GUI_MenuPanel::create() {
  {
    GameControlClasses classes;
    loadFile(AssetIds::Gui::MenuPanel);
  }
  get<Button>(u"close", GO_BUTTON).func(closeWindowCallback, this);
  get(u"bg", GO_WINDOW);
  get(u"close", GO_WINDOW);
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

void GUI_MenuPanel::update() { followCloseWindow(*this, u"close", 1.76f); }

// ------------------------------------------------------------------------------------------
// The credits.

void GUI_Credits::create() {
  loadFile(AssetIds::Gui::Credits);
  setImage();
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

void GUI_Credits::open() {
  show();
  // Placing the image on each opening restarts the scroll and picks up a changed language.
  setImage();
  CreditsState.set();
}

// Works on the global window instead of its own object, and asks for its creation before showing
// it.
void GUI_Credits::showFromCreditsState(Bool show) {
  if (!show) {
    guiCredits.hide();
    return;
  }
  gameGui.create(GameWindowId::GUI_Credits);
  guiCredits.show();
  guiCredits.setImage();
}

void GUI_Credits::setImage() {
  GuiImage &image = get<GuiImage>(u"CreditsImage", GO_IMAGE);
  const String &language = userSettings.languageName;
  // Polish and German have their own image; any other language name gets the English one.
  if (Equal(language, u"polish")) image.image = AssetIds::Image::credits_polish;
  else if (Equal(language, u"german")) image.image = AssetIds::Image::credits_german;
  else image.image = AssetIds::Image::credits_english;
  image.size(1.2129f, 19.6612f);
  // The corner is placed after the size is set. The top starts 2.2 below the upper screen edge:
  // with a half height of 1 it lies at -1.2, just under the lower edge at -1, so the text rises
  // into view.
  image.moveLeftTopTo(Vec2(0.2f - D.half.x, D.half.y - 2.2f));
}

void GUI_Credits::scroll() {
  GuiImage &image = get<GuiImage>(u"CreditsImage", GO_IMAGE);
  // The step follows the frame time, so the speed does not depend on the frame rate. At about
  // 0.133 a second the image's height of 19.66 passes in roughly 147 seconds. Nothing here stops
  // or restarts it.
  image.moveLeftTopTo(Vec2(image.rect_.min.x, image.rect_.max.y + 0.13333334f * Flt(Time.step())));
}

// ------------------------------------------------------------------------------------------
// The media window.

namespace {
// The ids are held by reference, so their values are read when fillVideos() runs and not when the
// table is set up.
struct VideoRow {
  const Char *title, *label;
  const UID &video, &icon;
};
// The rows appear in the list's data in this order, and each video must stand beside its own icon.
const VideoRow VideoRows[] = {
    {u"Intro", u"Video 1", AssetIds::Video::media_1, AssetIds::Image::media_icon1},
    {u"Narrative cinematic", u"Video 2", AssetIds::Video::media_2, AssetIds::Image::media_icon2},
    {u"Rirevo Rirar #1 - A legation from a distant country", u"Tale 1 EN", AssetIds::Video::media_3, AssetIds::Image::media_icon3},
    {u"Rirevo Rirar #2 - A guy with a doe", u"Tale 2 EN", AssetIds::Video::media_4, AssetIds::Image::media_icon4},
    {u"Rirevo Rirar #3 - The sleep of reason produces monsters", u"Tale 3 EN", AssetIds::Video::media_5, AssetIds::Image::media_icon5},
    {u"Rirevo Rirar #4 - Problem with Adventurers", u"Tale 4 EN", AssetIds::Video::media_6, AssetIds::Image::media_icon6},
    {u"Rirevo Rirar #5 - Tough Morning Sophie", u"Tale 5 EN", AssetIds::Video::media_7, AssetIds::Image::media_icon7},
    {u"Rirevo Rirar #6 - Bebzo, a certain slicker", u"Tale 6 EN", AssetIds::Video::media_8, AssetIds::Image::media_icon8},
    {u"Rirevo Rirar #7 - Legendary magnate`s biggest treasure", u"Tale 7 EN", AssetIds::Video::media_9, AssetIds::Image::media_icon9},
    {u"Rirevo Rirar #8 - An old lecher, Vaduderovi", u"Tale 8 EN", AssetIds::Video::media_10, AssetIds::Image::media_icon10},
    {u"Didirodiv Ivevid #1 - Delegacja z odległego kraju", u"Tale 1 EN", AssetIds::Video::media_11, AssetIds::Image::media_icon11},
    {u"Didirodiv Ivevid #2 - Facet z łanią", u"Tale 2 EN", AssetIds::Video::media_12, AssetIds::Image::media_icon12},
    {u"Didirodiv Ivevid #3 - Kiedy rozum śpi, budzą się potwory", u"Tale 3 EN", AssetIds::Video::media_13, AssetIds::Image::media_icon13},
    {u"Didirodiv Ivevid #4 - Problemy z podróżnikami", u"Tale 4 EN", AssetIds::Video::media_14, AssetIds::Image::media_icon14},
    {u"Didirodiv Ivevid #5 - Zocha ciężki poranek", u"Tale 5 EN", AssetIds::Video::media_15, AssetIds::Image::media_icon15},
    {u"Didirodiv Ivevid #6 - Bebzo cwaniak", u"Tale 6 EN", AssetIds::Video::media_16, AssetIds::Image::media_icon16},
    {u"Didirodiv Ivevid #7 - Legendarna fortuna magnata", u"Tale 7 EN", AssetIds::Video::media_17, AssetIds::Image::media_icon17},
    {u"Didirodiv Ivevid #8 - Stary lubieżnik, Vaduderovi", u"Tale 8 EN", AssetIds::Video::media_18, AssetIds::Image::media_icon18},
};
// The place in this table gives the number shown: the first picture is titled 1, the twelfth 12.
const UID *const GalleryPictures[] = {
    &AssetIds::Image::gallery_1, &AssetIds::Image::gallery_2,  &AssetIds::Image::gallery_3,  &AssetIds::Image::gallery_4,
    &AssetIds::Image::gallery_5, &AssetIds::Image::gallery_6,  &AssetIds::Image::gallery_7,  &AssetIds::Image::gallery_8,
    &AssetIds::Image::gallery_9, &AssetIds::Image::gallery_10, &AssetIds::Image::gallery_11, &AssetIds::Image::gallery_12,
};

String Lang(const Char *key) { return langTexts.get(String(key), false); }

// The row under the mouse when the list is the object there.
const mediaItem *RowUnderMouse(List<mediaItem> &list) {
  // The position alone could also match a row lying behind another control, so the list itself
  // must be the object under the mouse.
  if (GUI.litObject != &list) return nullptr;
  return list.visToData(list.indexAtScreen(Mouse.position));
}
}  // namespace

void GUI_Media::create() {
  videoList.clear();
  galleryList.clear();
  {
    GameControlClasses classes;
    loadFile(AssetIds::Gui::Media);
  }
  get<Button>(u"close", GO_BUTTON).func(closeWindowCallback, this);
  get(u"bg", GO_WINDOW);
  get(u"close", GO_WINDOW);
  get(u"ssImage", GO_IMAGE);

  // Each column reads its member by offset, so the kind, offset and size given must agree with the
  // member's type in mediaItem.
  const ListColumn videoColumns[] = {
      ListColumn(MEMBER_IMAGE_REF, offsetof(mediaItem, image), sizeof(CacheRef<Image>), 0.25f, Lang(u"listbasic.icon"_tk)),
      ListColumn(MEMBER_STRING, offsetof(mediaItem, title), sizeof(String), -1, Lang(u"listbasic.altname"_tk)),
  };
  videoList.create().setColumns(videoColumns, 2, true);
  videoList.elmHeight(0.2f);
  get(u"videoReg", GO_REGION).add(videoList);
  const ListColumn galleryColumn(MEMBER_IMAGE_REF, offsetof(mediaItem, image), sizeof(CacheRef<Image>), 0.3f, String(u"Icon"));
  galleryList.create().setColumns(&galleryColumn, 1, true);
  galleryList.setLayoutFlag(LIST_FLOW);
  galleryList.imageSize(Vec2(0.4f, 0.225f), 0, Rect(0, 0, 0, 0));
  get(u"gallerReg", GO_REGION).add(galleryList);
  // Filled once the columns are set and the lists sit in their regions.
  fillVideos();
  fillGallery();

  get(u"gallDisplay", GO_WINDOW).hide();
  get(u"showArtT", GO_TEXT).hide();
  get(u"playVideoT", GO_TEXT).hide();
  get(u"b1", GO_BUTTON).hide();
  get(u"b2", GO_BUTTON).hide();
  if (GUI.desktop) GUI.desktop->addObjs(*this);
  hide();
}

void GUI_Media::show() {
  // The whole window is shown first and the picture display hidden after it, so a picture from the
  // last visit does not come back.
  GuiObjs::show();
  get(u"gallDisplay", GO_WINDOW).hide();
}

void GUI_Media::returnFromFilm() {
  guiOptions.hide();
  // The casts give the pages one common pointer type, which the braced list needs.
  for (GuiObjs *page : {static_cast<GuiObjs *>(&guiSandboxSetup), static_cast<GuiObjs *>(&guiScenarios),
                        static_cast<GuiObjs *>(&guiMenuPanel), static_cast<GuiObjs *>(&guiSaveLoad)})
    page->hide();
  // This goes through the window's own show(), so the picture display is hidden as well.
  guiMedia.show();
}

void GUI_Media::fillVideos() {
  // Without the clearing a second fill would append every video again.
  videos.clear();
  for (const VideoRow &r : VideoRows) {
    mediaItem &row = videos.New();
    row.title = r.title;
    row.label = r.label;
    row.id = r.video;
    row.image = r.icon;
  }
  videoList.setData(videos);
}

void GUI_Media::fillGallery() {
  gallery.clear();
  // The count comes from the table, so a picture added there needs no change here.
  for (Int i = 0; i < Int(sizeof(GalleryPictures) / sizeof(GalleryPictures[0])); ++i) {
    mediaItem &row = gallery.New();
    row.title = row.label = String(i + 1);
    row.id = *GalleryPictures[i];
    // The picture serves as its own icon.
    row.image = row.id;
  }
  galleryList.setData(gallery);
}

void GUI_Media::setTexts() {
  static const struct {
    const Char *text, *key;
  } texts[] = {{u"titleT", u"gui.MediaTitle"_tk},
               {u"videoT", u"gui.MediaVideoT"_tk},
               {u"galleryT", u"gui.MediaGalleryT"_tk},
               {u"playVideoT", u"gui.MediaPlayVideoT"_tk},
               {u"showArtT", u"gui.MediaShowArtT"_tk}};
  for (const auto &t : texts) get<Text>(t.text, GO_TEXT).code(Lang(t.key));
}

void GUI_Media::update() {
  followCloseWindow(*this, u"close", 1.76f);
  // Nothing below happens while the button is merely held; it acts on the release.
  if (!Mouse.br(MOUSE_LEFT)) return;
  GuiObj &display = get(u"gallDisplay", GO_WINDOW);
  // A shown picture closes at the next release, wherever it is.
  if (display.visible) {
    display.hide();
    // Returning here keeps the release that closes a picture from also choosing the row behind it.
    return;
  }
  if (const mediaItem *video = RowUnderMouse(videoList)) {
    display.hide();
    videoId = video->id;
    // Stored before the state is set, so the film's id is in place when the media state begins.
    endScreens.mediaFilm = video->id;
    MediaState.set();
  } else if (const mediaItem *picture = RowUnderMouse(galleryList)) {
    // The local row pointer hides the member of the same name, so the member needs this.
    this->picture = picture->id;
    showPicture();
  }
}

void GUI_Media::showPicture() {
  GuiObj &display = get(u"gallDisplay", GO_WINDOW);
  display.show();
  // Half the screen size to each side of the centre makes the display cover the whole screen.
  display.rect(Rect(-D.half.x, -D.half.y, D.half.x, D.half.y));
  GuiImage &image = get<GuiImage>(u"ssImage", GO_IMAGE);
  image.image = picture;
  // Read after the display is resized, since the image is fitted to the new client area.
  Rect client = display.clientRect();
  // Inside the window y runs from 0 at the top down to minus the height: a client area of 3.2 by 2
  // gives the image corners (0, -2) and (3.2, 0).
  image.rect(Rect(0, -client.h(), client.w(), 0));
}
