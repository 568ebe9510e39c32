#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/app/application.h"
#include "engine/core/path.h"
#include "engine/core/string.h"
#include "engine/platform/sdl/clipboard_sdl.h"

namespace Ko {
namespace {
// The application gives the base its clipboard; the text loses its carriage returns.
TEST(ClipboardTest, RoundTripWithoutCarriageReturns) {
  EXPECT_FALSE(ClipboardSet(String(u"unreachable")));  // no video yet: cannot be opened
  EXPECT_FALSE(ClipboardGet().is());
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (!Platform::ClipboardVideoInit()) GTEST_SKIP() << "no video driver";
  EXPECT_TRUE(ClipboardSet(String(u"line one\r\nline two\r\n")));
  EXPECT_EQ(ClipboardGet(), String(u"line one\nline two\n"));
  EXPECT_TRUE(ClipboardSet(String(u"Zażółć \U0001F37A")));
  EXPECT_EQ(ClipboardGet(), String(u"Zażółć \U0001F37A"));
  EXPECT_TRUE(ClipboardSet(String()));
  EXPECT_FALSE(ClipboardGet().is());
  Platform::ClipboardVideoQuit();
}
}  // namespace
}  // namespace Ko
