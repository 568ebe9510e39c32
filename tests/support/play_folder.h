#pragma once
// The game starts from its executable's folder, where it finds "Bin/Project.pak" and writes its
// saves, settings and log; so a program that runs the game in its own process copies itself and
// the built archive into a fresh folder and runs the copy there (its home and data folders in
// it too), with KO_PLAY_FOLDER naming the folder. The folder goes when the copy ends.
#include <string>

namespace Play {
// The copy's exit code, 2 when it could not start. A failed run's log is kept in `logFolder`
// under `logName`.
int RunInOwnFolder(int argc, char **argv, const char *archive, const std::string &logFolder,
                   const std::string &logName);
}  // namespace Play
