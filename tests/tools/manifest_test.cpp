/*
 * Writes small manifests to a temporary folder, reads them back as entries and turns the entries
 * into the text of a header of ids. Reading several files appends to one list in the order given,
 * and the header is written from that list. Faults within a manifest must come out of the reading
 * with the file's name, while a clash of header names shows only when the header is written.
 */
#include "tools/lib/manifest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/hash.h"
#include "support/temp_folder.h"

namespace Ko::Tool {
namespace {
std::string WriteManifest(const Ko::Test::TempFolder &folder, const std::string &name, const std::string &text) {
  std::string path = folder.path(name).string();
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before a
  // caller can read the path.
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

TEST(Manifest, EntriesKeepTheirOrderAndDerivedIdsAreTheHashOfKindAndKey) {
  Ko::Test::TempFolder folder("ko_manifest_");
  std::vector<std::string> files = {
      WriteManifest(folder, "a.txt", "Image={Cursor=derive `Splash 1`=derive}"),
      WriteManifest(folder, "b.txt", "Need={Hunger=000102030405060708090A0B0C0D0E0F}")};
  std::vector<ManifestEntry> entries;
  std::string error;
  ASSERT_TRUE(ReadManifest(files, entries, error)) << error;
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[1].key, "Splash 1");
  EXPECT_TRUE(entries[1].derived);
  // The hashed text is the kind, a slash and the key; 14 is its length: 5 + 1 + 8.
  EXPECT_EQ(entries[1].id, MD5Digest("Image/Splash 1", 14));
  EXPECT_FALSE(entries[2].derived);
  // The digits are taken in pairs from the left, so the first pair lands in b[0] and the last in
  // b[15].
  EXPECT_EQ(entries[2].id.b[0], 0x00);
  EXPECT_EQ(entries[2].id.b[15], 0x0F);

  std::string header;
  ASSERT_TRUE(WriteIdHeader(entries, header, error)) << error;
  EXPECT_NE(header.find("namespace Image {"), std::string::npos);
  EXPECT_NE(header.find("inline constexpr Ko::UID Splash_1(0x"), std::string::npos);
  EXPECT_NE(header.find("{\"Need\", \"Hunger\", Need::Hunger, false}"), std::string::npos);
}

TEST(Manifest, FaultsAreRefusedWithTheirPlace) {
  Ko::Test::TempFolder folder("ko_manifest_");
  const struct {
    std::string text, fault;
  } cases[] = {
      {"Image={Cursor=derive Cursor=derive}", "listed twice"},
      {"Image={Cursor=notanid}", "no id"},
      {"Image={Zero=00000000000000000000000000000000}", "no id"},
      {"Image={A=000102030405060708090A0B0C0D0E0F B=000102030405060708090A0B0C0D0E0F}", "the id of Image/A"},
      {"Image={Cursor=derive", "not readable"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<ManifestEntry> entries;
    std::string error;
    // Each case writes m.txt anew; opening it for output drops the text of the case before.
    EXPECT_FALSE(ReadManifest({WriteManifest(folder, "m.txt", c.text)}, entries, error));
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    EXPECT_NE(error.find("m.txt"), std::string::npos) << error;
  }
  // Keys that differ only where the names of the header cannot.
  std::vector<ManifestEntry> entries;
  std::string error, header;
  // Both keys read without a fault, but the space becomes an underscore in the header, which would
  // then declare a_b twice.
  ASSERT_TRUE(ReadManifest({WriteManifest(folder, "m.txt", "Gui={`a b`=derive a_b=derive}")}, entries, error));
  EXPECT_FALSE(WriteIdHeader(entries, header, error));
  EXPECT_NE(error.find("same name"), std::string::npos) << error;
}
}  // namespace
}  // namespace Ko::Tool
