#pragma once
// Two captures of the played game compared in a box: how much of it a window or a mark changed.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/png_file.h"

namespace Play {
struct Picture {
  std::vector<unsigned char> rgb;
  int width = 0, height = 0;
  bool read(const std::string &path) { return Ko::Test::ReadPng(path, PNG_FORMAT_RGB, rgb, width, height); }
};

// The share of the pixels of the box (fractions of the picture, from its top left) that differ
// between two pictures of one size by more than a little in some channel.
inline double ChangedShare(const Picture &a, const Picture &b, double x0, double y0, double x1, double y1) {
  const int ax = int(x0 * a.width), ay = int(y0 * a.height), bx = int(x1 * a.width), by = int(y1 * a.height);
  int changed = 0, all = 0;
  for (int y = ay; y < by; ++y)
    for (int x = ax; x < bx; ++x) {
      const size_t i = (size_t(y) * a.width + x) * 3;
      int most = 0;
      for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c])));
      changed += most > 24 ? 1 : 0;
      ++all;
    }
  return all ? double(changed) / all : 0;
}
}  // namespace Play
