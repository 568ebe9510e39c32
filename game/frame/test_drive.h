#pragma once
// A driver of the running game for tests that start the real executable: it reads a file of
// steps, one a line, and plays them one after the other, a little every frame. Steps wait for
// something the game shows, press keys and click elements through the window system's event
// queue, run script lines and write what the game holds into report files. A wait that passes
// its limit is a hang: the program ends at once with exit code 3.
//
// The steps ('#' starts a comment, but in a script step it is Lua's; a limit is in seconds on the
// frame timer's clock, which under the driver is the driver's own, so a wait passes its limit at
// the same frame on every machine):
//   wait state <State> <limit>                     the named engine state runs
//   wait mode <id> <limit>                         a game state runs, loaded, in that mode
//   wait darts <state> <limit>                     the darts game in that state (0 start, 1 the
//                                                  player's turn, 2 the rival's, 3 a round's
//                                                  summary, 4 the game's), a side ready to throw
//   wait shown <Window> <element> <kind> <limit>   the element of that window is on screen, its
//                                                  centre inside the window
//   wait hour <day> <hour> <limit>                 the game clock reached the hour of the day
//   pause <seconds>                                nothing, for that long on the frame timer
//   frames <count>                                 nothing, for that many frames
//   key <KeyName>                                  the key pushed, then released a frame later
//   key <KeyName>+<KeyName>                        the second key pushed while the first is
//                                                  held (LeftControl+F2)
//   type <text>                                    the text typed into the control that has the
//                                                  keyboard, a character every two frames: its
//                                                  key pushed (Shift held for a capital) with its
//                                                  character, then released; a character no key
//                                                  types plain comes as text alone, as an input
//                                                  method sends it. The text runs to the line's
//                                                  end, spaces inside kept; it holds no '#' and
//                                                  no control character
//   press <KeyName> until <State> <limit>          the key pushed and released in every frame
//                                                  until the named engine state runs
//   click <Window> <element> <kind> <limit>        the element waited for, then clicked at the
//                                                  centre of its screen rect; the element ""
//                                                  is the window's unnamed one
//   rclick <Window> <element> <kind> <limit>       the same with the right button
//   click row <Window> <list> <row> <limit>        the list shown with that visible row (from 0)
//                                                  inside it, then clicked at the row's centre;
//                                                  a region or window named instead (a region
//                                                  first) stands for the first list inside it
//   click ring <entry> <limit>                     the interaction ring (the map's on the world
//                                                  map) open with that entry (from 0, in the
//                                                  ring's order), then clicked on its icon
//   click upgrade <key> <limit>                    the journal's upgrade tree on screen with the
//                                                  upgrade's node inside its frame, then clicked
//                                                  on the node
//   drag <Window> <element> <kind> <dx> <dy> <limit>
//                                                  the element waited for, the button pushed at
//                                                  its centre, carried by (dx, dy) pixels and
//                                                  released there
//   click at <x> <y>                               a click at that pixel of the window
//   drag at <x0> <y0> <x1> <y1>                    the button pushed at the first pixel, the
//                                                  cursor carried to the second, released there
//   click world <x> <z>                            a click where the ground under the world point
//                                                  (x, z) shows on the screen
//   drag world <x0> <z0> <x1> <z1>                 a drag between two such ground points
//   click map <x> <y>                              a click where the point (x, y) of the world
//                                                  map shows in the map screen
//   rclick at|world|map <x> <y>                    a click of the right button at such a point
//   wheel <notches>                                the mouse wheel turned by that many notches
//                                                  where the cursor is (positive: away)
//   script <line...>                               the rest of the line run as a script
//   clock <frames a second>                        each frame from here on lasts that long on
//                                                  the driver's clock (60 a second at the start),
//                                                  however long the machine takes over it
//   clock real                                     the frames from here on last as long as the
//                                                  machine takes (the system's clock)
//   seed <n>                                       every generator of the game seeded from the
//                                                  number (1 at the start)
//   draw <n>                                       the world and the windows drawn one frame in n
//                                                  (1 at the start); the game goes on alike
//   report <file>                                  the game's state written to the file, with
//                                                  the engine states run so far in order, where
//                                                  each character stands, the guests that came
//                                                  and were served, what the save keeps of the
//                                                  statistics (the books of income and costs
//                                                  by day, the recipes sold, the social
//                                                  groups' visits), the lowest character
//                                                  above the ground and the day's tally
//                                                  (game/frame/day_tally.h)
//   capture <file>                                 the frame as the player sees it (world, windows
//                                                  and cursor) written as a picture, PNG by the
//                                                  name's extension
//   close                                          the window closed as by its close button: the
//                                                  program ends by its own shut-down (the editor,
//                                                  which has no way out of its own, too), a
//                                                  hang when it has not in 60 seconds
//   open <Window> <limit>                          the window opened as the game opens it, on the first
//                                                  thing of the game it can show (game/frame/
//                                                  window_openers.h), and waited for on screen
#include <string>

#include "engine/core/types.h"

namespace TestDrive {
// The exit code of a wait past its limit and of a step that cannot run.
constexpr int HangExitCode = 3;

// The game made to repeat itself under the driver, before the engine starts: the frame timer on
// the driver's clock, every generator on the first seed, the physics' steps and the background
// work's results taken in at fixed points of the frames. For the executable and the sessions in
// a test's process that drive the game.
void install();
// Every generator of the game seeded from the number: the same draws in the same order repeat.
void seed(Ko::ULong n);

// Reads the steps; false, with the line that does not read in `error` (only its start when it
// is long), and no steps then.
Ko::Bool load(const std::string &text, std::string &error);
// The file read and loaded; false when it does not open or a line does not read.
Ko::Bool loadFile(const char *path, std::string &error);
// One frame of the driver: the current step goes as far as it can.
void frame();
// Every step done.
Ko::Bool finished();
// The steps and their progress forgotten, with their memory.
void reset();

// The parts of the report, also for tests in the process: the current engine state's name
// ("" for none, "?" for one the driver does not know) and the whole report text.
std::string stateName();
std::string report();
}  // namespace TestDrive
