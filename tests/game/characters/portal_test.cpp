// Guest entrances: their countdowns, who comes through them and how they look, and their record.
#include <vector>

#include "support/file_bytes.h"
#include "game/ai/record_io.h"
#include "game/characters/portal.h"
#include "game/frame/starters.h"
#include "game/objects/load_obj.h"
#include "game/script/script_records.h"
#include "game/script/script_runner.h"
#include "tests/game/characters/guest_bodies.h"
#include "tests/game/characters/guest_fixture.h"

namespace GuestTest {
namespace {
using AIRecord::Put;

// The groups' bodies 1 and 2 (the fixture puts a mesh on them) and 8 (without a mesh); outfit 3
// wears the mug's mesh and head 5 the cutlery's; any other object is missing.
Bool LookObject(Object &object, const String &name, void *) {
  // Stands in for the object archives. The object is emptied first, so nothing from an earlier
  // load remains, and the name is compared with the text form of each id. Returning true with no
  // mesh set is the body that exists but cannot be drawn; false is an object that is missing.
  object.del();
  for (UInt body : {1u, 2u, 8u})
    if (name == UID(body, 0, 0, 0).toText()) return true;
  if (name == UID(3, 0, 0, 0).toText()) object.mesh.set(AssetIds::Mesh::guest_mug, nullptr);
  else if (name == UID(5, 0, 0, 0).toText()) object.mesh.set(AssetIds::Mesh::guest_cutlery, nullptr);
  else return false;
  return true;
}

// Adds entrances and dressed groups to the guest fixture. The list of entrances and the tavern's
// list of open ones are shared, so both are emptied before and after each test. Bodies 1 and 2 get
// their meshes here, while other objects are answered by LookObject.
class Entrances : public GuestFixture {
 protected:
  void SetUp() override {
    GuestFixture::SetUp();
    Objects.setLoadUser(LookObject, nullptr);
    for (UInt body : {1u, 2u}) bodies_.model(UID(body, 0, 0, 0));
    Portals.clear();
    tavernState.openPortals.clear();
    tavernState.fame = 0.1f;
  }
  void TearDown() override {
    Portals.clear();
    tavernState.openPortals.clear();
    GuestFixture::TearDown();
  }
  // The open list is rebuilt at once, so that the new entrance can be drawn for a guest. Tests
  // hold the returned reference while adding further entrances, so the list must keep its elements
  // in place.
  static Portal &Entrance(Bool open) {
    Portal &p = Portals.New();
    p.set(Vec(3, 0, 4), open, u"Left");
    tavernState.rebuildOpenPortalList();
    return p;
  }
  Ko::Test::GuestBodies bodies_;
  // An open group with a body per gender, one outfit per gender and heads.
  static SocialGroup &Dressed(const char *key) {
    // Outfit 4 and head 6 are ids that LookObject does not know, unlike the men's 3 and 5. A
    // woman's look names them, but no mesh is found for them. The part bits 16 and 32 tell the two
    // outfits apart in the draw mask.
    SocialGroup &g = Group(key);
    g.favor = 10;
    g.maleBody = UID(1, 0, 0, 0);
    g.femaleBody = UID(2, 0, 0, 0);
    g.maleOutfits.New().set(UID(3, 0, 0, 0), 16, 1, false, 10);
    g.femaleOutfits.New().set(UID(4, 0, 0, 0), 32, 1, false, 10);
    g.maleHeads.add(UID(5, 0, 0, 0));
    g.femaleHeads.add(UID(6, 0, 0, 0));
    return g;
  }
};

TEST_F(Entrances, AMapsEntrancePlaceholderBecomesAnOpenEntranceAsItLoads) {
  fillPortalSaveRow();
  Object o;
  o.matrix = Matrix(Vec(2, 0, 9));
  ObjParam type;
  type.setInt(1);
  type.name = u"type";
  o.addParam(type);
  LoadObj placeholder;
  // Creating the placeholder is enough: the entrance takes its position from the object's matrix
  // and starts open.
  placeholder.create(o);
  ASSERT_EQ(Portals.count(), 1);
  EXPECT_EQ(Portals[0].position, Vec(2, 0, 9));
  EXPECT_EQ(Portals[0].open, 1);
}

TEST_F(Entrances, TheSceneOpensTwoNamedEntrancesOnceAndTheEditorAddsTwoEachTime) {
  fillPortalSaveRow();
  addSceneEntrances();
  ASSERT_EQ(Portals.count(), 2);
  EXPECT_EQ(Text(Portals[0].name()), "Left");
  EXPECT_EQ(Portals[0].position, Vec(-24.613f, 0, -3.686f));
  EXPECT_EQ(Text(Portals[1].name()), "Right");
  EXPECT_EQ(Portals[1].position, Vec(27.029f, 0, -3.867f));
  EXPECT_EQ(tavernState.openPortals.count(), 2);
  addSceneEntrances();  // the list has entrances: nothing more
  EXPECT_EQ(Portals.count(), 2);

  addEditorEntrances();
  addEditorEntrances();
  // Two from the scene and two from each editor call. The editor's have no name, and do not check
  // whether entrances are already there, so they lie on the same two places.
  ASSERT_EQ(Portals.count(), 6);
  EXPECT_FALSE(Portals[5].name().is());
  EXPECT_EQ(Portals[4].position, Portals[0].position);
  EXPECT_EQ(Portals[5].position, Portals[1].position);
  EXPECT_EQ(tavernState.openPortals.count(), 6);
}

TEST_F(Entrances, TheDayFactorFollowsTheSixHourPeriod) {
  const Flt factors[] = {0.1f, 0.2f, 0.4f, 0.8f};
  for (Int period = 0; period < 4; ++period) {
    Portal &p = Entrance(true);
    // Starting from 100 keeps the countdowns far from running out, so the drop seen is the factor
    // alone and no new countdown is drawn.
    p.guestCountdown = p.noticeBoardCountdown = p.patronCountdown = 100;
    // The middle of each period: hours 3, 9, 15 and 21. With a frame time of 1 a countdown falls
    // by exactly the factor.
    gameClock.hourOfDay = Flt(period * 6 + 3);
    gameClock.frameTime = 1;
    p.update();
    EXPECT_FLOAT_EQ(p.guestCountdown, 100 - factors[period]);
    EXPECT_FLOAT_EQ(p.noticeBoardCountdown, 100 - factors[period]);
  }
}

// Two different holds: a closed tavern stops the guest countdown but not the notice board's, which
// falls by 0.8 at hour 20, while a closed entrance stops its notice board countdown too.
TEST_F(Entrances, AClosedTavernOrEntranceHoldsItsCountdowns) {
  gameClock.hourOfDay = 20;
  gameClock.frameTime = 1;
  Portal &shut = Entrance(false);
  Portal &p = Entrance(true);
  tavernState.tavernOpen = 0;
  p.update();
  shut.update();
  EXPECT_FLOAT_EQ(p.guestCountdown, 2.4f);
  EXPECT_FLOAT_EQ(p.noticeBoardCountdown, 5 - 0.8f);
  EXPECT_FLOAT_EQ(shut.noticeBoardCountdown, 5);
  // The entrance is drawn at random, so it is asked 30 times to show that the closed one is left
  // out.
  for (Int i = 0; i < 30; ++i) EXPECT_EQ(randomSpawnPortal(), &p);
  Portals.clear();
  tavernState.rebuildOpenPortalList();
  EXPECT_EQ(randomSpawnPortal(), nullptr);
}

TEST_F(Entrances, AFailedSpawnWithNoGuestsTriesAgainSoon) {
  tavernState.fame = 4;
  // No time passes, so the value read after the update is the newly drawn one, between 0 and 0.5,
  // not one already counted down.
  gameClock.frameTime = 0;
  Portal &p = Entrance(true);
  for (Int i = 0; i < 50; ++i) {
    p.guestCountdown = -1;
    p.update();  // no group can come
    EXPECT_GE(p.guestCountdown, 0);
    EXPECT_LE(p.guestCountdown, 0.5f);
  }
  EXPECT_EQ(Guests.count(), 0);
}

TEST_F(Entrances, ChanceGuestsAreMembersOnceTheRegionIsFull) {
  Dressed("folk");
  // 79 residents of another group and anna make 80, the number at which chance guests are taken
  // from the existing residents instead of being made.
  for (Int i = 0; i < 79; ++i) Person(("p" + std::to_string(i)).c_str(), "other");
  Resident &anna = Person("anna", "folk");
  anna.returnUntil = 1000;
  scenario.socialGroups.find(String(u"folk"))->members.add(String(u"anna"));
  for (Int i = 0; i < 20; ++i) {
    // Spawning marks her as visiting, and a visiting resident cannot be picked, so she is released
    // before each round.
    anna.visiting = 0;
    Guest *g = spawnGuest(nullptr, 1, String(), String());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->resident, &anna);
    EXPECT_EQ(anna.visiting, 1);
  }
  EXPECT_EQ(scenario.residents.count(), 80);
  // Visiting, she cannot come again: a new member is made.
  Guest *fresh = spawnGuest(nullptr, 1, String(u"folk"), String());
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh->resident, &anna);
  // The full region does not forbid a new resident: with the one member of the group inside, the
  // count goes to 81.
  EXPECT_EQ(scenario.residents.count(), 81);
}

TEST_F(Entrances, AChanceGuestComesFromTheOnlyOpenGroupAmongLockedOnes) {
  for (const char *key : {"a", "b", "c"}) Group(key).locked = 1;
  SocialGroup &open = Dressed("d");
  // The group is drawn at random, so several spawns are needed to show that the three locked ones
  // are passed over.
  for (Int i = 0; i < 10; ++i) {
    Guest *g = spawnGuest(nullptr, 1, String(), String());
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->validResident(), nullptr);
    EXPECT_EQ(Text(g->validResident()->socialGroup), Text(open.key));
  }
}

TEST_F(Entrances, ResidentsOrGroupsThatCannotComeGiveNobody) {
  Dressed("folk");
  Resident &anna = Person("anna", "folk");
  // A resident asked for by key is refused while already visiting, just like a key that belongs to
  // nobody.
  anna.visiting = 1;
  EXPECT_EQ(spawnGuest(nullptr, 1, String(), String(u"anna")), nullptr);
  EXPECT_EQ(spawnGuest(nullptr, 1, String(), String(u"nobody")), nullptr);
  EXPECT_EQ(spawnGuest(nullptr, 1, String(u"pirates"), String()), nullptr);
  EXPECT_EQ(spawnGuest(nullptr, 3, String(), String()), nullptr);  // no patron
  scenario.socialGroups.find(String(u"folk"))->locked = 1;
  EXPECT_EQ(spawnGuest(nullptr, 1, String(), String()), nullptr);
  // A body without a mesh, or missing from the archives, brings nobody.
  for (UInt body : {8u, 7u}) {
    SocialGroup &bare = Dressed("bare");
    // The same body for both genders, so the outcome does not depend on the gender drawn for the
    // new guest.
    bare.maleBody = bare.femaleBody = UID(body, 0, 0, 0);
    EXPECT_EQ(spawnGuest(nullptr, 1, String(u"bare"), String()), nullptr);
  }
  // A spawn that fails must not leave a half-made guest in the list.
  EXPECT_EQ(Guests.count(), 0);
}

TEST_F(Entrances, TheLookFollowsTheGenderOutfitAndHead) {
  SocialGroup &folk = Dressed("folk");
  Resident &eva = Person("eva", "folk");
  eva.isMale = 0;
  eva.appearance = 5;
  eva.appearanceVariant = 3;
  GuestLook look = chooseGuestLook(eva, &folk);
  EXPECT_EQ(look.model, folk.femaleBody);
  EXPECT_EQ(look.outfitMesh, UID(4, 0, 0, 0));
  // The 32 comes from the outfit; the 8 does not, as it remains below when the group has no
  // outfits left.
  EXPECT_EQ(look.parts, 32 | 8);
  EXPECT_EQ(look.head, UID(6, 0, 0, 0));
  EXPECT_EQ(look.headVariant, 3);
  EXPECT_EQ(look.drawVariation, 5);

  folk.femaleOutfits[0].enabled = 1;  // the outfit has its own head
  EXPECT_FALSE(chooseGuestLook(eva, &folk).head.valid());
  // Without an outfit there is no head either, although the group still has one in its list.
  folk.femaleOutfits.clear();
  look = chooseGuestLook(eva, &folk);
  EXPECT_EQ(look.model, folk.femaleBody);
  EXPECT_FALSE(look.outfitMesh.valid());
  EXPECT_FALSE(look.head.valid());
  EXPECT_EQ(look.parts, 8);

  // A resident's own model goes before the group's body, and the group's outfit is then left out.
  eva.customModel = UID(9, 0, 0, 0);
  look = chooseGuestLook(eva, &folk);
  EXPECT_TRUE(look.custom);
  EXPECT_EQ(look.model, eva.customModel);
  EXPECT_FALSE(look.outfitMesh.valid());
}

TEST_F(Entrances, AGuestWearsTheOutfitAndHeadOfItsLook) {
  Guest &g = Visitor();
  GuestLook look;
  look.drawVariation = 4;
  look.parts = 16 | 4;
  // The look holds object ids; dressing loads the object and takes its mesh, so the checks below
  // compare with the mug and the cutlery rather than with 3 and 5.
  look.outfitMesh = UID(3, 0, 0, 0);
  look.outfitVariant = 2;
  look.head = UID(5, 0, 0, 0);
  look.headVariant = 6;
  dressGuest(g, look);
  EXPECT_EQ(g.meshVariation, 4);
  EXPECT_EQ(g.bodyDrawMask, 16 | 4);
  ASSERT_TRUE(g.clothesMesh.is());
  EXPECT_EQ(g.clothesMesh.id(), AssetIds::Mesh::guest_mug);
  EXPECT_EQ(g.clothesVariation, 2);
  ASSERT_TRUE(g.thirdMesh.is());
  EXPECT_EQ(g.thirdMesh.id(), AssetIds::Mesh::guest_cutlery);
  EXPECT_EQ(g.thirdVariation, 6);

  // The bare body: no outfit or head left over from before; a missing object is worn as nothing.
  GuestLook bare;
  bare.parts = 8;
  dressGuest(g, bare);
  EXPECT_FALSE(g.clothesMesh.is());
  EXPECT_FALSE(g.thirdMesh.is());
  EXPECT_EQ(g.bodyDrawMask, 8);
  bare.outfitMesh = UID(4, 0, 0, 0);
  bare.outfitVariant = 1;
  dressGuest(g, bare);
  EXPECT_FALSE(g.clothesMesh.is());

  // A custom model keeps the look it came with.
  dressGuest(g, look);
  // Its parts and outfit are unset, so if they were applied they would wipe the clothes and mask
  // put on just before.
  GuestLook custom;
  custom.custom = true;
  dressGuest(g, custom);
  EXPECT_TRUE(g.clothesMesh.is());
  EXPECT_EQ(g.bodyDrawMask, 16 | 4);
}

TEST_F(Entrances, AGivenResidentComesDressedForHerGenderAndIsWelcomed) {
  Dressed("folk");
  Resident &eva = Person("eva", "folk");
  eva.isMale = 0;
  eva.welcome = u"hello";
  Script &hello = *scenario.scripts.getOrCreate(String(u"hello"));
  hello.key = u"hello";
  // Counts its own runs: the global does not exist at first, so "or 0" gives the starting value,
  // and 1 afterwards means exactly one run.
  hello.source = "welcomed = (welcomed or 0) + 1";
  Portal &p = Entrance(true);
  Guest *g = spawnGuestFromResident(&p, u"eva");
  ASSERT_NE(g, nullptr);
  // Made in the body's mesh, wearing the parts of the women's outfit (32), not the men's (16).
  EXPECT_EQ(g->mesh.get(), &bodies_.mesh());
  EXPECT_EQ(g->bodyDrawMask, 32 | 2);
  // Her welcome ran once, with her as the script character.
  EXPECT_EQ(scriptRunner.getGlobalInt("welcomed"), 1);
  EXPECT_EQ(scriptList.currentCharacter.get(), static_cast<Character *>(g));
  EXPECT_EQ(g->entrance.get(), static_cast<TulObject *>(&p));
  EXPECT_EQ(eva.visiting, 1);
  EXPECT_EQ(spawnGuestFromResident(&p, u"nobody"), nullptr);

  eva.special = u"lady";
  // Removing the guest and clearing the mark are both done by hand here. The mark is what would
  // refuse her: with it cleared the first special spawn works, sets it again, and so the second
  // gives nobody.
  eva.visiting = 0;
  Guests.removeElement(g);  // she left
  EXPECT_NE(spawnSpecialGuest(&p, u"lady"), nullptr);
  EXPECT_EQ(spawnSpecialGuest(&p, u"lady"), nullptr);  // she is inside now
}

TEST(PortalRecord, RoundTripsByteForByte) {
  Portal p;
  // The id is set by hand to values of its own, so that finding it again shows it was stored and
  // not made anew.
  p.setId(UID(7, 8, 9, 10));
  p.set(Vec(1, 2, 3), true, u"Right");
  p.guestCountdown = 0.75f;
  File f;
  f.writeMem();
  ASSERT_TRUE(p.save(f));
  const std::vector<Byte> bytes = Ko::Test::RewoundBytes(f);
  File in(bytes.data(), Int(bytes.size()));
  Portal back;
  ASSERT_TRUE(back.load(in));
  EXPECT_EQ(back.id(), p.id());
  EXPECT_EQ(back.open, 1);
  EXPECT_FLOAT_EQ(back.position.z, 3);
  File again;
  again.writeMem();
  ASSERT_TRUE(back.save(again));
  EXPECT_EQ(Ko::Test::RewoundBytes(again), bytes);

  File other;
  other.writeMem();
  // Version 1 reads just the tag, in any case of letters, and the entrance keeps its starting
  // countdown of 2.4.
  Put(other, Int(1));
  other.putStr(u"portal");
  other.pos(0);
  Portal o;
  EXPECT_TRUE(o.load(other));
  EXPECT_FLOAT_EQ(o.guestCountdown, 2.4f);

  File wrong;
  wrong.writeMem();
  Put(wrong, Int(1));
  // One letter more than the tag is enough to fail the load, so the comparison covers the whole
  // word.
  wrong.putStr(u"Portals");
  wrong.pos(0);
  EXPECT_FALSE(Portal().load(wrong));
}
}  // namespace
}  // namespace GuestTest
