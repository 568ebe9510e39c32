#pragma once
// A cipher for tests: every byte is combined with a value of its position.
#include <cstdint>

#include "engine/io/file.h"

namespace Ko::Test {
class XorCipher : public Cipher {
 public:
  explicit XorCipher(std::uint8_t key) : key_(key) {}
  void encrypt(void *dest, const void *src, Long size, Int offset) override { apply(dest, src, size, offset); }
  void decrypt(void *dest, const void *src, Long size, Int offset) override { apply(dest, src, size, offset); }

 private:
  void apply(void *dest, const void *src, Long size, Int offset) const {
    auto *d = static_cast<std::uint8_t *>(dest);
    auto *s = static_cast<const std::uint8_t *>(src);
    for (Long i = 0; i < size; ++i) d[i] = std::uint8_t(s[i] ^ key_ ^ ((std::uint32_t(offset) + std::uint32_t(i)) * 131u >> 3));
  }
  std::uint8_t key_;
};

}  // namespace Ko::Test
