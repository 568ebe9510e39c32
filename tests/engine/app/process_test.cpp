#include "engine/app/process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/memc.h"
#include "engine/platform/os/files_posix.h"
#include "engine/platform/os/process_linux.h"

namespace Ko {
namespace {
namespace fs = std::filesystem;

UInt StartSleep(const Char *seconds) {
  const Char *args[] = {seconds};
  return Platform::StartProcess(u"sleep", args, 1);
}

TEST(ProcessTest, CurrentProcessIsListedWithThisExecutable) {
  Memc<UInt> ids;
  ListProcesses(ids);
  UInt self = Platform::CurrentProcessId();
  EXPECT_GT(ids.count(), 1);
  EXPECT_NE(std::find(ids.begin(), ids.end(), self), ids.end());

  String path = ProcessImagePath(self);
  ASSERT_TRUE(path.is());
  fs::path expected = fs::canonical(fs::absolute(::testing::internal::GetArgvs()[0]));
  EXPECT_EQ(Platform::ToUtf8(path()), expected.string());
}

TEST(ProcessTest, ListFillsOtherContainersAndNoPathWithoutAProcess) {
  Memt<UInt, 4> few;  // any container behind the view
  ListProcesses(few);
  EXPECT_GT(few.count(), 1);
  EXPECT_FALSE(ProcessImagePath(0).is());
  EXPECT_FALSE(ProcessImagePath(0x7FFFFFF0u).is());
  EXPECT_EQ(FindProcessWindow(Platform::CurrentProcessId()), nullptr);
  EXPECT_EQ(FindProcessWindow(0), nullptr);
}

TEST(ProcessTest, WaitingForAChildThatEndsReturnsTrue) {
  UInt child = StartSleep(u"0.2");
  ASSERT_NE(child, 0u);
  EXPECT_FALSE(WaitForProcess(child, 0)) << "still running";
  EXPECT_TRUE(WaitForProcess(child, 10000));
  EXPECT_TRUE(WaitForProcess(child, -1)) << "an ended child stays ended";
  EXPECT_EQ(Platform::ReapProcess(child), 0);
}

TEST(ProcessTest, WaitTimesOutAndCountsMissingProcessesAsEnded) {
  UInt child = StartSleep(u"0.5");
  ASSERT_NE(child, 0u);
  EXPECT_FALSE(WaitForProcess(child, 50));
  EXPECT_TRUE(WaitForProcess(0, -1));
  EXPECT_TRUE(WaitForProcess(0x7FFFFFF0u, -1));
  EXPECT_TRUE(WaitForProcess(child, -1));
  EXPECT_EQ(Platform::ReapProcess(child), 0);
}
}  // namespace
}  // namespace Ko
