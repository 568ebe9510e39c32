// The MP3 reader of the sound streams on arbitrary bytes: the frame scan, then frame decoding.
#include "sound_seeds.h"
#include "sound_stream_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::Fuzz::WriteSeedsWhenAsked(Ko::Fuzz::SoundSeeds::Mp3);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  return KoFuzz::RunSoundReader([](Ko::SoundStream &s) { return Ko::SoundOpenMp3File(s, -1); }, data, size);
}
