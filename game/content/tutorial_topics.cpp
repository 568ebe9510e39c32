/*
 * Builds the help topics from a fixed table and the language texts, and draws the selected one.
 * fill() looks up a title and a body for each table row and hands them to TutorialTopic::set,
 * which rebuilds that topic's three items. select() keeps a pointer into the topic map, and
 * drawCurrent() reads the items through it, so nothing is drawn until a filled topic has been
 * selected.
 */
#include "game/content/tutorial_topics.h"

#include "content/asset_ids.h"
#include "game/base/lang_texts.h"

using namespace Ko;

TutorialTopics tutorialTopics;

namespace {
struct TopicRow {
  const Char8 *key;
  // Kept apart from the key because the two can differ: the topic "supply" reads
  // "tutorial.supplies".
  const Char8 *textKey;
  UID picture;
};

const TopicRow TopicTable[] = {
    {"timeMangment", "tutorial.timeMangment", AssetIds::Image::tutorial_timeMangment},
    {"roomsType", "tutorial.roomsType", AssetIds::Image::tutorial_roomsType},
    {"privateRoom", "tutorial.privateRoom", AssetIds::Image::tutorial_privateRoom},
    {"camera", "tutorial.camera", AssetIds::Image::tutorial_camera},
    {"storage", "tutorial.storage", AssetIds::Image::tutorial_storage},
    {"innmenu", "tutorial.innmenu", AssetIds::Image::tutorial_innmenu},
    {"guest", "tutorial.guest", AssetIds::Image::tutorial_guest},
    {"supply", "tutorial.supplies", AssetIds::Image::tutorial_supply},
    {"workersAI", "tutorial.workersAI", AssetIds::Image::tutorial_workersAI},
    {"workersTraits", "tutorial.workersTraits", AssetIds::Image::tutorial_workersTraits},
    {"workersAction", "tutorial.workersAction", AssetIds::Image::tutorial_workersAction},
    {"specialGuest", "tutorial.specialGuest", AssetIds::Image::tutorial_specialGuest},
    {"favors", "tutorial.favors", AssetIds::Image::tutorial_favors},
    {"decorate", "tutorial.decorate", AssetIds::Image::tutorial_decorate},
    {"gold", "tutorial.gold", AssetIds::Image::tutorial_gold},
    {"managment", "tutorial.managment", AssetIds::Image::tutorial_managment},
    {"caretakers", "tutorial.caretakers", AssetIds::Image::tutorial_caretakers},
    {"kitchenstuf", "tutorial.kitchenstuf", AssetIds::Image::tutorial_kitchenstuf},
    {"scoundrels", "tutorial.scoundrels", AssetIds::Image::tutorial_scoundrels},
    {"watchman", "tutorial.watchman", AssetIds::Image::tutorial_watchman},
    {"disstressed", "tutorial.disstressed", AssetIds::Image::tutorial_disstressed},
    {"nobles", "tutorial.nobles", AssetIds::Image::tutorial_nobles},
    {"outlaws", "tutorial.outlaws", AssetIds::Image::tutorial_outlaws},
    {"townsfolk", "tutorial.townsfolk", AssetIds::Image::tutorial_townsfolk},
    {"travelers", "tutorial.travelers", AssetIds::Image::tutorial_travelers},
};

// Text wrapped at spaces, words kept whole.
constexpr Int WrapAtSpaces = 1;

// An invalid picture leaves the item's image unset, and drawCurrent then skips the image. The
// title and the body are added that way.
void AddItem(Memc<TutorialPageItem> &items, const Rect &rect, String text, const UID &picture, const UID &style) {
  TutorialPageItem &item = items.New();
  item.rect = rect;
  item.text = std::move(text);
  if (picture.valid()) item.image = picture;
  item.textStyle = style;
}
}  // namespace

void TutorialTopic::set(const UID &picture, String title_, String body) {
  title = std::move(title_);
  // Without this a second fill would append three more items to the page.
  items.clear();
  AddItem(items, Rect(0.1f, -0.45f, 0.8f, -0.05f), String(), picture, AssetIds::TextStyle::tutorial_styleA);
  // The title is copied here, not moved, because the topic keeps its own.
  AddItem(items, Rect(0.0f, -0.8f, 0.9f, 0.0f), title, UID(), AssetIds::TextStyle::tutorial_styleB);
  AddItem(items, Rect(0.0f, -1.27f, 0.95f, -0.47f), std::move(body), UID(), AssetIds::TextStyle::tutorial_styleA);
}

void TutorialTopics::fill() {
  for (const TopicRow &row : TopicTable) {
    const String key(row.key);
    // An existing topic is reused, so the pointer in current still leads to the refreshed topic
    // after a change of language.
    TutorialTopic &topic = *topics.getOrCreate(key);
    topic.key = key;
    const String textKey(row.textKey);
    String body = langTexts.get(textKey, false);
    // The title sits beside the body under a suffixed key, such as "tutorial.camera#Title" for
    // "tutorial.camera".
    String title = langTexts.get(textKey + u"#Title", false);
    topic.set(row.picture, std::move(title), std::move(body));
  }
}

void TutorialTopics::select(String key) { current = topics.find(key); }

void TutorialTopics::drawCurrent(const Vec2 &origin) const {
  if (!current) return;
  // Later draws cover earlier ones, so going from item 2 down to item 0 puts the picture on top.
  for (Int i = current->items.count() - 1; i >= 0; --i) {
    const TutorialPageItem &item = current->items[i];
    // Item rects are relative to the page. With the origin at (0.2, 0.9) the body's rect runs from
    // (0.2, -0.37) to (1.15, 0.43).
    const Rect rect(item.rect.min + origin, item.rect.max + origin);
    if (item.image.get()) item.image->draw(rect);
    if (item.text.is() && item.textStyle.get()) item.textStyle->drawWrapped(rect, item.text(), WrapAtSpaces);
  }
}
