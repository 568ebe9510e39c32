/*
 * Plays Theora by passing file bytes through libogg's layers: 4096-byte reads fill the sync state,
 * which yields pages, which feed one stream, which yields packets for the decoder. Creation picks
 * the stream and reads its three headers before a decoder can be made. After that each call for a
 * frame takes one packet, reading more of the file when the stream runs dry. The picture area is
 * cut out of the coded frame when the planes are handed to the video.
 */
#include <cstring>

#include "engine/video/video_codecs.h"

namespace Ko {
Theora::Theora() {
  ogg_sync_init(&sync);
  th_info_init(&info);
  th_comment_init(&comment);
}

Bool Theora::feed(File &file) {
  char *at = ogg_sync_buffer(&sync, 4096);
  Long got = at ? file.getRaw(at, 4096) : 0;
  if (got <= 0) return false;
  ogg_sync_wrote(&sync, long(got));
  return true;
}

void Theora::del() {
  if (decoder) th_decode_free(decoder);
  decoder = nullptr;
  if (streamMade_) ogg_stream_clear(&stream);
  streamMade_ = false;
  headers = 0;
  ogg_sync_clear(&sync);
  th_comment_clear(&comment);
  th_info_clear(&info);
  // The states are made ready again after clearing, so create can start from here and a second del
  // does no harm.
  ogg_sync_init(&sync);
  th_info_init(&info);
  th_comment_init(&comment);
}

Bool Theora::create(Video &video) {
  del();
  File &f = video.file;
  th_setup_info *setup = nullptr;
  auto fail = [&] {
    if (setup) th_setup_free(setup);
    del();
    return false;
  };
  // The first pages of the streams: the one whose first packet is a Theora header is kept.
  for (Bool done = false; !done;) {
    if (!feed(f)) break;
    Int pages = 0;
    while (ogg_sync_pageout(&sync, &page) > 0) {
      ++pages;
      // Ogg puts the first pages of its streams ahead of other pages, so a page without that mark
      // ends the search. It may already carry the next headers, so it is passed on; libogg refuses
      // it if it belongs to another stream.
      if (!ogg_page_bos(&page)) {
        if (headers) ogg_stream_pagein(&stream, &page);
        done = true;
        break;
      }
      ogg_stream_state trial;
      ogg_stream_init(&trial, ogg_page_serialno(&page));
      ogg_stream_pagein(&trial, &page);
      if (!headers && ogg_stream_packetout(&trial, &packet) > 0 &&
          th_decode_headerin(&info, &comment, &setup, &packet) > 0) {
        // The struct copy takes over the trial's buffers, which is why the trial is not cleared on
        // this path.
        stream = trial;
        streamMade_ = true;
        headers = 1;
      } else {
        ogg_stream_clear(&trial);
      }
    }
    if (!pages) break;
  }
  // The other two headers.
  while (headers >= 1 && headers < 3) {
    int r = ogg_stream_packetout(&stream, &packet);
    if (r < 0) return fail();
    if (r > 0) {
      // Zero means the packet is already video data, so a header is absent and the file is
      // refused.
      if (th_decode_headerin(&info, &comment, &setup, &packet) <= 0) return fail();
      ++headers;
      continue;
    }
    if (ogg_sync_pageout(&sync, &page) > 0) ogg_stream_pagein(&stream, &page);
    else if (!feed(f)) return fail();
  }
  if (headers == 3) {
    decoder = th_decode_alloc(&info, setup);
    if (!decoder) return fail();
  }
  if (setup) th_setup_free(setup);
  // Set to null so that the fail below cannot free it twice.
  setup = nullptr;
  if (!headers) return fail();
  while (ogg_sync_pageout(&sync, &page) > 0) ogg_stream_pagein(&stream, &page);
  return true;
}

Int Theora::nextFrame(Video &video, Flt &time) {
  if (!decoder) return 0;
  // A negative result, a gap in the data, is treated like an empty stream: more pages are read and
  // playback goes on.
  while (ogg_stream_packetout(&stream, &packet) <= 0) {
    if (video.file.pos() >= video.file.size() || !feed(video.file)) return 2;
    while (ogg_sync_pageout(&sync, &page) > 0) ogg_stream_pagein(&stream, &page);
  }
  ogg_int64_t granule = 0;
  if (th_decode_packetin(decoder, &packet, &granule) < 0) return 0;
  time = Flt(th_granule_time(decoder, granule));
  return 1;
}

void Theora::frameToImage(Video &video) {
  if (!decoder) return;
  th_ycbcr_buffer b;
  if (th_decode_ycbcr_out(decoder, b) != 0 || b[0].width <= 0 || b[0].height <= 0) return;
  Int x = Int(info.pic_x), y = Int(info.pic_y), w = Int(info.pic_width), h = Int(info.pic_height);
  Int yw = b[0].width, yh = b[0].height, cw = b[1].width, ch = b[1].height;
  // The picture lies inside the coded frame (the library checks the header).
  if (x + w > yw || y + h > yh) return;
  const Byte *py = b[0].data + x + Long(y) * b[0].stride;
  // Chroma offsets and sizes scale by the ratio of the planes. With luma 1920x1088 and chroma
  // 960x544, a picture 1080 high at y = 8 gives 540 chroma rows starting at row 4.
  Long cx = Long(x) * cw / yw, cy = Long(y) * ch / yh;
  const Byte *pu = b[1].data + cx + b[1].stride * cy;
  const Byte *pv = b[2].data + cx + b[2].stride * cy;
  video.setPlanes(w, h, Int(Long(w) * cw / yw), Int(Long(h) * ch / yh), py, pu, pv, b[0].stride, b[1].stride,
                  b[2].stride);
}
}  // namespace Ko
