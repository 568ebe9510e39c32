/*
 * Checks the byte layout of a letter record, a key followed by two flag bytes, by loading
 * hand-written bytes and saving them again. A record cut short at any of several places must fail
 * to load.
 */
#include "game/base/letter.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/io/file.h"

namespace {
using namespace Ko;

// Goes back to the start first, since a file just written stands at its end; afterwards it stands
// at the end again.
std::string Bytes(File &f) {
  Mema<Byte> bytes;
  f.pos(0);
  f.getRest(bytes);
  return std::string(reinterpret_cast<const char *>(bytes.data()), size_t(bytes.count()));
}

TEST(Letters, ReadTheTavernRecordsLayout) {
  // As the tavern record lays them out: a signed count (a negative one for UTF-16 units) in the
  // file's short integer form, the characters, then the two flags.
  struct Case {
    // The lengths are given explicitly because the records contain zero bytes. In the second one
    // 41 00 05 01 are the two UTF-16 units, low byte first, and 00 FF the flags.
    std::string bytes;
    const Char *key;
    Byte flag1, flag2;
  } cases[] = {
      {std::string("\x05lette\x01\x02", 8), u"lette", 1, 2},
      {std::string("\x41\x41\x00\x05\x01\x00\xFF", 7), u"A\x0105", 0, 255},
      {std::string("\x00\x07\x00", 3), u"", 7, 0},
  };
  for (const Case &c : cases) {
    File f(c.bytes.data(), Int(c.bytes.size()));
    // Begins with another key, so the record with the empty key has to clear it.
    Letter letter(String(u"old"));
    ASSERT_TRUE(letter.load(f)) << c.bytes.size();
    EXPECT_EQ(letter.key, String(c.key));
    EXPECT_EQ(letter.flag1, c.flag1);
    EXPECT_EQ(letter.flag2, c.flag2);
    EXPECT_TRUE(f.end());
    File out;
    out.writeMem();
    ASSERT_TRUE(letter.save(out));
    // Save must choose the same form again: single bytes for "lette", UTF-16 units for the key
    // with U+0105.
    EXPECT_EQ(Bytes(out), c.bytes);
  }
}

TEST(Letters, AShortRecordIsNoLetter) {
  Letter letter;
  letter = String(u"quest.letter");
  letter.flag1 = 3;
  File out;
  out.writeMem();
  ASSERT_TRUE(letter.save(out));
  std::string whole = Bytes(out);
  // Cut before the count, inside the key, and just before the second flag.
  for (size_t cut : {size_t(0), size_t(3), whole.size() - 1}) {
    std::string part = whole.substr(0, cut);
    File f(part.data(), Int(part.size()));
    Letter back;
    EXPECT_FALSE(back.load(f)) << cut;
  }
}

}  // namespace
