#pragma once
// A virtual X display of a test's own (the Xvfb server of Debian's "xvfb" package): started with
// a screen of the given size on the first free display number, which it picks itself, and ended
// by its process id when the object goes. The game reaches it with SDL's x11 driver, which offers
// the screen's size as a display mode, where the offscreen driver offers 1024 x 768 only.
#include <string>
#include <sys/types.h>

namespace Ko::Test {
class XServer {
 public:
  XServer(int width, int height);
  ~XServer();
  XServer(const XServer &) = delete;
  XServer &operator=(const XServer &) = delete;

  // The server took its display; `why` says what went wrong when it did not.
  bool started() const { return pid_ > 0 && !display_.empty(); }
  const std::string &why() const { return why_; }
  // ":<number>", for DISPLAY.
  const std::string &display() const { return display_; }
  // DISPLAY set to the server and SDL's video driver to x11, for a game started after it.
  void useForVideo() const;

 private:
  pid_t pid_ = -1;
  std::string display_, why_;
};
}  // namespace Ko::Test
