#pragma once
// The game's load on a thread of its own while the main thread shows the loading screen: a
// picture of a rotation of six, a spinner and a tip. The thread creates the world, runs the
// chosen starter and asks for the path rebuild; it only acquires the next picture, which the
// screen's draw swaps in, and it queues every window, HUD and mode step for the main thread,
// which runs them when the screen releases the finished thread.
#include <atomic>

#include "engine/core/cache.h"
#include "engine/core/call_queue.h"
#include "engine/core/hook_list.h"
#include "engine/core/string.h"
#include "engine/core/sync.h"
#include "engine/core/thread.h"
#include "engine/graphics/image.h"
#include "engine/gui/text_style.h"
#include "engine/world/object.h"

namespace Ko::Game {
class World;
}

class Loading {
 public:
  Ko::CacheRef<Ko::Image> image;     // drawn
  Ko::CacheRef<Ko::Image> spinnerImage;
  Ko::Flt spinnerTime = 0;
  Ko::Int imageIndex = 0;             // in the rotation of the six pictures; the load's own
  std::atomic<Ko::Int> tipIndex{0};   // the thread moves it on while the screen shows it
  Ko::LinkedRef mesh{Ko::MeshAssetServices.meshes};  // the loading model's
  Ko::Thread thread;
  Ko::TextStyle tipStyle;
  // Steps the loading thread leaves to the main thread, run once the load is released.
  Ko::CallQueue mainCalls;
  // The load is waited for and released by the game's update in the frame after its start, not
  // by the first drawn frame after its thread happens to end, so that a test driver's frames
  // meet the loaded game at the same frame whatever the machine's speed.
  Ko::Bool fixedFrames = false;
  Ko::UInt startFrame = 0;      // the timer's frame when the load started
  Ko::UInt releaseFrame = ~0u;  // and when it was released

  // False while no load runs; else the loading screen, true. A finished thread is released
  // here, unless the load keeps to fixed frames.
  Ko::Bool draw();
  // The thread waited for, its queued steps run, the screen faded in.
  void release();
  // On fixed frames, in the game's update of a loading frame after the start: the release, at the
  // end of that frame's update, which stays a frame of loading.
  void releaseOnFixedFrames();
  // The picture the thread acquired, taken over; the old one is released here.
  void takeNextImage();
  void setNextImage(Ko::Image *image);
  // The spinner's frame at the time: 12 frames at 12 a second, back and forth.
  Ko::Int spinnerFrame() const;

 private:
  Ko::SyncLock lock_;
  Ko::Image *next_ = nullptr;  // one counted reference, under the lock
};
inline Loading loading;

// Prepares the screen and starts the thread (the current mode is left first).
void startGameLoad();
// True while the thread exists; it sleeps 41 ms first.
Ko::Bool isGameLoading();
// The picture released, the world's areas held, the thread waited for and its steps dropped.
void endGameLoad();
// At the program's end, once the world is gone: everything the loads kept.
void shutLoading();
// The next picture of the rotation, acquired (a missing one is fatal).
Ko::Image *nextLoadingImage();
// The loaded world's environment applied to the renderer, or the defaults when its "Settings"
// name none (or one that did not load); main thread, with a display.
void applyWorldEnvironment();
Ko::String loadingTipText();
// 8 or more gives 0, else one more.
void advanceLoadingTip();
// From a thread of the load, a main-thread step is queued; on the main thread it runs at once.
void runOnMainThread(void (*step)());
Ko::Bool onLoadingThread();
