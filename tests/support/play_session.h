#pragma once
// The real game in the test's own process: the start-up the executable runs (its installs, then
// the engine's entry with InitPre and Init), one frame at a time under the test's control, and
// the way a player reaches a game (splashes passed with a key, the main menu's buttons clicked
// through the window system). One game a process: the test program runs each test in a folder of
// its own, holding a copy of itself and the built archive (see play_main.cpp).
#include <functional>
#include <string>

namespace Play {
class Session {
 public:
  // The start-up as the executable runs it; `started()` tells whether create succeeded. Driven,
  // the game repeats itself as the executable's driven runs do (game/frame/test_drive.h); a
  // bench that times real frames takes the system's clock instead.
  explicit Session(bool driven = true);
  // The shut-down as the executable ends (without its count of blocks left: see the source).
  ~Session();
  Session(const Session &) = delete;
  Session &operator=(const Session &) = delete;

  bool started() const { return started_; }
  // One turn of the main loop; false once the program quits.
  bool frame();
  // Frames until the condition holds, one in ten of them drawn; false when it did not within the
  // count.
  bool frames(int count);
  bool until(const std::function<bool()> &done, int maxFrames);
  // The driver's steps (game/frame/test_drive.h), played to their end, one frame each turn. A
  // step past its limit ends the process with the driver's hang code, naming the step.
  bool steps(const std::string &text, std::string *error = nullptr);

  // The splashes and the intro passed with a key, as a player does, up to the shown main menu.
  bool toMenu();
  // From the main menu of a first start: "Sandbox" (which first recommends the campaign), then
  // the first setup's start, until play mode runs.
  bool startSandbox();

 private:
  bool started_ = false;
};

// The folder the game runs in (the executable's, holding "Bin/Project.pak").
std::string Folder();
}  // namespace Play
