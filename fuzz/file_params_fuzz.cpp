// File names with parameters ("name?key=value?key") from arbitrary text, two bytes a character:
// what decodes encodes to a text that decodes to the same name and parameters, and encodes to
// the same text again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/io/file_params.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_seeds.h"

#define Check(condition) Ko::Fuzz::CheckAt((condition), "file params", __LINE__)

using namespace Ko;

namespace {
Fuzz::Seed Utf16(const char16_t *text) {
  const std::u16string s(text);
  const Byte *b = reinterpret_cast<const Byte *>(s.data());
  return Fuzz::Seed(b, b + s.size() * 2);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // Names as the content and the image and sound readers give them.
  Fuzz::WriteSeedsWhenAsked([] {
    return Fuzz::Seeds{Utf16(u"Img/wood.img?mip=0?srgb"), Utf16(u"a?k=b=c"), Utf16(u"Sound/door.wav"),
                       Utf16(u"??=v?x="), Utf16(u"Gui/\u00e9t\u00e9.font?size=12")};
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size > 8192) return 0;
  std::u16string chars(size / 2, u'\0');
  for (size_t i = 0; i < chars.size(); ++i) chars[i] = char16_t(data[2 * i] | data[2 * i + 1] << 8);
  const String text(chars.c_str());
  const FileParams first(text);
  const String encoded = first.encode();
  const FileParams second(encoded);
  Check(second.name == first.name && second.params.count() == first.params.count());
  for (Int i = 0; i < first.params.count(); ++i)
    Check(second.params[i].name == first.params[i].name && second.params[i].value == first.params[i].value);
  Check(second.encode() == encoded);
  return 0;
}
