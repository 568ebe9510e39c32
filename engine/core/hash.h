#pragma once
// The two checksums of the engine: the IEEE 802.3 CRC-32 (reflected, 0xEDB88320) and MD5.
#include "engine/core/types.h"
#include "engine/core/uid.h"

namespace Ko {
// Entry i is the CRC-32 remainder of the single byte i; filled by InitCRC32.
extern UInt CRC32Table[256];

// Fills the table; later calls do nothing. The application calls it once at start-up.
void InitCRC32();

// The standard CRC-32 of the bytes (initial value and final mask 0xFFFFFFFF). Passing the
// result of one range as `crc` continues over the next range. Fills the table when needed.
UInt CRC32(const void *data, Long size, UInt crc = 0);

// An MD5 context: add bytes in any number of parts, then finish.
struct MD5 {
  Byte block[64];  // the bytes of the unfinished block
  UInt bits[2];    // message length in bits, low word first
  Byte finished;   // 0 while bytes may be added
  UInt state[4];   // A, B, C, D

  MD5() { reset(); }
  MD5 &reset();
  // A size of 0 or less adds nothing; so does any call after finish.
  MD5 &update(const void *data, Int size);
  // Pads and closes the message (once); the digest is A, B, C, D, each little-endian.
  UID finish();
};

// The digest of the bytes; a size of 0 or less gives the digest of the empty message.
UID MD5Digest(const void *data, Int size);
}  // namespace Ko
