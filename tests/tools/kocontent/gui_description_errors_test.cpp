// A GUI description that names a kind or a parent the tool cannot make ends the tool's run with
// the file, the line and the reason, and the archives written before stay as they were.
#include <gtest/gtest.h>

#include <string>

#include "content_fixtures.h"

namespace Ko::ContentTest {
namespace {
TEST(GuiDescriptionErrors, AnUnmakeableKindOrParentNamesFileAndLineAndKeepsTheArchives) {
  const struct {
    const char *text, *where, *reason;
  } cases[] = {
      {"Window bg\nText t parent=bg\nSlidr s parent=bg\n", "gui/Bar.txt:3", "unknown kind Slidr"},
      // The kind's letter case counts.
      {"window bg\n", "gui/Bar.txt:1", "unknown kind window"},
      // A parent comes before its children.
      {"Button ok parent=bg\nWindow bg\n", "gui/Bar.txt:1", "unknown parent bg"},
      {"Window bg parent=bg\n", "gui/Bar.txt:1", "unknown parent bg"},
      // Only windows, regions, desktops and tabs hold objects.
      {"Window bg\nButton b parent=bg\nText t parent=b\n", "gui/Bar.txt:3", "unknown parent b (a Button holds no objects)"},
      {"Window bg\nText b parent=bg\nRegion b parent=bg\nText t parent=b\n", "", ""},
      // A window and the region inside it named alike: a child naming both is refused, since it
      // would be laid out against one of them by a rule the file does not show.
      {"Window \"\"\nRegion \"\" parent=\"\"\nButton ok parent=\"\"\n", "gui/Bar.txt:3",
       "parent \"\" names 2 containers described before"},
      {"Window \"\"\nButton ok parent=\"\"\nRegion \"\" parent=\"\"\n", "", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    ContentFolder folder;
    folder.write("manifest/a.txt", "Gui={\n\tBar=derive\n}\n");
    folder.write("gui/Bar.txt", "Window bg\nButton ok parent=bg text=\"#yes\"\n");
    ToolRun first = folder.build();
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string project = ReadBytes(folder.project()), engine = ReadBytes(folder.engine());
    folder.write("gui/Bar.txt", c.text);
    ToolRun r = folder.build();
    if (!*c.where) {
      // The region of that name is the parent, whatever else is called so.
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_FALSE(ReadBytes(folder.project()) == project);
      continue;
    }
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(std::string(c.where) + ": " + c.reason), std::string::npos) << r.err;
    EXPECT_TRUE(ReadBytes(folder.project()) == project);
    EXPECT_TRUE(ReadBytes(folder.engine()) == engine);
    EXPECT_FALSE(fs::exists(folder.project().string() + ".@new"));
  }
}
}  // namespace
}  // namespace Ko::ContentTest
