#pragma once
// A plain radix-2 transform for the tests that look at what is heard: spectra of clips,
// correlation of recordings. The size must be a power of two; the inverse is not scaled.
#include <complex>
#include <utility>
#include <vector>

namespace Ko::Test {
inline void Fft(std::vector<std::complex<double>> &a, bool inverse = false) {
  const size_t n = a.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> w = std::polar(1.0, (inverse ? 2 : -2) * 3.14159265358979 / double(len));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> x = 1;
      for (size_t k = 0; k < len / 2; ++k, x *= w) {
        const auto u = a[i + k], v = a[i + k + len / 2] * x;
        a[i + k] = u + v, a[i + k + len / 2] = u - v;
      }
    }
  }
}
}  // namespace Ko::Test
