// The FLAC reader of the sound streams on arbitrary bytes.
#include "sound_stream_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  return KoFuzz::RunSoundReader(Ko::SoundOpenFlac, data, size);
}
