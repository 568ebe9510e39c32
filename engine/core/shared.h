#pragma once
// Small functions shared by unrelated modules: fractions to bytes, power-of-two sizes, a pool of
// reusable ids, the predefined XML entities and strings that carry raw bytes.
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/core/types.h"

namespace Ko {
// truncate(x * 256 + 0.5) - 1, limited to 0..255: 1 gives 255, 0.5 gives 127; NaN gives 0.
Byte FltToByte(Flt x);
// The same over 0..2: truncate(x * 128 + 0.5) - 1, so 1 gives 127.
Byte FltToByte2(Flt x);
// truncate(x * 255 + 0.5), limited to 0..255: 0.5 gives 128, 0.2 gives 51; NaN gives 0.
Byte FltToByteRounded(Flt x);

// The power of two p with p <= n < 2p, or 2p when n is above 1.5 p; 0 for 0 and 2^31 for every
// n from 2^31 up.
UInt NearestPow2(UInt n);
// The smallest k with 2^k >= n: 0 for n <= 1.
Int CeilLog2(ULong n);

// Small integer ids handed out and given back (the physics actors' collision-ignore ids).
struct IdPool {
  UInt next = 0;       // the lowest id never handed out since the pool was last empty
  Memc<UInt> returned; // given back and not handed out again

  UInt take();
  // Ids never handed out are ignored. Giving back the last id out empties the pool.
  void giveBack(UInt id);
};

// "&lt;", "&gt;", "&apos;", "&quot;" and "&amp;" become their characters, in one pass; any
// other '&' (numeric references too) stays as it is.
String DecodeXmlEntities(const String &text);

// A string whose characters hold the bytes two by two, the first byte in the low half; an odd
// last byte gets a zero high half. Empty for no data or a count of 0 or less.
String StringFromBytes(const void *data, Int size);
// The reverse: true when the string is exactly (size + 1) / 2 characters long, then copying
// size bytes of it to dest when dest is given.
Bool StringToBytes(const String &text, void *dest, Int size);
}  // namespace Ko
