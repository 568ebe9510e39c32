/*
 * Checks that WriteDishRows turns a text file of dishes into C++ table rows and refuses faulty
 * input with a message. Each test writes its text through WriteRows into a temporary folder,
 * passes the path on, and searches the resulting source or error for fragments rather than
 * comparing it whole.
 */
#include "tools/lib/dish_rows.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/temp_folder.h"

namespace Ko::Tool {
namespace {
// The unnamed stream closes at the end of its statement, so the file is complete before its path
// is returned. A second call in the same folder replaces the first text.
std::string WriteRows(const Ko::Test::TempFolder &folder, const std::string &text) {
  std::string path = folder.path("dishes.txt").string();
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

TEST(DishRows, RowsInFileOrderWithEmptyFieldsAsNull) {
  Ko::Test::TempFolder folder("ko_dishes_");
  std::string source, error;
  ASSERT_TRUE(WriteDishRows(WriteRows(folder,
                                      "kasha={equipment=Cauldrons ingredients=[cereals water fat] likedBy=distressed}\n"
                                      "souffle={region=Sambria equipment=Ovens ingredients=[eggs]}\n"),
                            source, error))
      << error;
  const std::string kasha = "{\"kasha\", \"Cauldrons\", {\"cereals\", \"water\", \"fat\"}, \"distressed\", nullptr},";
  // Output order is fixed whatever order a row uses: souffle gives its region first, but it comes
  // out last, after the null for likedBy.
  const std::string souffle = "{\"souffle\", \"Ovens\", {\"eggs\"}, nullptr, \"Sambria\"},";
  ASSERT_NE(source.find(kasha), std::string::npos) << source;
  EXPECT_GT(source.find(souffle), source.find(kasha)) << source;
  EXPECT_NE(source.find("DishAuthoredRowCount = 2;"), std::string::npos) << source;
  EXPECT_NE(source.find("#include \"game/content/tables/recipe_table.h\""), std::string::npos);

  // No rows still gives a source that compiles, with a count of none.
  ASSERT_TRUE(WriteDishRows(WriteRows(folder, ""), source, error)) << error;
  EXPECT_NE(source.find("DishAuthoredRowCount = 0;"), std::string::npos) << source;
}

TEST(DishRows, FaultsAreRefusedWithTheirPlace) {
  Ko::Test::TempFolder folder("ko_dishes_");
  const struct {
    std::string text, fault;
  } cases[] = {
      {"a={equipment=Ovens ingredients=[x]} A={equipment=Ovens ingredients=[y]}", "A is listed twice"},
      {"a={ingredients=[x]}", "a: no equipment"},
      {"a={equipment=Ovens}", "0 ingredients"},
      {"a={equipment=Ovens ingredients=[v w x y z]}", "5 ingredients"},
      {"a={equipment=Ovens ingredients=[x ``]}", "an empty ingredient"},
      {"a={equipment=Ovens ingredients=[x] time=6}", "no field \"time\""},
      {"a={equipment=Ovens", "not readable"},
  };
  // The first case shows that dish names differing only in case count as the same.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    std::string source, error;
    EXPECT_FALSE(WriteDishRows(WriteRows(folder, c.text), source, error));
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    EXPECT_NE(error.find("dishes.txt"), std::string::npos) << error;
  }
}
}  // namespace
}  // namespace Ko::Tool
