// Writes the lists of technique names the stage shader files must hold, from the material
// technique selection itself:
//
//   stage_names <folder of the lists>
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/stage_names/stage_name_lists.h"

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: stage_names <folder of the lists>\n");
    return 2;
  }
  for (const Ko::Tool::StageNameList &list : Ko::Tool::EnumerateStageNames()) {
    std::string path = std::string(argv[1]) + "/" + list.source;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << Ko::Tool::StageNameListText(list);
    if (!out) {
      std::fprintf(stderr, "stage_names: can't write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s: %zu names\n", list.source.c_str(), list.names.size());
  }
  return 0;
}
