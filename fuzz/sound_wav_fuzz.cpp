// The WAV reader of the sound streams on arbitrary bytes.
#include "sound_seeds.h"
#include "sound_stream_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::Fuzz::WriteSeedsWhenAsked(Ko::Fuzz::SoundSeeds::Wav);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  return KoFuzz::RunSoundReader(Ko::SoundOpenWav, data, size);
}
