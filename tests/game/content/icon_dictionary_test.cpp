/*
 * Tests the map from text keys to images that is built from a scenario's content. buildIcons reads
 * the resources, recipes and furniture that the scenario holds at that moment and adds a fixed set
 * of keys, so furniture must be built first and the icons built again for its entries to appear.
 * The tests check the totals, the image and tags of chosen entries, lookups that add or do not
 * add, and content with no icon or with equal keys.
 */
#include "catalogue_fixture.h"

namespace {
using namespace CatalogueTest;
using namespace Ko;

class Icons : public Catalogues {
 protected:
  // The builders are installed before the scenario is reset and filled, since filling it relies on
  // them. The fixture sets the hooks back to null after each test.
  void defaults() {
    installCatalogueBuilders();
    s.reset();
    s.setDefaults();
  }
  const ImageGet &at(const char16_t *key) {
    const ImageGet *e = s.icons.find(key);
    EXPECT_NE(e, nullptr) << Text(key);
    static const ImageGet none;
    return e ? *e : none;
  }
};

TEST_F(Icons, TheDefaultsHoldTheResourcesRecipesAndFixedKeys) {
  defaults();
  // 74 resources, 135 recipes and 147 fixed keys. Furniture is not among the defaults, so its 312
  // entries come only with the second build.
  EXPECT_EQ(s.icons.count(), 74 + 135 + 147);
  buildFurnitureCatalogue(s);
  buildIcons(s);
  EXPECT_EQ(s.icons.count(), 74 + 135 + 147 + 312);
  for (Int i = 0; i < s.icons.count(); ++i) {
    const ImageGet &e = s.icons[i];
    SCOPED_TRACE(Text(s.icons.key(i)));
    EXPECT_EQ(Text(e.name), Text(s.icons.key(i)));
    EXPECT_FALSE(e.extraText.is() || e.imagePath.is());
    EXPECT_TRUE(e.extraFlag);
    // The key null is the one entry without an image id.
    EXPECT_EQ(e.imageId.valid(), !Equal(e.name, u"null"));
  }
}

TEST_F(Icons, EntriesNameTheImagesOfTheirContent) {
  defaults();
  buildFurnitureCatalogue(s);
  buildIcons(s);
  const struct {
    const char16_t *key;
    UID image;
    const char *tags;
  } cases[] = {
      {u"resource.water", s.resources.find(u"water")->icon.id(), "icon, resources"},
      {u"recipe.spirit", s.recipes.find(u"spirit")->icon.id(), "icon, recipes"},
      {u"recipe.Syllabub", s.recipes.find(u"Syllabub")->icon.id(), "icon, recipes"},
      {u"object.flower pot", s.findFurniture(u"flower pot")->icon.id(), "icon, object"},
      {u"icon.star0", AssetIds::Image::icon_star0, "icon, stars"},
      {u"skill.workers", AssetIds::Image::skill_workers, "icon, skill"},
      {u"icon.flat", AssetIds::Image::icon_flat, "icon"},
      {u"map.courier", AssetIds::Image::map_courier, "map"},
      {u"null", UID(), ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(Text(c.key));
    const ImageGet &e = at(c.key);
    // Guards the table itself: if a piece of content had no icon, two invalid ids would compare
    // equal and the next check would pass for nothing.
    EXPECT_TRUE(c.image.valid() || Equal(c.key, u"null"));
    EXPECT_EQ(e.imageId, c.image);
    EXPECT_EQ(Text(e.tags), c.tags);
  }
  // Entries may share an image, so an image id does not identify a key.
  EXPECT_EQ(Text(at(u"recipe.spirit").imageId.toText()), Text(at(u"recipe.kvass").imageId.toText()));
}

TEST_F(Icons, LookupsIgnoreLetterCaseAndNullStaysWithoutAnImage) {
  defaults();
  const ImageGet *star = s.icons.find(u"ICON.STAR0");
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(Text(star->name), "icon.star0");
  const Int count = s.icons.count();
  // The key already exists, so this returns its entry and the count stays. A plain find of an
  // unknown key, further down, adds nothing either.
  ImageGet *null = s.icons.mapGetOrAdd(u"null");
  EXPECT_EQ(s.icons.count(), count);
  EXPECT_FALSE(null->image().is());
  EXPECT_TRUE(at(u"icon.flat").image().is());
  EXPECT_EQ(s.icons.find(u"portrait.evelope"), nullptr);
  // A lookup that adds makes an entry without an image, which the next build drops.
  ImageGet *added = s.icons.mapGetOrAdd(u"skill.juggling");
  EXPECT_EQ(s.icons.count(), count + 1);
  EXPECT_FALSE(added->image().is());
  buildIcons(s);
  EXPECT_EQ(s.icons.count(), count);
}

TEST_F(Icons, ContentWithoutAnIconAndFurnitureOfEqualKeys) {
  BaseResources &bare = *s.resources.getOrCreate(u"dust");
  bare.key = u"dust";
  for (const char16_t *key : {u"Bench", u"bench"}) {
    ObjectBase &o = s.furniture.New();
    o.key = key;
    // This comparison respects letter case, so the two keys get different images and the test can
    // tell which one was used.
    o.icon.set(Equal(o.key, u"Bench", true) ? AssetIds::Image::object_bench : AssetIds::Image::object_nBench1);
  }
  buildIcons(s);
  // One resource, one entry for both benches, whose keys differ only in case, and the 147 fixed
  // keys.
  EXPECT_EQ(s.icons.count(), 1 + 1 + 147);
  // A resource without an icon still gets its entry and tags, only with no image id.
  EXPECT_FALSE(at(u"resource.dust").imageId.valid());
  EXPECT_EQ(Text(at(u"resource.dust").tags), "icon, resources");
  // The entry nearer the front decides, letter case included.
  const ImageGet &bench = at(u"object.bench");
  EXPECT_EQ(Text(bench.name), "object.Bench");
  EXPECT_EQ(bench.imageId, AssetIds::Image::object_bench);
}
}  // namespace
