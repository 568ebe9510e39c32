/*
 * Checks how seats, tables and their slots link to one another, and how slot records are written
 * and read. Linking runs from a chair through linkSeats, which sets the chair's table, the table's
 * list of chairs and the seat's kind and nearest table spot; the tests keep both ends in agreement
 * through moves and removals. The record tests save a slot to memory and load it into a fresh one,
 * then try older, shortened and refused data. A loaded seat holds only the id of its user until
 * relinkUser gives it the character.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/graphics/image.h"
#include "engine/graphics/renderer/particles.h"
#include "engine/io/file.h"
#include "game/objects/game_object.h"
#include "game/script/script_test_support.h"
#include "object_fixture.h"
#include "support/file_bytes.h"
#include "tests/game/characters/test_character.h"

namespace ObjectTest {
namespace {

TEST_F(ObjectWorld, ChairsLinkToTheTableInFrontUpToEight) {
  GameObject &table = place(u"tables", Vec(0, 0, 0.8f));
  GameObject &elsewhere = place(u"tables", Vec(10, 0, 0));
  GameObject *chairs[9];
  // All nine chairs stand on one spot, so the limit of eight is the only thing that can turn the
  // last one away.
  for (Int i = 0; i < 9; ++i) chairs[i] = &chair(Vec());
  for (Int i = 0; i < 8; ++i) EXPECT_EQ(chairs[i]->linkSeats(), &table) << i;
  EXPECT_EQ(chairs[8]->linkSeats(), nullptr);
  EXPECT_EQ(chairs[8]->table, nullptr);
  EXPECT_EQ(table.linkedChairs.count(), 8);
  // Linking again keeps a listed chair once.
  EXPECT_EQ(chairs[3]->linkSeats(), &table);
  EXPECT_EQ(table.linkedChairs.count(), 8);
  // Every chair that points at a table is listed by it.
  for (GameObject *c : chairs)
    if (c->table) {
      Int listed = 0;
      for (Int k = 0; k < c->table->linkedChairs.count(); ++k) listed += c->table->linkedChairs[k] == c;
      EXPECT_EQ(listed, 1);
    }

  // A chair moved away from the table leaves its list.
  chairs[0]->pos(Vec(10, 0, -0.8f));
  // The chair again has a table 0.8 in front of it, as at the start. Linking to the new table also
  // takes it off the old one's list, which drops from 8 to 7.
  EXPECT_EQ(chairs[0]->linkSeats(), &elsewhere);
  EXPECT_EQ(table.linkedChairs.count(), 7);
  chairs[0]->pos(Vec(20, 0, 0));
  // Finding no table still ends the former link, so a chair should be linked again after each
  // move, even to an empty place.
  EXPECT_EQ(chairs[0]->linkSeats(), nullptr);
  EXPECT_EQ(elsewhere.linkedChairs.count(), 0);
  // Not a seat: no link at all.
  GameObject &stool = place(u"decor", Vec(), true);
  EXPECT_EQ(stool.linkSeats(), nullptr);
}

TEST_F(ObjectWorld, DestroyingATableOrAChairLeavesNoLinkBehind) {
  GameObject &table = place(u"tables", Vec(0, 0, 0.8f));
  SlotTable &spot = table.tableSpots.New();
  spot.setOwner(&table);
  GameObject &first = chair(Vec());
  GameObject &second = chair(Vec(0.3f, 0, 0));
  ASSERT_EQ(first.linkSeats(), &table);
  ASSERT_EQ(second.linkSeats(), &table);
  // The seat points straight into the table's own spots. Removing the table must therefore clear
  // this pointer as well as the chair's table, or it would dangle.
  ASSERT_EQ(first.seats[0].tableSpot, &spot);
  GameObjects.removeElement(&second);
  ASSERT_EQ(table.linkedChairs.count(), 1);
  EXPECT_EQ(table.linkedChairs[0], &first);
  GameObjects.removeElement(&table);
  EXPECT_EQ(first.table, nullptr);
  EXPECT_EQ(first.seats[0].tableSpot, nullptr);
}

TEST_F(ObjectWorld, SeatKindAndNearestTableSpot) {
  struct Case {
    const char16_t *groups;
    // A table in both groups counts as a game table. Desks can be linked to, but give the seat no
    // kind.
    Int kind;
  } cases[] = {{u"tables", SEAT_AT_TABLE}, {u"gameTables", SEAT_AT_GAME_TABLE}, {u"tables,gameTables", SEAT_AT_GAME_TABLE},
               {u"desks", SEAT_NONE}};
  // Each case moves 5 units along x, so a seat cannot pick up the table of an earlier case.
  Flt x = 0;
  for (const Case &c : cases) {
    GameObject &table = place(c.groups, Vec(x, 0, 0.8f));
    GameObject &seat = chair(Vec(x, 0, 0));
    ASSERT_EQ(seat.linkSeats(), &table) << Ko::String8(String(c.groups))();
    EXPECT_EQ(seat.seats[0].seatKind, c.kind);
    EXPECT_EQ(seat.seats[0].tableSpot, nullptr);  // the table has no spots
    x += 5;
  }

  GameObject &table = place(u"tables", Vec(x, 0, 0.8f));
  // Two spots equally far from the seat, one far away.
  for (Vec at : {Vec(0.3f, 0, -0.5f), Vec(-0.3f, 0, -0.5f), Vec(0, 0, 0.5f)}) {
    SlotTable &spot = table.tableSpots.New();
    // Spot positions are relative to the table. With the table at z 0.8, the first two spots lie
    // at z 0.3 and the third at z 1.3, while the seat is at z 0.
    spot.position = at;
    spot.setOwner(&table);
  }
  GameObject &seat = chair(Vec(x, 0, 0));
  ASSERT_EQ(seat.linkSeats(), &table);
  // Both near spots are about 0.42 away, and on a tie the later one, index 1, is chosen.
  EXPECT_EQ(seat.seats[0].tableSpot, &table.tableSpots[1]);
  // This puts the first spot about 0.22 from the seat, nearer than the second. The seat changes
  // its choice when it is linked again.
  table.tableSpots[0].position = Vec(0.1f, 0, -0.6f);
  table.tableSpots[0].setOwner(&table);
  seat.linkSeats();
  EXPECT_EQ(seat.seats[0].tableSpot, &table.tableSpots[0]);
}

TEST_F(ObjectWorld, SeatPositionComesFromItsOwner) {
  SlotSeat loose;
  loose.position = Vec(1, 2, 3);
  loose.worldPos = Vec(7, 7, 7);
  // Without an owner there is nothing to place the seat by: pos() answers zero, and the stored
  // worldPos stays as it was.
  EXPECT_TRUE(loose.pos() == Vec());
  EXPECT_TRUE(loose.worldPos == Vec(7, 7, 7));
  EXPECT_EQ(loose.roomId(), -1);

  Matrix turned(Vec(4, 0, 4));
  turned.setRotateY(1.5707963f);
  GameObject &bench = place(&smallBody, turned, {{u"groups", u"Seats"}});
  bench.room = 12;
  SlotSeat &seat = bench.seats.New();
  seat.owner = &bench;
  seat.position = Vec(0, 0, 1);
  // pos() turns the local offset by the owner's rotation, adds the owner's place and also stores
  // the result in worldPos.
  Vec at = seat.pos();
  EXPECT_NEAR(Dist(at, Vec(0, 0, 1) * static_cast<const Matrix3 &>(turned) + Vec(4, 0, 4)), 0, 1e-4f);
  EXPECT_TRUE(seat.worldPos == at);
  EXPECT_EQ(seat.roomId(), 12);
}

// Returns the bytes that a slot writes, so that records can be compared, measured and damaged.
std::vector<Byte> Saved(const Slot &slot) {
  File f;
  f.writeMem();
  EXPECT_TRUE(slot.save(f));
  return Test::FileBytes(f);
}

TEST(Slots, SeatRecordsOfEveryVersion) {
  TestCharacter sitter;
  sitter.setId(UID(3, 4, 5, 6));
  SlotSeat seat;
  seat.position = Vec(1, 2, 3);
  seat.taken = 1;
  seat.user.set(&sitter);
  seat.setId(UID(7, 8, 9, 10));
  seat.placement = Matrix(Vec(4, 5, 6));
  seat.placement.setRotateY(0.5f);
  std::vector<Byte> bytes = Saved(seat);
  // 4 bytes of version, 12 of position, 1 for taken, 16 for the user's id, 16 for the seat's own
  // id and 48 for the placement make 97.
  ASSERT_EQ(bytes.size(), 97u);

  File in(bytes.data(), Int(bytes.size()));
  SlotSeat back;
  ASSERT_TRUE(back.load(in));
  EXPECT_TRUE(back.position == seat.position);
  EXPECT_EQ(back.taken, 1);
  EXPECT_TRUE(back.user.storedId() == sitter.id());
  EXPECT_EQ(back.user.get(), nullptr);  // until re-linked
  EXPECT_TRUE(back.id() == seat.id());
  EXPECT_EQ(std::memcmp(&back.placement, &seat.placement, 48), 0);
  EXPECT_EQ(Saved(back), bytes);

  back.relinkUser(&sitter);
  EXPECT_EQ(back.user.get(), &sitter);
  EXPECT_EQ(back.taken, 1);
  TestCharacter stranger;
  stranger.setId(UID(1, 1, 1, 1));
  // A character whose id does not match clears the user and frees the seat, so a seat is not left
  // taken by someone who cannot be found.
  back.relinkUser(&stranger);
  EXPECT_EQ(back.user.get(), nullptr);
  EXPECT_EQ(back.taken, 0);

  // Version 0: no id of its own (read over a seat, the seat's goes), placement untouched;
  // version 1 adds the id.
  for (Int version : {0, 1}) {
    File old;
    old.writeMem();
    old.put(&version, 4);
    // Copies the body from behind the newer record's version: position, taken and user id, 29
    // bytes in all, plus the seat's 16-byte id for version 1.
    old.put(bytes.data() + 4, 12 + 1 + 16 + (version ? 16 : 0));
    old.pos(0);
    SlotSeat v;
    // The placement and id are set beforehand to show which of them the load overwrites.
    v.placement = Matrix(Vec(9, 9, 9));
    v.setId(UID(1, 2, 3, 4));
    ASSERT_TRUE(v.load(old));
    EXPECT_TRUE(v.id() == (version == 1 ? seat.id() : UID()));
    EXPECT_TRUE(v.placement.pos == Vec(9, 9, 9));
    EXPECT_TRUE(v.user.storedId() == sitter.id());
    EXPECT_EQ(v.taken, 1);
  }
  // A record cut short fails, and so does a seat of an unknown version, whose bytes cannot be
  // told from what follows.
  File cut(bytes.data(), 40);
  // Forty bytes end inside the seat's own id, which starts at byte 33.
  SlotSeat c;
  EXPECT_FALSE(c.load(cut));
  std::vector<Byte> unknown = bytes;
  unknown[0] = 3;
  File later(unknown.data(), Int(unknown.size()));
  EXPECT_FALSE(c.load(later));
}

TEST(Slots, TableAndPlainRecords) {
  SlotTable spot;
  spot.position = Vec(1, 0, -1);
  spot.taken = 1;
  std::vector<Byte> bytes = Saved(spot);
  // A table spot stores just its position and the taken byte: no version, user or id.
  EXPECT_EQ(bytes.size(), 13u);
  File in(bytes.data(), Int(bytes.size()));
  SlotTable back;
  ASSERT_TRUE(back.load(in));
  EXPECT_TRUE(back.position == spot.position);
  EXPECT_EQ(back.taken, 1);

  SlotLight light;
  light.position = Vec(0, 2, 0);
  EXPECT_EQ(Saved(light).size(), 12u);
}

TEST(Slots, ItemSlotNamesMustStayInsideTheDataFolders) {
  ScriptTest::LogCapture log;
  // The first four names climb upwards, start at a root, name a drive or climb with backslashes.
  // The last passes the name check and fails only because there is no such mesh.
  for (const char16_t *name : {u"../../etc/passwd", u"/abs/mesh.mesh", u"C:mesh", u"Mesh\\..\\..\\x", u"ok/mesh.mesh"}) {
    File f;
    f.writeMem();
    f.putStr(name);
    Int value = 5;
    f.put(&value, 4);
    Vec at(1, 2, 3);
    f.put(&at, 12);
    f.pos(0);
    SlotItem slot;
    // A bad name costs the slot its mesh, not the load. The value and position behind the name
    // must still be read, or whatever follows in the file would be misread.
    EXPECT_TRUE(slot.load(f));
    EXPECT_FALSE(slot.shownMesh.is());
    EXPECT_EQ(slot.slotValue, 5);
    EXPECT_TRUE(slot.position == at);
  }
  EXPECT_EQ(log.count("Slot mesh name refused: ../../etc/passwd"), 1);
  EXPECT_EQ(log.count("Slot mesh name refused: /abs/mesh.mesh"), 1);
  EXPECT_EQ(log.count("Slot mesh name refused: C:mesh"), 1);
  EXPECT_EQ(log.count("Slot mesh name refused: Mesh\\..\\..\\x"), 1);
  EXPECT_EQ(log.count("Slot mesh not found: ok/mesh.mesh"), 1);

  // An empty slot writes an empty name and reads back empty.
  SlotItem empty;
  std::vector<Byte> bytes = Saved(empty);
  // One byte for the empty name, 4 for the value and 12 for the position.
  EXPECT_EQ(bytes.size(), 1u + 4 + 12);
}

TEST(SlotParticles, AnEmitterLoadsBackAndItsSlotHoldsItsImages) {
  Ko::ParticlesInstall();
  // Accepts any id without reading a file, so the image can exist under an invented one.
  Ko::Images.setLoadUser([](Ko::Image &, const Ko::String &, void *) { return true; }, nullptr);
  Ko::Image *spark = Ko::Images.acquire(Ko::UID(9, 8, 7, 6));
  ASSERT_NE(spark, nullptr);
  SlotParticle slot;
  slot.image.set(spark);
  slot.emitter.image = spark;
  slot.emitter.elements = 5;
  slot.emitter.life = 2.5f;
  slot.emitter.color = Ko::VecB4(9, 8, 7, 6);
  Ko::File saved;
  saved.writeMem();
  ASSERT_TRUE(slot.save(saved));
  std::vector<Byte> bytes = Ko::Test::FileBytes(saved);
  ASSERT_GT(bytes.size(), 100u);
  {
    SlotParticle back;
    Ko::File f(bytes.data(), Ko::Int(bytes.size()));
    ASSERT_TRUE(back.load(f));
    EXPECT_EQ(back.emitter.image, spark);
    EXPECT_EQ(back.image.get(), spark);
    EXPECT_EQ(back.emitter.elements, 5);
    EXPECT_FLOAT_EQ(back.emitter.life, 2.5f);
    EXPECT_EQ(back.emitter.color, slot.emitter.color);
    // The emitters' image pointers add nothing to the count; the slot's own image reference is
    // what keeps the image alive.
    EXPECT_EQ(Ko::Images.references(spark), 3);  // ours, slot's and back's
    Ko::File cut(bytes.data(), Ko::Int(bytes.size() - 1));
    SlotParticle broken;
    // With only the last byte missing, the image may already have been read. The failed load must
    // still leave no image and no extra reference.
    EXPECT_FALSE(broken.load(cut));
    EXPECT_EQ(broken.image.get(), nullptr);
    EXPECT_EQ(Ko::Images.references(spark), 3);
  }
  // The loaded slot ended with the block above and gave back its reference.
  EXPECT_EQ(Ko::Images.references(spark), 2);
  // Both remaining references go before the update and before the loader is reset. The loader and
  // the render services are global, so later tests would otherwise inherit them.
  slot.image.clear();
  Ko::Images.releaseRef(spark);
  Ko::Images.update(true);
  Ko::Images.setLoadUser(nullptr, nullptr);
  Ko::WorldRenderServices = Ko::WorldRenderLink();
}
}  // namespace
}  // namespace ObjectTest
