// The placed object's save record: the current version round trip, hand-written records of
// every older version, the versions read by none, damaged records and the stage point.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/io/file.h"
#include "engine/io/filesystem.h"
#include "furniture_fixture.h"
#include "support/file_bytes.h"

namespace FurnitureTest {
namespace {

class ObjectRecords : public Furniture {
 protected:
  void SetUp() override {
    Furniture::SetUp();
    // Records name bodies by id, found inside the data folder.
    DataPath = String((folder.str() + "/").c_str());
    bodyId = UID(0x7A31C0DEu, 0x0B1EC7u, 0x5EC0D72u, 0xD00Fu);
    writeBody(std::string(String8(bodyId.toText())()), 0.5f);
    bigBody = bodyId.toText();
    tavernState.stagePosition = Vec();
  }
  void TearDown() override {
    DataPath.clear();
    Furniture::TearDown();
  }
  static std::vector<Byte> Saved(GameObject &g) {
    File f;
    f.writeMem();
    EXPECT_TRUE(g.save(f));
    return Ko::Test::FileBytes(f);
  }
  static Bool Load(GameObject &g, const std::vector<Byte> &bytes, Long *left = nullptr) {
    File in(bytes.data(), Int(bytes.size()));
    Bool ok = g.load(in);
    if (left) *left = in.left();
    return ok;
  }

  UID bodyId;
  ScriptTest::LogCapture log;
};

TEST_F(ObjectRecords, TheCurrentRecordRoundTripsItsBytesAndDropsTheAnimalPoints) {
  GameObject &g = setUp(u"tables, decor", nullptr, {{u"name", u"Oak table"}}, Vec(3, 0, 4));
  g.key = u"oakTable";
  g.bought = 1;
  g.purchaseDay = 12;
  g.purchasePrice = 250.75f;
  g.seats.New().position = Vec(1, 0, 0);
  g.tableSpots.New().position = Vec(0, 1, 0);
  g.lights.New().position = Vec(0, 2, 0);
  for (Int i = 0; i < 3; ++i) g.animalPoints.New();
  g.var(u"fuel").set(Int(7));
  g.productionInfos.New();
  g.productionInfos.New();
  g.users.New().setId(UID(5, 6, 7, 8));
  g.colour = Vec4(0.1f, 0.2f, 0.3f, 1);
  g.comfortFactor = 1.5f;
  g.partsMask = 5;
  g.animTime = 0.5f;
  std::vector<Byte> bytes = Saved(g);

  GameObject &back = GameObjects.New();
  Long left = -1;
  ASSERT_TRUE(Load(back, bytes, &left));
  EXPECT_EQ(left, 0);
  EXPECT_EQ(back.animalPoints.count(), 0);
  EXPECT_TRUE(back.id() == g.id());
  EXPECT_EQ(Text(back.name()), "Oak table");
  EXPECT_EQ(back.seats.count(), 1);
  EXPECT_EQ(back.seats[0].owner, &back);
  EXPECT_EQ(back.tableSpots.count(), 1);
  EXPECT_EQ(back.productionInfos.count(), 2);
  EXPECT_EQ(back.purchasePrice, 250.0f);  // stored as a whole number
  ASSERT_EQ(back.users.count(), 1);
  EXPECT_TRUE(back.users[0].storedId() == UID(5, 6, 7, 8));
  EXPECT_TRUE(back.actor.is());
  EXPECT_NEAR(Dist(back.actor.pos(), Vec(3, 0, 4)), 0, 1e-4f);
  EXPECT_EQ(Saved(back), bytes);
}

// A record of the version as that version's writer left it, field by field; each field holds a
// value that differs from a new object's.
std::vector<Byte> Fixture(Int version, const UID &body) {
  const Int r = version == 9 ? 8 : version == 12 ? 10 : version == 13 ? 11 : version;
  File f;
  f.writeMem();
  auto i32 = [&](Int v) { f.put(&v, 4); };
  auto u8 = [&](Byte v) { f.put(&v, 1); };
  auto flt = [&](Flt v) { f.put(&v, 4); };
  auto vec = [&](const Vec &v) { f.put(&v, 12); };
  const Matrix identity(1.0f);
  const Vec4 red(1, 0, 0, 1);
  i32(version);
  f.put(UID(1, 2, 3, version).b, 16);
  f.putStr(u"Old chair");
  flt(2);                 // scale
  i32(6);                 // room
  f.putUID(UID());        // no mesh
  f.putUID(body);
  i32(0);                 // variation
  {
    Actor a;
    a.create(Box(Vec(-1), Vec(1)), 1, nullptr, true);
    a.matrix(Matrix(Vec(5, 0, 5)));
    a.save(f);
  }
  f.putStr(u"");          // no icon
  if (r >= 4) u8(1), i32(30), i32(99);
  // One seat, then nothing in the other slot lists.
  f.putUInt(1);
  if (r >= 7 && r <= 8) {
    vec(Vec(1, 2, 3));
    u8(1);
  } else {
    i32(2);
    vec(Vec(1, 2, 3));
    u8(1);
    f.put(UID(9, 9, 9, 9).b, 16);
    f.put(UID(8, 8, 8, 8).b, 16);
    f.put(&identity, 48);
  }
  for (Int k = 0; k < 5; ++k) f.putUInt(0);
  u8(1), u8(1);           // onObj, flatTop
  if (r >= 6) u8(1);      // wallOnly
  f.putStr(u"oldChair");
  i32(1);                 // floor
  u8(0);                  // obstacle
  if (r >= 7) u8(1), u8(0);  // fixedInPlace, canSell
  if (r >= 5) u8(1);      // noShadow
  if (r >= 16) {
    i32(3);
    f.putStr(u"nobles");
    f.putUInt(4);
    for (Int k = 0; k < 4; ++k) i32(1), f.putStr(u"ProductionInfo");
  }
  f.putUInt(1);
  f.putStr(u"Seats");
  u8(0);                  // switchedOn
  i32(0);                 // storages
  i32(0);                 // vars
  f.putUInt(0);           // particle slots
  Sound().save(f);
  if (r >= 8) i32(0);     // traits
  if (r >= 14) i32(1), flt(1), flt(0), flt(3.5f), flt(0.05f), flt(1.8f), flt(0.1f), f.putStr(u"burningObject");
  if (r >= 8) {
    for (Flt v : {200.0f, 150.0f, 2.0f, 3.0f, 4.0f, 5.0f}) flt(v);
    if (r >= 18) flt(6);
  }
  if (r >= 15) f.put(UID().b, 16);
  if (r >= 17) f.putUInt(0);
  if (r >= 19) f.put(&red, 16);
  if (r >= 20) {
    u8(0), flt(3), flt(0), flt(-1), u8(0), flt(0), flt(0), u8(0), flt(-1), flt(-1);
    i32(9);
  }
  f.putStr(u"object");
  return Ko::Test::FileBytes(f);
}

TEST_F(ObjectRecords, EveryStoredVersionLoadsWhatItHolds) {
  for (Int version = 3; version <= 20; ++version) {
    SCOPED_TRACE(version);
    const Int r = version == 9 ? 8 : version == 12 ? 10 : version == 13 ? 11 : version;
    GameObject &g = GameObjects.New();
    Long left = -1;
    ASSERT_TRUE(Load(g, Fixture(version, bodyId), &left));
    EXPECT_EQ(left, 0);
    EXPECT_TRUE(g.id() == UID(1, 2, 3, version));
    EXPECT_EQ(g.room, 6);
    EXPECT_EQ(g.scale, 2);
    EXPECT_TRUE(g.actor.is());
    ASSERT_EQ(g.seats.count(), 1);
    EXPECT_TRUE(g.seats[0].position == Vec(1, 2, 3));
    // Unversioned seats carry no user and no id of their own.
    EXPECT_EQ(g.seats[0].user.storedId().valid(), !(r >= 7 && r <= 8));
    EXPECT_EQ(Text(g.key), "oldChair");
    EXPECT_EQ(g.bought, r >= 4 ? 1 : 0);
    EXPECT_EQ(g.noShadow, r >= 5 ? 1 : 0);
    EXPECT_EQ(g.wallOnly, r >= 6 ? 1 : 0);
    EXPECT_EQ(g.fixedInPlace, r >= 7 ? 1 : 0);
    EXPECT_EQ(g.canSell, r >= 7 ? 0 : 1);
    EXPECT_EQ(g.maxCondition, r >= 8 ? 200 : 100);
    EXPECT_EQ(g.burning.damageRate, r >= 14 ? 3.5f : 2.5f);
    EXPECT_EQ(Int(g.productionInfos.count()), r >= 16 ? 4 : 0);
    EXPECT_EQ(g.accessLevel, r >= 16 ? 3 : 2);
    EXPECT_EQ(g.comfortFactor, r >= 18 ? 6 : 1);
    EXPECT_EQ(g.colour.x, r >= 19 ? 1 : 0);
    EXPECT_EQ(g.partsMask, r >= 20 ? 9 : 1);
    EXPECT_EQ(g.destructionKind, r >= 20 ? 3 : 2);
    // Not an obstacle: from version 17 its actor stops colliding.
    EXPECT_EQ(g.actor.collision(), r < 17);
  }
  for (Int version : {2, 21}) {
    std::vector<Byte> bytes = Fixture(20, bodyId);
    std::memcpy(bytes.data(), &version, 4);
    const size_t logged = log.text().size();
    GameObject &g = GameObjects.New();
    EXPECT_FALSE(Load(g, bytes)) << version;
    EXPECT_NE(log.text().find("Loading failed at data: object", logged), std::string::npos) << version;
  }
}

// A load replaces the variables: the fire the frame reads is the record's, either way round.
TEST_F(ObjectRecords, TheFireReadAfterALoadIsTheRecords) {
  GameObject &burning = setUp(u"decor", nullptr, {}, Vec(0, 0, 0));
  GameObject &cold = setUp(u"decor", nullptr, {}, Vec(3, 0, 0));
  burning.var(String(u"onFire")).set(true);
  burning.var(String(u"flames")).set(Flt(0.5f));
  const std::vector<Byte> hot = Saved(burning), plain = Saved(cold);
  ASSERT_TRUE(burning.varBool(ObjectVars::OnFire));
  ASSERT_FALSE(cold.varBool(ObjectVars::OnFire));

  ASSERT_TRUE(Load(cold, hot));
  EXPECT_TRUE(cold.varBool(ObjectVars::OnFire));
  EXPECT_EQ(cold.var(ObjectVars::Flames).asFloat(), 0.5f);
  ASSERT_TRUE(Load(burning, plain));
  EXPECT_FALSE(burning.varBool(ObjectVars::OnFire));
  EXPECT_EQ(burning.var(ObjectVars::Flames).asFloat(), 0.0f);
}

TEST_F(ObjectRecords, ADamagedRecordFailsAndTheRecordsBeforeItStay) {
  std::vector<Byte> good = Fixture(20, bodyId);
  // The seat count sits after the fixed head, the actor and the record's small fields.
  GameObject &probe = GameObjects.New();
  ASSERT_TRUE(Load(probe, good));
  const size_t seats = [&] {
    File f;
    f.writeMem();
    Actor a;
    a.create(Box(Vec(-1), Vec(1)), 1, nullptr, true);
    a.save(f);
    File name;
    name.writeMem();
    name.putStr(u"Old chair");
    name.putUID(bodyId);
    return size_t(4 + 16 + name.size() + 4 + 4 + 1 + 4 + f.size() + 1 + 1 + 4 + 4);
  }();
  ASSERT_EQ(good[seats], 1);
  std::vector<Byte> huge = good;
  // 2^31 - 1 seats as a varint.
  const Byte count[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x07};
  huge.erase(huge.begin() + Long(seats));
  huge.insert(huge.begin() + Long(seats), std::begin(count), std::end(count));
  std::vector<Byte> unknownSeat = good;
  unknownSeat[seats + 1] = 3;
  std::vector<Byte> cut(good.begin(), good.begin() + Long(good.size() - 3));
  std::vector<Byte> missingBody = good;
  // The body's id names nothing in the data folder.
  missingBody[4 + 16 + 1 + 9 + 4 + 4 + 1 + 1] ^= 0x40;

  // A scale at which no body can stand: the record fails before it builds an actor.
  std::vector<Byte> tinyScale = good;
  const Flt tiny = 1e-30f;
  std::memcpy(tinyScale.data() + 4 + 16 + 10, &tiny, 4);

  for (const std::vector<Byte> *bytes : {&huge, &unknownSeat, &cut, &missingBody, &tinyScale}) {
    GameObject &g = GameObjects.New();
    const size_t logged = log.text().size();
    EXPECT_FALSE(Load(g, *bytes));
    // A seat list that does not read is emptied.
    if (bytes == &huge || bytes == &unknownSeat) {
      EXPECT_EQ(g.seats.count(), 0);
    }
    EXPECT_GT(log.text().size(), logged);
  }
  EXPECT_EQ(probe.seats.count(), 1);
  EXPECT_EQ(Text(probe.key), "oldChair");
}

TEST_F(ObjectRecords, APlatformRaisesTheStagePointOnceWhetherPlacedOrLoaded) {
  GameObject &stage = setUp(u"platforms", nullptr, {}, Vec(0, 2, 0));
  stage.registerGroupRoles();
  EXPECT_NEAR(tavernState.stagePosition.y, 2.11f, 1e-5f);
  std::vector<Byte> bytes = Saved(stage);
  tavernState.stagePosition = Vec();
  GameObject &back = GameObjects.New();
  ASSERT_TRUE(Load(back, bytes));
  EXPECT_NEAR(tavernState.stagePosition.y, 2.11f, 1e-5f);
}
}  // namespace
}  // namespace FurnitureTest
