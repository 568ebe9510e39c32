#pragma once
// Ogg pages of a logical stream appended to the bytes of a file being written.
#include <ogg/ogg.h>

#include <cstdint>
#include <vector>

namespace Ko::OggWriter {
// The pages the stream has ready (every page held back too when forced).
inline void OggFlush(ogg_stream_state &os, std::vector<uint8_t> &out, bool force) {
  ogg_page page;
  while (force ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page)) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  }
}
}  // namespace Ko::OggWriter
