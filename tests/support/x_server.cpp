/*
 * Runs an Xvfb child process for as long as the object lives. The constructor forks, leaves the
 * child the write end of a pipe, and reads back the display number the server writes there.
 * Whenever it gives up, it leaves a reason in why_ and pid_ at -1, so the destructor has no
 * process to end.
 */
#include "support/x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace Ko::Test {
XServer::XServer(int width, int height) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) {
    why_ = "no pipe for the display number";
    return;
  }
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  const std::string fd = std::to_string(pipeFds[1]);
  pid_ = fork();
  if (pid_ == 0) {
    close(pipeFds[0]);
    // It ends with the test, however the test ends.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) dup2(quiet, STDOUT_FILENO), dup2(quiet, STDERR_FILENO);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
           static_cast<char *>(nullptr));
    // Reached only when execlp fails. The parent reads 127 as a missing program.
    _exit(127);
  }
  // The parent must drop its own copy of the write end; otherwise a child that dies early would
  // not show as end of file, and poll would wait out its 30 seconds.
  close(pipeFds[1]);
  if (pid_ < 0) {
    close(pipeFds[0]);
    why_ = "Xvfb could not be started";
    return;
  }
  // The server writes its display number once it listens; a loaded machine may take seconds.
  std::string number;
  pollfd p{pipeFds[0], POLLIN, 0};
  while (poll(&p, 1, 30000) > 0) {
    char c;
    if (read(pipeFds[0], &c, 1) != 1) break;
    if (c == '\n') break;
    number += c;
  }
  close(pipeFds[0]);
  if (number.empty()) {
    int status = 0;
    const bool gone = waitpid(pid_, &status, WNOHANG) == pid_;
    why_ = gone && WIFEXITED(status) && WEXITSTATUS(status) == 127 ? "Xvfb is not installed (the xvfb package)"
                                                                    : "Xvfb gave no display number";
    if (!gone) kill(pid_, SIGTERM), waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return;
  }
  display_ = ":" + number;
}

XServer::~XServer() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

void XServer::useForVideo() const {
  setenv("DISPLAY", display_.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
}
}  // namespace Ko::Test
