#include "tools/kocontent/environment_kind.h"

#include "engine/graphics/renderer/environment.h"
#include "engine/io/file.h"
#include "tools/writers/env_writer.h"

namespace Ko::Tool {
bool WriteEnvironment(Build &, const ManifestEntry &, std::string &payload, std::string &) {
  File f;
  f.writeMem();
  EnvWriter::WriteDefault(f);
  payload.clear();
  if (!f.pos(0)) return false;
  payload.resize(size_t(f.size()));
  if (!payload.empty()) f.get(payload.data(), Long(payload.size()));
  return true;
}

bool ReadEnvironment(const std::string &payload, std::string &reason) {
  File f(payload.data(), Int(payload.size()));
  Environment e;
  // The reader leaves the stream at the end of the sun block: nothing may follow it.
  if (!e.load(f, u"") || f.pos() != f.size()) {
    reason = "the environment reader refuses it";
    return false;
  }
  return true;
}
}  // namespace Ko::Tool
