/*
 * Mixes the songs and sounds of a built archive into one stereo track, each clip after its spoken
 * name, and writes it as Ogg Opus with a text chart of start times beside it. Clips are decoded
 * through the shared pak set, so the archive is added there first. Each is resampled, cut to an
 * excerpt and appended to one float buffer, whose length so far also serves as the chart's clock.
 * A clip with the same bytes as an earlier one gets a chart line but no audio.
 */
#include "tools/kocontent/listening.h"

#include <opus/opus.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/io/pak_set.h"
#include "engine/sound/sound_stream.h"
#include "tools/kocontent/clips.h"
#include "tools/kocontent/sound_kinds.h"
#include "tools/lib/put_le.h"
#include "tools/lib/snd_writer.h"
#include "tools/lib/utf8_text.h"
#include "tools/writers/ogg_pages.h"

// POSIX leaves this declaration to the program; it hands our environment on to the speech process.
extern char **environ;

namespace Ko::Tool {
namespace {
namespace fs = std::filesystem;
// The encoder's 960-frame packets are 20 ms only at this rate, and Ogg Opus counts its positions
// at 48 kHz, so the value cannot change alone.
constexpr int Rate = 48000;
using Stereo = std::vector<float>;  // interleaved, two channels at Rate

// Any sound the reader opens, as stereo at the sheet's rate.
Stereo Decode(const String &name) {
  SoundStream s;
  Stereo out;
  // Only 16-bit sound is taken; an empty result is what the sheet lists as "unreadable".
  if (!s.open(name) || s.info().bytesPerSample != 2 || s.info().frequency <= 0) return out;
  const SoundStreamInfo info = s.info();
  std::vector<std::int16_t> pcm(size_t(info.size / 2));
  Long at = 0;
  // Reads at most 64 KiB at a time. If the stream ends early, only the bytes that arrived are
  // counted as frames.
  while (at < info.size) {
    const Int got = s.read(reinterpret_cast<char *>(pcm.data()) + at, Int(std::min<Long>(info.size - at, 1 << 16)));
    if (got <= 0) break;
    at += got;
  }
  const size_t frames = size_t(at) / info.block;
  const double step = double(info.frequency) / Rate;
  // Linear interpolation between frames i and i + 1, which is why t stops short of the last frame.
  // At 22050 Hz the step is 0.459375, so the fourth output frame has t = 1.378125 and mixes frames
  // 1 and 2 with k = 0.378125.
  for (double t = 0; t < double(frames) - 1; t += step) {
    const size_t i = size_t(t);
    const double k = t - double(i);
    for (int c = 0; c < 2; ++c) {
      const int ch = info.channels == 2 ? c : 0;
      const double a = pcm[i * info.channels + size_t(ch)], b = pcm[(i + 1) * info.channels + size_t(ch)];
      out.push_back(float((a + (b - a) * k) / 32768.0));
    }
  }
  return out;
}

// The name spoken, read back from espeak-ng's wave file; empty when espeak-ng is not installed.
Stereo Spoken(const std::string &text, const fs::path &scratch) {
  const std::string wav = (scratch / "name.wav").string();
  // The arguments go to the program without a shell, so the text needs no quoting, and "--" keeps
  // a leading dash from being read as an option.
  std::vector<std::string> args = {"espeak-ng", "-v", "en-us", "-s", "190", "-w", wav, "--", text};
  std::vector<char *> argv;
  // These pointers lead into the strings of args, which must stay unchanged until the spawn; the
  // list has to end with a null.
  for (std::string &a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "espeak-ng", nullptr, nullptr, argv.data(), environ) != 0) return {};
  int status = 0;
  // The wave file is complete only once the process has ended. A missing program may show up here
  // as a failed exit status instead of a spawn error.
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  std::ifstream in(wav, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  File f(bytes.data(), Int(bytes.size()));
  SoundStream s;
  if (!s.open(f) || s.info().bytesPerSample != 2) return {};
  const SoundStreamInfo info = s.info();
  std::vector<std::int16_t> pcm(size_t(info.size / 2));
  s.read(pcm.data(), Int(info.size));
  Stereo out;
  const size_t frames = pcm.size() / info.channels;
  const double step = double(info.frequency) / Rate;
  for (double t = 0; t < double(frames) - 1; t += step) {
    const size_t i = size_t(t);
    // Takes the first channel alone and puts it on both sides at 0.7 of its level: a sample of
    // 16384 becomes 0.35.
    const double v = (pcm[i * info.channels] + (pcm[(i + 1) * info.channels] - pcm[i * info.channels]) * (t - double(i))) / 32768.0;
    out.push_back(float(v * 0.7)), out.push_back(float(v * 0.7));
  }
  return out;
}

// What a person hears of a name: "door open 1" for "door.open1".
std::string Said(const ManifestEntry &e) {
  std::string said;
  // Digits stay together and only their start is set apart: "wolfHowl12" is said as "wolf Howl
  // 12".
  for (size_t i = 0; i < e.key.size(); ++i) {
    const char c = e.key[i];
    if (c == '.' || c == '_') said += ' ';
    else {
      if (i > 0 && std::isdigit(static_cast<unsigned char>(c)) && !std::isdigit(static_cast<unsigned char>(e.key[i - 1]))) said += ' ';
      if (i > 0 && std::isupper(static_cast<unsigned char>(c)) && std::islower(static_cast<unsigned char>(e.key[i - 1]))) said += ' ';
      said += c;
    }
  }
  return e.kind == "Song" ? "song " + said : said;
}

// Minutes and seconds to a tenth, padded so that the chart's columns line up: 605.5 gives "
// 10:05.5".
std::string Clock(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%3d:%04.1f", int(seconds / 60), std::fmod(seconds, 60));
  return text;
}

// Ogg Opus of the whole sheet: stereo, 20 ms packets, 64 kbit/s.
bool WriteOggOpus(const Stereo &s, const std::string &path, std::string &error) {
  int err = 0;
  OpusEncoder *enc = opus_encoder_create(Rate, 2, OPUS_APPLICATION_AUDIO, &err);
  if (!enc) {
    error = "the encoder cannot be made";
    return false;
  }
  opus_encoder_ctl(enc, OPUS_SET_BITRATE(64000));
  // The encoder's delay in frames. It goes into the header so that players drop that much from the
  // start, and it lengthens the stream by the same amount.
  opus_int32 skip = 0;
  opus_encoder_ctl(enc, OPUS_GET_LOOKAHEAD(&skip));
  ogg_stream_state os;
  ogg_stream_init(&os, 0x4B6F5368);
  std::vector<uint8_t> out;
  auto packet = [&](const std::string &bytes, bool bos, bool eos, ogg_int64_t granule, ogg_int64_t no) {
    ogg_packet p{};
    p.packet = reinterpret_cast<unsigned char *>(const_cast<char *>(bytes.data()));
    p.bytes = long(bytes.size());
    p.b_o_s = bos, p.e_o_s = eos, p.granulepos = granule, p.packetno = no;
    // libogg copies the packet's bytes here, so the caller may pass a temporary string.
    ogg_stream_packetin(&os, &p);
  };
  std::string head("OpusHead");
  Put8(head, 1), Put8(head, 2), Put16(head, std::uint32_t(skip)), Put32(head, Rate), Put16(head, 0), Put8(head, 0);
  packet(head, true, false, 0, 0);
  // Ogg Opus wants this header alone on the first page and the tags finished before the sound
  // begins, hence a flush after each.
  OggWriter::OggFlush(os, out, true);
  std::string tags("OpusTags");
  const std::string vendor = "kocontent";
  Put32(tags, std::uint32_t(vendor.size()));
  tags += vendor;
  Put32(tags, 0);
  packet(tags, false, false, 0, 1);
  OggWriter::OggFlush(os, out, true);
  // Rounded up with the delay included, or the end of the sheet would stay in the encoder. With
  // 48000 frames and a delay of 312, 50 packets would hold only 48000 of the 48312 frames, so 51
  // are made.
  const size_t frames = s.size() / 2, packets = (frames + size_t(skip) + 959) / 960;
  std::vector<opus_int16> pcm(960 * 2);
  unsigned char coded[1500];
  for (size_t p = 0; p < packets; ++p) {
    for (size_t i = 0; i < pcm.size(); ++i) {
      const size_t at = p * pcm.size() + i;
      // Clamped because a value beyond full scale would not fit 16 bits; past the end of the mix
      // the packet is filled with silence.
      pcm[i] = at < s.size() ? opus_int16(std::lround(std::clamp(s[at], -1.0f, 1.0f) * 32767)) : 0;
    }
    const opus_int32 n = opus_encode(enc, pcm.data(), 960, coded, sizeof coded);
    if (n < 0) break;
    const bool last = p + 1 == packets;
    // The last position is the true end, 48312 in the example above and not 48960, so that players
    // cut the padding. Packet numbers start at 2, after the two headers.
    packet(std::string(reinterpret_cast<char *>(coded), size_t(n)), false, last,
           last ? ogg_int64_t(frames + size_t(skip)) : ogg_int64_t((p + 1) * 960), ogg_int64_t(p + 2));
    OggWriter::OggFlush(os, out, last);
  }
  ogg_stream_clear(&os);
  opus_encoder_destroy(enc);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char *>(out.data()), std::streamsize(out.size()));
  if (!file) error = path + ": cannot be written";
  return bool(file);
}
}  // namespace

bool WriteListeningSheet(const Build &b, const std::string &archive, const std::string &sheet, std::string &error) {
  if (!Paks.addFile(FromUtf8(archive))) {
    error = archive + ": not an archive";
    return false;
  }
  // The process id keeps the scratch files of two simultaneous runs apart.
  const fs::path scratch = fs::temp_directory_path() / ("ko_sheet_" + std::to_string(getpid()));
  fs::create_directories(scratch);
  Stereo mix;
  std::ostringstream chart;
  chart << "Listening sheet of " << archive << ": every song and sound in the order below, each\n"
        << "announced by its name. Music plays its first 10 seconds, voices up to 2.5, other clips up to 4.\n\n"
        << "  start   name                                   what          seconds  shares with\n";
  bool voiced = true;
  std::map<std::string, std::string> heard;  // the bytes of a clip -> the name it was heard under
  // Whole frames are counted before doubling, so the buffer stays even and left and right never
  // swap: 0.45 s adds 21600 frames, 43200 floats.
  auto silence = [&](double seconds) { mix.resize(mix.size() + size_t(seconds * Rate) * 2); };
  std::vector<const ManifestEntry *> entries;
  for (const ManifestEntry &e : b.manifest)
    if (e.kind == "Song") entries.push_back(&e);
  for (const ManifestEntry &e : b.manifest)
    if (e.kind == "Sound") entries.push_back(&e);
  for (const ManifestEntry *e : entries) {
    File raw;
    std::string bytes;
    if (raw.read(e->id.toText())) {
      bytes.resize(size_t(raw.size()));
      raw.get(bytes.data(), Long(bytes.size()));
    }
    const Stereo clip = Decode(e->id.toText());
    const double seconds = double(clip.size()) / 2 / Rate;
    const bool music = e->kind == "Song" || KindOfSound(e->key) == ClipKind::Music;
    const std::string what = music ? "music" : KindOfSound(e->key) == ClipKind::Voice ? "voice" : "effect";
    char line[256];
    auto found = heard.find(bytes);
    // The start is where the mix stands now, so it marks the spoken name and not the clip itself.
    // The line is written before the skip below, so repeats and unreadable clips are listed too.
    std::snprintf(line, sizeof line, "%s   %-38s %-12s %8.2f  %s\n", Clock(double(mix.size()) / 2 / Rate).c_str(),
                  (e->kind + "/" + e->key).c_str(), clip.empty() ? "unreadable" : what.c_str(), seconds,
                  found != heard.end() ? found->second.c_str() : "");
    chart << line;
    if (found != heard.end() || clip.empty()) continue;
    heard[bytes] = e->kind + "/" + e->key;
    const Stereo name = Spoken(Said(*e), scratch);
    if (name.empty()) voiced = false;
    mix.insert(mix.end(), name.begin(), name.end());
    silence(0.15);
    // The excerpt fades out over its last second when it is cut.
    const double keep = std::min(seconds, music ? 10.0 : what == "voice" ? 2.5 : 4.0);
    // A 30 s song keeps 480000 frames and fades over the last 48000: the factor is 1 at frame
    // 432000 and 1/48000 at the last. A clip within its limit plays whole, without a fade.
    const size_t frames = size_t(keep * Rate), fade = keep < seconds ? size_t(Rate) : 0;
    for (size_t i = 0; i < frames; ++i) {
      const float k = i + fade >= frames && fade ? float(frames - i) / float(fade) : 1.0f;
      mix.push_back(clip[2 * i] * k), mix.push_back(clip[2 * i + 1] * k);
    }
    silence(0.45);
  }
  // Nothing is decoded after this point; the rest works from the mix and the chart in memory.
  fs::remove_all(scratch);
  Paks.del();
  if (!voiced) chart << "\nThe names are not spoken: espeak-ng is not installed (scripts/install-deps.sh).\n";
  chart << "\n" << Clock(double(mix.size()) / 2 / Rate) << "   the end\n";
  if (!WriteOggOpus(mix, sheet, error)) return false;
  // The chart takes the sheet's name with another extension, "out/sheet.opus" giving
  // "out/sheet.txt", and is written only once the sound file has succeeded.
  const std::string chartPath = fs::path(sheet).replace_extension(".txt").string();
  std::ofstream c(chartPath, std::ios::trunc);
  c << chart.str();
  if (!c) error = chartPath + ": cannot be written";
  return bool(c);
}
}  // namespace Ko::Tool
