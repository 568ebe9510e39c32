/*
 * Checks how the tutorial topics are filled from the language texts, selected by key and drawn as
 * pages. Filling comes first, since selecting looks among the filled topics and drawing shows the
 * selected one. Topics covers the data alone, while TopicDraw adds a null device whose recorded
 * draws can be inspected.
 */
#include "game/content/tutorial_topics.h"

#include <gtest/gtest.h>

#include <string>

#include "content/asset_ids.h"
#include "game/base/lang_texts.h"
#include "engine/io/pak_set.h"
#include "support/placeholder_assets.h"
#include "tests/engine/graphics/draw_fixtures.h"
#include "support/utf8_text.h"

namespace {
using namespace Ko;

using Ko::Test::Text;

class Topics : public ::testing::Test {
 protected:
  void SetUp() override {
    langTexts.set(u"tutorial.supplies", u"Order goods at the counter.", false);
    langTexts.set(u"tutorial.supplies#Title", u"Supplies", false);
    langTexts.set(u"tutorial.gold#Title", u"Gold", false);
  }
  void TearDown() override {
    langTexts.map.clear();
    topics.topics.clear();
    // The selection points at one of the topics, so it is nulled once they are cleared.
    topics.current = nullptr;
  }
  Ko::Test::PlaceholderAssets assets;
  TutorialTopics topics;
};

TEST_F(Topics, FillingAgainKeepsTheTopicsAndTheSelection) {
  topics.fill();
  // The second fill must reuse the topics it finds, leaving 25 and not 50.
  topics.fill();
  ASSERT_EQ(topics.topics.count(), 25);
  topics.select(u"GOLD");
  TutorialTopic *gold = topics.current;
  ASSERT_NE(gold, nullptr);
  EXPECT_EQ(Text(gold->key), "gold");
  EXPECT_EQ(Text(gold->title), "Gold");

  langTexts.set(u"tutorial.gold#Title", u"Coins", false);
  topics.fill();
  EXPECT_EQ(topics.topics.count(), 25);
  // Filling again refreshes the texts inside the same objects, so the selected pointer stays
  // valid.
  EXPECT_EQ(topics.current, gold);
  ASSERT_EQ(gold->items.count(), 3);
  EXPECT_EQ(Text(gold->title), "Coins");
  EXPECT_EQ(Text(gold->items[1].text), "Coins");

  // An unknown key clears the selection instead of keeping the last one.
  topics.select(u"nothing");
  EXPECT_EQ(topics.current, nullptr);
}

TEST_F(Topics, APageIsThePictureTheTitleAndTheBody) {
  topics.fill();
  const TutorialTopic &supply = *topics.topics.find(u"supply");
  ASSERT_EQ(supply.items.count(), 3);
  const TutorialPageItem &picture = supply.items[0], &title = supply.items[1], &body = supply.items[2];
  EXPECT_EQ(picture.rect, Rect(0.1f, -0.45f, 0.8f, -0.05f));
  EXPECT_EQ(title.rect, Rect(0.0f, -0.8f, 0.9f, 0.0f));
  EXPECT_EQ(body.rect, Rect(0.0f, -1.27f, 0.95f, -0.47f));
  EXPECT_EQ(picture.image.get(), CacheRef<Image>(AssetIds::Image::tutorial_supply).get());
  EXPECT_FALSE(picture.text.is());
  EXPECT_FALSE(title.image.is() || body.image.is());
  EXPECT_EQ(Text(title.text), "Supplies");
  EXPECT_EQ(Text(body.text), "Order goods at the counter.");
  const TextStyle *a = CacheRef<TextStyle>(AssetIds::TextStyle::tutorial_styleA).get();
  EXPECT_EQ(picture.textStyle.get(), a);
  EXPECT_EQ(body.textStyle.get(), a);
  EXPECT_EQ(title.textStyle.get(), CacheRef<TextStyle>(AssetIds::TextStyle::tutorial_styleB).get());
  // A topic without texts is still listed, empty.
  const TutorialTopic &camera = *topics.topics.find(u"camera");
  EXPECT_FALSE(camera.title.is() || camera.items[2].text.is());
}
// Pictures as small textures on the null device.
class TopicDraw : public Ko::Test::NullDrawing {
 protected:
  void SetUp() override {
    Paks.addExeResources();
    NullDrawing::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it is checked here
    // before going on.
    if (HasFatalFailure()) return;
    Images.setLoadUser(
        [](Image &image, const String &, void *) {
          // 4 by 4 pixels of 4 bytes make 64 bytes, at 16 bytes a row.
          const Byte px[64] = {};
          return image.create(4, 4, 1, R8G8B8A8, IMAGE_2D, 1) && image.setMipData(px, 16, 0);
        },
        nullptr);
  }
  void TearDown() override {
    topics.topics.clear();
    topics.current = nullptr;
    // Textures are freed while the device that made them still exists.
    Images.freeAll();
    NullDrawing::TearDown();
    Paks.del();
  }
  Ko::Test::PlaceholderAssets assets;
  TutorialTopics topics;
};

TEST_F(TopicDraw, ThePictureComesLastOverItsRectMovedByTheOrigin) {
  topics.fill();
  null->resetCalls();
  // Nothing is selected yet, so no draw may be recorded.
  topics.drawCurrent(Vec2(-0.5f, 0.25f));
  Batcher.end();
  EXPECT_TRUE(null->draws().empty());

  topics.select(u"camera");
  topics.drawCurrent(Vec2(-0.5f, 0.25f));
  Batcher.end();
  ASSERT_FALSE(null->draws().empty());
  // The batcher still holds the last image set, which shows that the picture is drawn after the
  // texts.
  EXPECT_EQ(Batcher.imageValue, topics.current->items[0].image.get());
  const std::vector<Vtx2DTex> quad = drawn<Vtx2DTex>(4);
  // The picture's rect plus the origin: left 0.1 - 0.5 = -0.4, top -0.05 + 0.25 = 0.2, right 0.8 -
  // 0.5 = 0.3, bottom -0.45 + 0.25 = -0.2. Vertex 0 is the top left corner and vertex 3 the bottom
  // right.
  EXPECT_NEAR(quad[0].pos.x, -0.4f, 1e-5f);
  EXPECT_NEAR(quad[0].pos.y, 0.2f, 1e-5f);
  EXPECT_NEAR(quad[3].pos.x, 0.3f, 1e-5f);
  EXPECT_NEAR(quad[3].pos.y, -0.2f, 1e-5f);
}
}  // namespace
