#include "tools/kocontent/environment_kind.h"

#include "engine/graphics/renderer/environment.h"
#include "engine/io/file.h"
#include "tools/writers/env_writer.h"

namespace Ko::Tool {
bool WriteEnvironment(Build &b, const ManifestEntry &e, std::string &payload, std::string &error) {
  // The sun an environment's description names is stored by the image's id; without one the sun
  // has no image, which leaves it dark: no billboard and no light.
  String sun;
  const Described d = b.descriptionOf(e);
  if (const DescField *field = d.field("sun")) {
    std::string key;
    if (!FieldText(*d.file, *d.line, *field, key, error)) return false;
    const ManifestEntry *image = b.find("Image", key);
    if (!image) {
      error = b.where(e) + "the manifest has no Image/" + key;
      return false;
    }
    sun = image->id.toText();
  }
  Environment env;
  env.reset();
  File f;
  f.writeMem();
  EnvWriter::Write(f, env, sun);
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
