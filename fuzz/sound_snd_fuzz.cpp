// The SND reader of the sound streams on arbitrary bytes: raw PCM and Opus packet tables.
#include "sound_stream_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  return KoFuzz::RunSoundReader(Ko::SoundOpenSndFile, data, size);
}
