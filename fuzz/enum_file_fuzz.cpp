// Enum files from arbitrary bytes: loading, then every element found again by its name, its id
// and its id's last word through the order the file stored (or that was built for it).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/chars.h"
#include "engine/core/log.h"
#include "engine/core/string.h"
#include "engine/io/enum_file.h"
#include "engine/io/file.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_seeds.h"
#include "tests/engine/io/enum_writer.h"

// A macro, so that __LINE__ gives the line of the check that failed.
#define Check(condition) Ko::Fuzz::CheckAt((condition), "enum", __LINE__)

namespace {
using namespace Ko;

void CheckEnum(const Enum &e) {
  Int n = e.count();
  // Two index entries per element: three elements need six.
  Check(e.order.count() == 2 * n);
  // As UInt a negative index becomes huge, so one comparison refuses both -1 and n.
  for (Int i = 0; i < 2 * n; ++i) Check(UInt(e.order[i]) < UInt(n));
  for (Int i = 0; i < n; ++i) {
    const Enum::Elm &elm = e[i];
    // The name must end inside its array before the lookups below use it as text.
    Check(std::memchr(elm.name, 0, sizeof(elm.name)) != nullptr);
    Int by_name = e.find(elm.name);
    // Names may repeat, so the lookup may answer with another element of equal name; an empty name
    // must give -1.
    Check(elm.name[0] ? by_name >= 0 && Compare(e[by_name].name, elm.name, false) == 0 : by_name == -1);
    Int by_id = e.find(elm.id);
    Check(elm.id.valid() ? by_id >= 0 && e[by_id].id == elm.id : by_id == -1);
    Int by_key = e.find(elm.id.i[3]);
    // Different ids can share a last word, so only that word is compared; zero must find nothing.
    Check(elm.id.i[3] ? by_key >= 0 && e[by_key].id.i[3] == elm.id.i[3] : by_key == -1);
    Check(e.elmID(i) == elm.id);
  }
  // With no elements these are indexes -1 and 0.
  Check(!e.elmID(-1).valid() && !e.elmID(n).valid());
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  SetLogFileName(String());
  Fuzz::WriteSeedsWhenAsked([] {
    // Listed order, name order (Iron, Stone, wood) and last-word order (wood, Iron, Stone) all
    // differ, so mixed-up orders show.
    const std::vector<EnumWriter::Item> items = {{"Stone", UID(1u, 2u, 3u, 0x30000000u)},
                                                 {"wood", UID(5u, 6u, 7u, 0x10000000u)},
                                                 {"Iron", UID(9u, 10u, 11u, 0x20000000u)}};
    Fuzz::Seeds out;
    File f;
    EnumWriter::WriteEnum0(f, "OBJ", {"abc", "Zed"});
    out.push_back(Fuzz::Written(f));
    for (UInt version : {1u, 2u, 3u}) {
      EnumWriter::WriteEnum(f, version, "Material", items);
      out.push_back(Fuzz::Written(f));
    }
    return out;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size > (1u << 20)) return 0;
  File f(data, Int(size));
  Enum e;
  if (e.load(f)) {
    CheckEnum(e);
  } else {
    // Elements read before the fault must be gone too.
    Check(e.count() == 0 && e.order.count() == 0 && e.name.length() == 0);
  }
  return 0;
}
