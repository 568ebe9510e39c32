#pragma once
// The guide page's help topics: 25 topics by key, each a title and a page of three items (a
// picture, the title and the body) from the language texts, and the topic the player selected.
#include "engine/core/cache.h"
#include "engine/core/map.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/graphics/image.h"
#include "engine/gui/text_style.h"
#include "engine/math/rect.h"

// One drawable item of a page; its rect lies below the page's origin (y of 0 or less).
struct TutorialPageItem {
  Ko::Rect rect;
  Ko::String text;
  Ko::CacheRef<Ko::Image> image;
  Ko::CacheRef<Ko::TextStyle> textStyle;
};

struct TutorialTopic {
  // The title, then the page rebuilt: the picture, the title and the body.
  void set(const Ko::UID &picture, Ko::String title, Ko::String body);

  Ko::String key;
  Ko::String title;
  Ko::Memc<TutorialPageItem> items;  // drawn from the last to the first
};

class TutorialTopics {
 public:
  // Builds the topics or refreshes them in place from the current language, so the selected one
  // stays selected; a missing text is empty.
  void fill();
  // The topic of the key, letter case ignored; null (nothing drawn) when there is none.
  void select(Ko::String key);
  // The selected topic's page with its origin at the screen point: the body, the title, then
  // the picture over them; text wrapped at spaces only.
  void drawCurrent(const Ko::Vec2 &origin) const;

  Ko::Map<Ko::String, TutorialTopic> topics;
  TutorialTopic *current = nullptr;
};

extern TutorialTopics tutorialTopics;
