// The WebM audio reader of the sound streams on arbitrary bytes: the one-pass index, Vorbis and Opus.
#include "sound_stream_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  return KoFuzz::RunSoundReader(Ko::SoundOpenWebmFile, data, size);
}
