#include <gtest/gtest.h>

#include "game/objects/game_object.h"
#include "game/base/tul_object.h"
#include "game/world/location.h"
#include "../objects/object_fixture.h"

namespace ObjectTest {
namespace {

TEST_F(ObjectWorld, AReferenceStaysInvalidWhenANewObjectTakesTheMemory) {
  GameObject &first = place(u"decor", Vec());
  ObjRef<GameObject> ref(&first);
  TulRef<TulObject> selectable(&first);
  ASSERT_EQ(ref.get(), &first);
  ASSERT_TRUE(selectable.valid());
  GameObject *at = &first;
  GameObjects.removeElement(&first);
  GameObject &second = place(u"decor", Vec());
  ASSERT_EQ(&second, at);  // the freed slot is reused
  EXPECT_FALSE(ref.valid());
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_FALSE(selectable.valid());
  EXPECT_EQ(ref.pointer(), &second);
  ref.set(&second);
  EXPECT_EQ(ref.get(), &second);
}

TEST(TulObject, EmptyReferencesAndDefaultMenus) {
  TulRef<Location> none;
  EXPECT_FALSE(none.valid());
  none.set(nullptr);
  EXPECT_FALSE(none.valid());
  EXPECT_EQ(none.get(), nullptr);

  // A zero id does not make a reference valid on its own either: the pointer must be set.
  none.setId(UID());
  EXPECT_FALSE(none.valid());

  // The base's menu is empty and its choice does nothing (a place has a menu of its own).
  struct Plain : TulObject {
    Vec pos() const override { return Vec(1, 0, 2); }
    Int roomId() const override { return -1; }
  } place;
  place.setId(UID(1, 2, 3, 4));
  place.name_ = u"Yorevale";
  EXPECT_EQ(place.menu().count(), 0);
  CentextMenuElem choice;
  choice.set(7, CacheRef<Image>(), String(u"basic.remove"), Varible(Int(3)));
  place.onMenuChoice(choice);
  EXPECT_TRUE(place.name() == u"Yorevale");
  EXPECT_TRUE(place.id() == UID(1, 2, 3, 4));
  EXPECT_EQ(place.flash, 0);
  EXPECT_TRUE(place.targetPos() == place.pos());
  EXPECT_FALSE(place.isReady());
  EXPECT_TRUE(place.screenPos() == Vec2());
}
}  // namespace
}  // namespace ObjectTest
