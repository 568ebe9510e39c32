#pragma once
// The library decoders behind SoundStream's kinds 2 to 4 (sound_flac.cpp, sound_ogg.cpp).
#include "engine/sound/sound_stream.h"

namespace Ko::SoundDecoders {
Int FlacRead(SoundStream &s, void *buffer, Int n);
Bool FlacSeek(SoundStream &s, Long pos);
void FlacDel(SoundStream &s);
void FlacRelink(SoundStream &s);

Int VorbisRead(SoundStream &s, void *buffer, Int n);
Bool VorbisSeek(SoundStream &s, Long pos);
void VorbisDel(SoundStream &s);

Int OpusRead(SoundStream &s, void *buffer, Int n);
Bool OpusSeek(SoundStream &s, Long pos);
void OpusDel(SoundStream &s);

// Both Ogg kinds keep the File they read through here.
void OggRelink(SoundStream &s);
}  // namespace Ko::SoundDecoders
