// A program that starts through the engine's entry with test states and hooks. The first
// argument picks what it does; what happens is written to standard output, one line per step.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/app/application.h"
#include "engine/app/services.h"
#include "engine/app/state.h"
#include "engine/core/memory.h"
#include "engine/core/timer.h"

namespace {
const char *mode = "";

void Say(const char *line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

// A counts ten updates, then makes B next; B refuses to start, which ends the loop.
int a_updates = 0;
Ko::Bool BInit() {
  Say("B.init");
  return false;
}
void BShut() { Say("B.shut"); }
Ko::Bool BUpdate() {
  Say("B.update");
  return true;
}
void BDraw() { Say("B.draw"); }
Ko::State B(BUpdate, BDraw, BInit, BShut);

Ko::Bool AInit() {
  Say("A.init");
  return true;
}
void AShut() { Say("A.shut"); }
Ko::Bool AUpdate() {
  if (a_updates == 0) std::printf("step %g\n", Ko::Time.step());
  Say("A.update");
  if (++a_updates == 10) B.set();
  return true;
}
void ADraw() { Say("A.draw"); }
Ko::State A(AUpdate, ADraw, AInit, AShut);

void *leaked = nullptr;
Ko::Bool LeakUpdate() {
  leaked = Ko::Alloc(16);
  return false;
}
void LeakDraw() {}
Ko::State Leak(LeakUpdate, LeakDraw);

// A block held by a global until its destructor runs, after the shut-down.
struct HeldUntilExit {
  void *block = nullptr;
  ~HeldUntilExit() { Ko::Free(block); }
} held;
Ko::Bool HoldUpdate() {
  held.block = Ko::Alloc(16);
  return false;
}
Ko::State Hold(HoldUpdate, LeakDraw);

Ko::Bool InputFails() { return false; }

Ko::Bool Is(const char *name) { return std::strcmp(mode, name) == 0; }

void InitPre() {
  // Headless windows never get the focus, so frames have to run in background.
  Ko::MainApp.flags = Ko::RunInBackground | Ko::LeakReport;
  Ko::MainApp.name(u"Frame program");
  if (Is("instance")) Ko::MainApp.flags |= Ko::ActivateRunningInstance;
  if (Is("wait-instance")) Ko::MainApp.flags |= Ko::ActivateRunningInstance | Ko::WaitForRunningInstance;
  if (Is("deleteself")) Ko::MainApp.deleteSelfAtExit = true;
  if (Is("inputfail") || Is("inputfail-pl")) Ko::InputServices.create = InputFails;
  if (Is("inputfail-pl")) Ko::MainApp.language = 21;
}

Ko::Bool Init() {
  Say("Init");
  if (Is("order")) A.set();
  else if (Is("leak")) Leak.set();
  else if (Is("held")) Hold.set();
  else return false;  // the start-up ends here; the shut-down still runs
  return true;
}
}  // namespace

int main(int argc, char **argv) {
  mode = argc > 1 ? argv[1] : "";
  if (Is("sleep")) {
    // Stands for another running instance.
    std::this_thread::sleep_for(std::chrono::milliseconds(argc > 2 ? std::atoi(argv[2]) : 1000));
    return 0;
  }
  Ko::GameServices.initPre = InitPre;
  Ko::GameServices.init = Init;
  return Ko::Main(argc, argv);
}
