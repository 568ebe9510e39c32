// The content tool: writes the game archive and the engine's image archive from the content
// folder, checks written archives, and finds asset ids written outside the manifest.
//   kocontent <content folder> <game archive> <engine archive> [--images <folder>]
//   kocontent --verify <content folder> <game archive> <engine archive>
// "--images" names the folder of the engine images other tools made ("engine_images.txt").
//   kocontent --lint <source folder>
//   kocontent --sheet icons|furniture|skin <picture.png> [content folder]
//   kocontent --sheet pictures <picture.png> <folder>
//   kocontent --listen <game archive> <sheet.opus> [content folder]
// The sheet is a labelled grid of every icon, furniture look or skin piece for a person to look
// at; the pictures' sheet puts together the PNG pictures of a folder (the game's captures of its
// windows); the listening sheet every song and sound of the archive, announced by name, with its
// chart beside it (<sheet>.txt). The content folder is the sources' own unless given.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/kocontent/content_build.h"
#include "tools/kocontent/id_lint.h"
#include "tools/kocontent/listening.h"
#include "tools/kocontent/sheets.h"
#include "tools/kocontent/verify.h"

namespace {
int Usage(const char *program) {
  std::fprintf(stderr,
               "usage: %s <content folder> <game archive> <engine archive> [--images <folder>]\n"
               "       %s --verify <content folder> <game archive> <engine archive>\n"
               "       %s --lint <source folder>\n"
               "       %s --sheet icons|furniture|skin <picture.png> [content folder]\n"
               "       %s --sheet pictures <picture.png> <folder>\n"
               "       %s --listen <game archive> <sheet.opus> [content folder]\n",
               program, program, program, program, program, program);
  return 2;
}

int Fail(const std::string &error) {
  std::fprintf(stderr, "%s\n", error.c_str());
  return 1;
}

int Lint(const std::string &root) {
  std::string error;
  Ko::Tool::Build b;
  if (!Ko::Tool::ReadContent(root + "/content", b, error)) return Fail(error);
  std::vector<Ko::Tool::IdLiteral> found = Ko::Tool::FindIdLiterals(root, b.manifest);
  for (const Ko::Tool::IdLiteral &f : found)
    std::fprintf(stderr, "%s:%d: the id of %s is written out; name it through AssetIds\n", f.file.c_str(), f.line,
                 f.entry.c_str());
  return found.empty() ? 0 : 1;
}


int Sheet(const std::string &which, const std::string &png, const std::string &content) {
  std::string error;
  Ko::Tool::Build b;
  if (!Ko::Tool::ReadContent(content, b, error) || !Ko::Tool::WriteSheet(b, which, png, error)) return Fail(error);
  return 0;
}

int Listen(const std::string &archive, const std::string &sheet, const std::string &content) {
  std::string error;
  Ko::Tool::Build b;
  if (!Ko::Tool::ReadContent(content, b, error) || !Ko::Tool::WriteListeningSheet(b, archive, sheet, error))
    return Fail(error);
  return 0;
}
}  // namespace

int main(int argc, char **argv) {
  if (argc == 3 && std::strcmp(argv[1], "--lint") == 0) return Lint(argv[2]);
  if (argc == 5 && std::strcmp(argv[1], "--sheet") == 0 && std::strcmp(argv[2], "pictures") == 0) {
    std::string error;
    return Ko::Tool::PicturesSheet(argv[4], argv[3], error) ? 0 : Fail(error);
  }
  if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--sheet") == 0)
    return Sheet(argv[2], argv[3], argc == 5 ? argv[4] : KO_CONTENT_DIR);
  if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--listen") == 0)
    return Listen(argv[2], argv[3], argc == 5 ? argv[4] : KO_CONTENT_DIR);
  const bool verify = argc == 5 && std::strcmp(argv[1], "--verify") == 0;
  const bool images = argc == 6 && std::strcmp(argv[4], "--images") == 0;
  if (!verify && argc != 4 && !images) return Usage(argv[0]);
  const int first = verify ? 2 : 1;
  const std::string content = argv[first], project = argv[first + 1], engine = argv[first + 2];

  Ko::Tool::Build b;
  std::string error;
  if (!Ko::Tool::ReadContent(content, b, error)) return Fail(error);
  if (images) b.madeImagesDir = argv[5];
  if (verify) {
    std::vector<std::string> faults = Ko::Tool::VerifyArchives(b, project, engine);
    for (const std::string &f : faults) std::fprintf(stderr, "%s\n", f.c_str());
    return faults.empty() ? 0 : 1;
  }
  Ko::Tool::Built built;
  // Both archives are made before either is written, so a fault leaves both as they were.
  if (!Ko::Tool::BuildContent(b, built, error) || !Ko::Tool::WriteFileReplacing(engine, built.enginePak, error) ||
      !Ko::Tool::WriteFileReplacing(project, built.projectPak, error))
    return Fail(error);
  return 0;
}
