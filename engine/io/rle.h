#pragma once
// The engine's run-length payload: a sequence of tokens, each an unsigned varint h.
// Even h: h / 2 + 1 literal bytes follow. Odd h: one byte follows, repeated (h >> 1) + 3 times.
// No count and no end mark: the payload ends with its packed size.
#include "engine/core/types.h"
#include "engine/io/file.h"

namespace Ko {
// Encodes everything from src's position to its end, appending the tokens at dest's position.
// The result is dest's ok (false at once when the input cannot be read whole or a literal run
// cannot be written).
Bool CompressRLE(File &src, File &dest);
// Decodes packed bytes from src into dest; true when both kept ok and exactly full bytes came.
// A run that would pass full fails at once, whatever dest is.
Bool DecompressRLE(File &src, File &dest, Long packed, Long full);
// The number of bytes the next packed bytes of src decode to, found by walking the tokens without
// producing them; -1 when the tokens are damaged or the total passes limit. src's position is
// left as it was.
Long MeasureRLE(File &src, Long packed, Long limit);
}  // namespace Ko
