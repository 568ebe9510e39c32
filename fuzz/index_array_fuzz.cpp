// Stored index arrays from arbitrary bytes: the first two bytes give the count asked for, the
// rest is the stream. A read never writes past the count, and values read back narrower than
// 32 bits stay within their width.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/log.h"
#include "engine/graphics/mesh_index.h"
#include "engine/io/file.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_seeds.h"

#define Check(condition) Ko::Fuzz::CheckAt((condition), "index array", __LINE__)

namespace {
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  Ko::SetLogFileName(Ko::String());
  // Twelve indices stored at every width, behind their count.
  Ko::Fuzz::WriteSeedsWhenAsked([] {
    Ko::Fuzz::Seeds out;
    for (Ko::Int bound : {200, 60000, 1 << 20, -1}) {
      Ko::Int values[12];
      for (Ko::Int i = 0; i < 12; ++i) values[i] = bound < 0 ? i * 0x1234567 : (i * 37) % bound;
      out.push_back(Ko::Fuzz::Record([&](Ko::File &f) { Ko::PutIndArray(f, values, 12, bound); }, {3, 0}));
    }
    return out;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  using namespace Ko;
  if (size < 3 || size > (1u << 20)) return 0;
  Int n = Int(data[0] | (data[1] << 8)) * 4;
  std::vector<Int> values(size_t(n) + 1, 0x5A5A5A5A);  // one guard entry past the count
  File f(data + 2, Int(size - 2));
  Int bits = data[2];
  Bool ok = GetIndArray(f, values.data(), n);
  Check(values[size_t(n)] == 0x5A5A5A5A);
  if (!ok) return 0;
  Int w = bits / 8;
  Check(w >= 1 && w <= 4);
  if (w < 4)
    for (Int i = 0; i < n; ++i) Check(UInt(values[size_t(i)]) < (1u << (8 * w)));
  // Written back with the bound of that width, the same bytes come out.
  File g;
  g.writeMem();
  Check(PutIndArray(g, values.data(), n, w == 4 ? -1 : Int(1u << (8 * (w - 1))) + 1));
  g.pos(0);
  std::vector<Int> again(size_t(n) + 1);
  Check(GetIndArray(g, again.data(), n));
  for (Int i = 0; i < n; ++i) Check(again[size_t(i)] == values[size_t(i)]);
  return 0;
}
