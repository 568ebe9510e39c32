// BC6 (unsigned half floats) and BC7 blocks, with their partition, anchor and weight tables.
#include "engine/graphics/image_bc.h"

namespace Ko {
namespace {
// The block's 128 bits read from the lowest up.
struct Bits {
  // lo takes bytes 0 to 7 and hi bytes 8 to 15, lower-numbered bytes in the lower bits, so bit 0
  // of the block is the lowest bit of b[0].
  ULong lo, hi;
  // Position of the next unread bit. The BC7 decoders move it past the mode field, which is worked
  // out from the first byte without reading through here.
  Int at = 0;
  explicit Bits(const Byte *b) {
    lo = hi = 0;
    // Runs from the top byte down because each shift pushes the bytes already taken upwards.
    // Building the words by shifts gives the same value whatever the byte order of the machine.
    for (Int i = 7; i >= 0; --i) {
      lo = lo << 8 | b[i];
      hi = hi << 8 | b[i + 8];
    }
  }
  // Valid for i from 0 to 127; beyond that the shift count would reach the width of the word,
  // which is undefined.
  UInt bit(Int i) const { return UInt(i < 64 ? lo >> i : hi >> (i - 64)) & 1; }
  // The first bit read becomes the lowest of the result. A count of 0 returns 0 and leaves the
  // position alone, which is why the mode tables can give an absent field a width of 0.
  UInt read(Int n) {
    UInt v = 0;
    for (Int i = 0; i < n; ++i) v |= bit(at + i) << i;
    at += n;
    return v;
  }
};

// Subset of each texel (bit or two bits per texel, texel 0 lowest) of the two- and three-subset
// partitions.
constexpr UShort kPartition2[64] = {
    0xCCCC, 0x8888, 0xEEEE, 0xECC8, 0xC880, 0xFEEC, 0xFEC8, 0xEC80, 0xC800, 0xFFEC, 0xFE80, 0xE800, 0xFFE8,
    0xFF00, 0xFFF0, 0xF000, 0xF710, 0x008E, 0x7100, 0x08CE, 0x008C, 0x7310, 0x3100, 0x8CCE, 0x088C, 0x3110,
    0x6666, 0x366C, 0x17E8, 0x0FF0, 0x718E, 0x399C, 0xAAAA, 0xF0F0, 0x5A5A, 0x33CC, 0x3C3C, 0x55AA, 0x9696,
    0xA55A, 0x73CE, 0x13C8, 0x324C, 0x3BDC, 0x6996, 0xC33C, 0x9966, 0x0660, 0x0272, 0x04E4, 0x4E40, 0x2720,
    0xC936, 0x936C, 0x39C6, 0x639C, 0x9336, 0x9CC6, 0x817E, 0xE718, 0xCCF0, 0x0FCC, 0x7744, 0xEE22};
// Partition 0 ends in 0x50, so texels 0 and 1 belong to subset 0 and texels 2 and 3 to subset 1:
// for texel 2, (0xAA685050 >> 4) & 3 is 1.
constexpr UInt kPartition3[64] = {
    0xAA685050, 0x6A5A5040, 0x5A5A4200, 0x5450A0A8, 0xA5A50000, 0xA0A05050, 0x5555A0A0, 0x5A5A5050,
    0xAA550000, 0xAA555500, 0xAAAA5500, 0x90909090, 0x94949494, 0xA4A4A4A4, 0xA9A59450, 0x2A0A4250,
    0xA5945040, 0x0A425054, 0xA5A5A500, 0x55A0A0A0, 0xA8A85454, 0x6A6A4040, 0xA4A45000, 0x1A1A0500,
    0x0050A4A4, 0xAAA59090, 0x14696914, 0x69691400, 0xA08585A0, 0xAA821414, 0x50A4A450, 0x6A5A0200,
    0xA9A58000, 0x5090A0A8, 0xA8A09050, 0x24242424, 0x00AA5500, 0x24924924, 0x24499224, 0x50A50A50,
    0x500AA550, 0xAAAA4444, 0x66660000, 0xA5A0A5A0, 0x50A050A0, 0x69286928, 0x44AAAA44, 0x66666600,
    0xAA444444, 0x54A854A8, 0x95809580, 0x96969600, 0xA85454A8, 0x80959580, 0xAA141414, 0x96960000,
    0xAAAA1414, 0xA05050A0, 0xA0A5A5A0, 0x96000000, 0x40804080, 0xA9A8A9A8, 0xAAAAAA44, 0x2A4A5254};
// The texel whose index is stored a bit shorter, of the second subset (two subsets) and of the
// second and third (three subsets); subset 0's is texel 0.
constexpr Byte kAnchor2[64] = {15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 2,  8,  2,  2, 8,
                               8,  15, 2,  8,  2,  2,  8,  8,  2,  2,  15, 15, 6,  8,  2,  8,  15, 15, 2,  8,  2, 2,
                               2,  15, 15, 6,  6,  2,  6,  8,  15, 15, 2,  2,  15, 15, 15, 15, 15, 2,  2,  15};
// Indexed by partition like kPartition3 and must stay in step with it: partition 0 has 3 here, and
// texel 3 is indeed in subset 1 there.
constexpr Byte kAnchor3a[64] = {3, 3,  15, 15, 8, 3,  15, 15, 8,  8, 6,  6,  6,  5,  3, 3, 3, 3,  8,  15, 3, 3,
                                6, 10, 5,  8,  8, 6,  8,  5,  15, 15, 8, 15, 3,  5,  6, 10, 8, 15, 15, 3, 15, 5,
                                15, 15, 15, 15, 3, 15, 5,  5,  5,  8, 5,  10, 5,  10, 8, 13, 15, 12, 3, 3};
// The third subset's counterpart: partition 0 has 15, and the top two bits of 0xAA685050 put texel
// 15 in subset 2.
constexpr Byte kAnchor3b[64] = {15, 8,  8,  3,  15, 15, 3,  8, 15, 15, 15, 15, 15, 15, 15, 8,  15, 8,  15, 3, 15, 8,
                                15, 8,  3,  15, 6,  10, 15, 15, 10, 8, 15, 3,  15, 10, 10, 8,  9,  10, 6,  15, 8, 15,
                                3,  6,  6,  8,  15, 3,  15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 3,  15, 15, 8};

// Shares of the second endpoint in 64ths. The tables start at 0 and end at 64, so the lowest and
// highest index give the endpoints exactly, and opposite entries add up to 64, as 21 and 43 do.
constexpr Int kWeights2[4] = {0, 21, 43, 64};
constexpr Int kWeights3[8] = {0, 9, 18, 27, 37, 46, 55, 64};
constexpr Int kWeights4[16] = {0, 4, 9, 13, 17, 21, 26, 30, 34, 38, 43, 47, 51, 55, 60, 64};
// Every width but 2 and 3 gets the 4-bit table, including the 0 of a BC7 mode without second
// indices; that pointer is then not used.
const Int *WeightTable(Int bits) { return bits == 2 ? kWeights2 : bits == 3 ? kWeights3 : kWeights4; }

// Partition 0 of the two-subset table is 0xCCCC, binary 1100 for each row, so the two right-hand
// columns are subset 1. With a single subset the partition is ignored.
Int Subset(Int subsets, Int partition, Int texel) {
  if (subsets == 2) return (kPartition2[partition] >> texel) & 1;
  if (subsets == 3) return (kPartition3[partition] >> (2 * texel)) & 3;
  return 0;
}
// Must agree with the way the block was written: one wrong answer shifts every index after it,
// since ReadIndices takes them back to back.
Bool IsAnchor(Int subsets, Int partition, Int texel) {
  if (texel == 0) return true;
  if (subsets == 2) return texel == kAnchor2[partition];
  if (subsets == 3) return texel == kAnchor3a[partition] || texel == kAnchor3b[partition];
  return false;
}
// 16 indices of `bits` each, anchors one bit shorter.
void ReadIndices(Bits &in, Int bits, Int subsets, Int partition, Int out[16]) {
  // An anchor's missing bit is its top one and counts as 0, so a 3-bit anchor lies in 0 to 3. The
  // position must stand on the first index bit; 3-bit indices with two subsets take 16 * 3 - 2 =
  // 46 bits.
  for (Int i = 0; i < 16; ++i) out[i] = Int(in.read(IsAnchor(subsets, partition, i) ? bits - 1 : bits));
}
// Adding 32 before the shift rounds to nearest: from 0 to 255 with weight 21, (5355 + 32) >> 6 is
// 84. 16-bit endpoints from BC6 also stay well inside an Int, at about 4.2 million.
Int Mix(Int e0, Int e1, Int w) { return (e0 * (64 - w) + e1 * w + 32) >> 6; }

// BC7 -----------------------------------------------------------------------------------------
struct Bc7Mode {
  // Widths in bits, apart from the subset count and the two P flags. endpointP means one extra low
  // bit for each endpoint, sharedP one for each subset. alphaBits 0 means opaque; index2Bits 0
  // means colour and alpha share one index set.
  Byte subsets, partitionBits, rotationBits, selectorBits, colorBits, alphaBits, endpointP, sharedP, indexBits,
      index2Bits;
};
// Indexed by mode number. The widths have to fill the block exactly: mode 0 takes 1 mode bit, 4
// partition bits, 3 * 2 * 3 * 4 = 72 colour bits, 6 P bits and 45 index bits, 128 in all.
constexpr Bc7Mode kBc7Modes[8] = {
    {3, 4, 0, 0, 4, 0, 1, 0, 3, 0}, {2, 6, 0, 0, 6, 0, 0, 1, 3, 0}, {3, 6, 0, 0, 5, 0, 0, 0, 2, 0},
    {2, 6, 0, 0, 7, 0, 1, 0, 2, 0}, {1, 0, 2, 1, 5, 6, 0, 0, 2, 3}, {1, 0, 2, 0, 7, 8, 0, 0, 2, 2},
    {1, 0, 0, 0, 7, 7, 1, 0, 4, 0}, {2, 6, 0, 0, 5, 5, 1, 0, 2, 0}};

// Repeats the top bits in the empty low ones, so 0 stays 0 and the largest value becomes 255: with
// 5 bits, 31 gives 248 | 7. Needs n of at least 4, or the right shift would be negative; the modes
// arrive here with 5 or more.
Int Widen(Int v, Int n) { return n >= 8 ? v : (v << (8 - n)) | (v >> (2 * n - 8)); }

// Decodes by table: each field is taken in block order from one running position, so the reads
// cannot be reordered. The mode must be 0 to 7.
void Bc7General(const Byte *block, Int mode, Color out[16]) {
  const Bc7Mode &m = kBc7Modes[mode];
  Bits in(block);
  // The mode is written as that many zero bits and then a one, hence mode + 1 bits to skip.
  in.at = mode + 1;
  Int partition = Int(in.read(m.partitionBits));
  Int rotation = Int(in.read(m.rotationBits));
  Int selector = Int(in.read(m.selectorBits));
  Int ends = m.subsets * 2;
  // Room for three subsets of two endpoints. Subset s owns rows 2 * s and 2 * s + 1; column 3 is
  // alpha.
  Int e[6][4];
  // Values are stored channel by channel, the reds of all endpoints before the first green, so the
  // channel loop has to be the outer one.
  for (Int c = 0; c < 3; ++c)
    for (Int k = 0; k < ends; ++k) e[k][c] = Int(in.read(m.colorBits));
  // Alpha follows all the colours. The 255 of an opaque mode is already full width, and the tests
  // of ab below keep it from being extended.
  for (Int k = 0; k < ends; ++k) e[k][3] = m.alphaBits ? Int(in.read(m.alphaBits)) : 255;
  Int cb = m.colorBits, ab = m.alphaBits;
  // The P bits lie between the endpoints and the indices. They are added before widening because
  // they are real precision: in mode 6, 7 stored bits become 8 and need no widening at all.
  if (m.endpointP || m.sharedP) {
    Int p[6];
    if (m.endpointP)
      for (Int k = 0; k < ends; ++k) p[k] = Int(in.read(1));
    else
      for (Int s = 0; s < m.subsets; ++s) p[2 * s] = p[2 * s + 1] = Int(in.read(1));
    // The same P bit goes under every channel of an endpoint, alpha included where the mode stores
    // it.
    for (Int k = 0; k < ends; ++k) {
      for (Int c = 0; c < 3; ++c) e[k][c] = e[k][c] << 1 | p[k];
      if (ab) e[k][3] = e[k][3] << 1 | p[k];
    }
    ++cb;
    if (ab) ++ab;
  }
  for (Int k = 0; k < ends; ++k) {
    for (Int c = 0; c < 3; ++c) e[k][c] = Widen(e[k][c], cb);
    if (ab) e[k][3] = Widen(e[k][3], ab);
  }
  Int first[16], second[16];
  // This set comes first in the block. The second uses one subset and so only texel 0 as anchor;
  // the modes that have it are not partitioned.
  ReadIndices(in, m.indexBits, m.subsets, partition, first);
  if (m.index2Bits) ReadIndices(in, m.index2Bits, 1, 0, second);
  const Int *w1 = WeightTable(m.indexBits), *w2 = WeightTable(m.index2Bits);
  for (Int i = 0; i < 16; ++i) {
    Int s = Subset(m.subsets, partition, i);
    const Int *a = e[2 * s], *b = e[2 * s + 1];
    Int cw, aw;
    // second is left unset when the mode has no second indices, so this case must be tested before
    // it is looked at.
    if (!m.index2Bits) {
      cw = aw = w1[first[i]];
    } else if (selector) {
      // The selector hands the second set to colour. In mode 4 that gives colour the 3-bit indices
      // and alpha the 2-bit ones, instead of the other way round.
      cw = w2[second[i]];
      aw = w1[first[i]];
    } else {
      cw = w1[first[i]];
      aw = w2[second[i]];
    }
    Int v[4] = {Mix(a[0], b[0], cw), Mix(a[1], b[1], cw), Mix(a[2], b[2], cw), Mix(a[3], b[3], aw)};
    // Rotation 1, 2 or 3 swaps alpha with red, green or blue. It comes after mixing, since the
    // channel parked in alpha was stored and weighted as alpha.
    if (rotation) {
      Int t = v[3];
      v[3] = v[rotation - 1];
      v[rotation - 1] = t;
    }
    out[i] = Color(Byte(v[0]), Byte(v[1]), Byte(v[2]), Byte(v[3]));
  }
}

// Mode 1, the most common: two subsets, 6-bit colours with a shared bit per subset, 3-bit
// indices; the fields sit at fixed places.
void Bc7Mode1(const Byte *block, Color out[16]) {
  // Has to give the same texels as Bc7General would for mode 1, so a change to one path belongs in
  // the other too.
  Bits in(block);
  in.at = 2;
  Int partition = Int(in.read(6));
  Int e[4][3];
  for (Int c = 0; c < 3; ++c)
    for (Int k = 0; k < 4; ++k) e[k][c] = Int(in.read(6));
  // One bit for each subset: endpoints 0 and 1 take p0, endpoints 2 and 3 take p1.
  Int p0 = Int(in.read(1)), p1 = Int(in.read(1));
  for (Int k = 0; k < 4; ++k)
    for (Int c = 0; c < 3; ++c) {
      Int v = e[k][c] << 1 | (k < 2 ? p0 : p1);
      // Widen for exactly 7 bits, written out: 64 becomes 129 and 127 becomes 255.
      e[k][c] = v << 1 | v >> 6;
    }
  Int anchor = kAnchor2[partition];
  UInt subsets = kPartition2[partition];
  for (Int i = 0; i < 16; ++i) {
    // The index is read and used at once, without an array, so texels must be visited in order.
    // With 2 + 6 + 72 + 2 bits before them, the 46 index bits end the block at 128.
    Int w = kWeights3[in.read(i == 0 || i == anchor ? 2 : 3)];
    Int s = (subsets >> i) & 1;
    const Int *a = e[2 * s], *b = e[2 * s + 1];
    out[i] = Color(Byte(Mix(a[0], b[0], w)), Byte(Mix(a[1], b[1], w)), Byte(Mix(a[2], b[2], w)), 255);
  }
}

// BC6 -----------------------------------------------------------------------------------------
// Where each endpoint field bit of a mode lies: runs of bits, in block order, of one field
// (0..11: r0 g0 b0 r1 g1 b1 r2 g2 b2 r3 g3 b3), from bit `first` counting up or (reversed) down.
struct Run {
  Byte field, first, count, reversed;
};
// The order makes a field's number endpoint * 3 + channel, which DecodeBC6 uses directly as an
// index into its endpoint array.
enum : Byte { R0, G0, B0, R1, G1, B1, R2, G2, B2, R3, G3, B3 };
struct Bc6Mode {
  Byte bits;  // of the mode field: 2 or 5
  // regions is 1 or 2 and also settles the index width and whether a partition is stored.
  // transformed means the other endpoints are signed differences from the first.
  Byte regions, transformed;
  Byte precision;          // of the base endpoint
  // Used only as the sign position of those differences; the number of bits actually read comes
  // from the runs.
  Byte delta[3];           // of the other endpoints, red, green, blue
  // Unused entries are zero, and a count of 0 ends the list.
  Run runs[32];
};
// One-bit runs are written {field, bit, 1, 0}.
constexpr Bc6Mode kBc6Modes[14] = {
    // 0b00: 10.5.5.5
    {2, 2, 1, 10, {5, 5, 5}, {{G2, 4, 1, 0}, {B2, 4, 1, 0}, {B3, 4, 1, 0}, {R0, 0, 10, 0}, {G0, 0, 10, 0},
                              {B0, 0, 10, 0}, {R1, 0, 5, 0}, {G3, 4, 1, 0}, {G2, 0, 4, 0}, {G1, 0, 5, 0},
                              {B3, 0, 1, 0}, {G3, 0, 4, 0}, {B1, 0, 5, 0}, {B3, 1, 1, 0}, {B2, 0, 4, 0},
                              {R2, 0, 5, 0}, {B3, 2, 1, 0}, {R3, 0, 5, 0}, {B3, 3, 1, 0}}},
    // 0b01: 7.6.6.6
    {2, 2, 1, 7, {6, 6, 6}, {{G2, 5, 1, 0}, {G3, 4, 1, 0}, {G3, 5, 1, 0}, {R0, 0, 7, 0}, {B3, 0, 1, 0},
                             {B3, 1, 1, 0}, {B2, 4, 1, 0}, {G0, 0, 7, 0}, {B2, 5, 1, 0}, {B3, 2, 1, 0},
                             {G2, 4, 1, 0}, {B0, 0, 7, 0}, {B3, 3, 1, 0}, {B3, 5, 1, 0}, {B3, 4, 1, 0},
                             {R1, 0, 6, 0}, {G2, 0, 4, 0}, {G1, 0, 6, 0}, {G3, 0, 4, 0}, {B1, 0, 6, 0},
                             {B2, 0, 4, 0}, {R2, 0, 6, 0}, {R3, 0, 6, 0}}},
    // 0b00010: 11.5.4.4
    {5, 2, 1, 11, {5, 4, 4}, {{R0, 0, 10, 0}, {G0, 0, 10, 0}, {B0, 0, 10, 0}, {R1, 0, 5, 0}, {R0, 10, 1, 0},
                              {G2, 0, 4, 0}, {G1, 0, 4, 0}, {G0, 10, 1, 0}, {B3, 0, 1, 0}, {G3, 0, 4, 0},
                              {B1, 0, 4, 0}, {B0, 10, 1, 0}, {B3, 1, 1, 0}, {B2, 0, 4, 0}, {R2, 0, 5, 0},
                              {B3, 2, 1, 0}, {R3, 0, 5, 0}, {B3, 3, 1, 0}}},
    // 0b00110: 11.4.5.4
    {5, 2, 1, 11, {4, 5, 4}, {{R0, 0, 10, 0}, {G0, 0, 10, 0}, {B0, 0, 10, 0}, {R1, 0, 4, 0}, {R0, 10, 1, 0},
                              {G3, 4, 1, 0}, {G2, 0, 4, 0}, {G1, 0, 5, 0}, {G0, 10, 1, 0}, {G3, 0, 4, 0},
                              {B1, 0, 4, 0}, {B0, 10, 1, 0}, {B3, 1, 1, 0}, {B2, 0, 4, 0}, {R2, 0, 4, 0},
                              {B3, 0, 1, 0}, {B3, 2, 1, 0}, {R3, 0, 4, 0}, {G2, 4, 1, 0}, {B3, 3, 1, 0}}},
    // 0b01010: 11.4.4.5
    {5, 2, 1, 11, {4, 4, 5}, {{R0, 0, 10, 0}, {G0, 0, 10, 0}, {B0, 0, 10, 0}, {R1, 0, 4, 0}, {R0, 10, 1, 0},
                              {B2, 4, 1, 0}, {G2, 0, 4, 0}, {G1, 0, 4, 0}, {G0, 10, 1, 0}, {B3, 0, 1, 0},
                              {G3, 0, 4, 0}, {B1, 0, 5, 0}, {B0, 10, 1, 0}, {B2, 0, 4, 0}, {R2, 0, 4, 0},
                              {B3, 1, 1, 0}, {B3, 2, 1, 0}, {R3, 0, 4, 0}, {B3, 4, 1, 0}, {B3, 3, 1, 0}}},
    // 0b01110: 9.5.5.5
    {5, 2, 1, 9, {5, 5, 5}, {{R0, 0, 9, 0}, {B2, 4, 1, 0}, {G0, 0, 9, 0}, {G2, 4, 1, 0}, {B0, 0, 9, 0},
                             {B3, 4, 1, 0}, {R1, 0, 5, 0}, {G3, 4, 1, 0}, {G2, 0, 4, 0}, {G1, 0, 5, 0},
                             {B3, 0, 1, 0}, {G3, 0, 4, 0}, {B1, 0, 5, 0}, {B3, 1, 1, 0}, {B2, 0, 4, 0},
                             {R2, 0, 5, 0}, {B3, 2, 1, 0}, {R3, 0, 5, 0}, {B3, 3, 1, 0}}},
    // 0b10010: 8.6.5.5
    {5, 2, 1, 8, {6, 5, 5}, {{R0, 0, 8, 0}, {G3, 4, 1, 0}, {B2, 4, 1, 0}, {G0, 0, 8, 0}, {B3, 2, 1, 0},
                             {G2, 4, 1, 0}, {B0, 0, 8, 0}, {B3, 3, 1, 0}, {B3, 4, 1, 0}, {R1, 0, 6, 0},
                             {G2, 0, 4, 0}, {G1, 0, 5, 0}, {B3, 0, 1, 0}, {G3, 0, 4, 0}, {B1, 0, 5, 0},
                             {B3, 1, 1, 0}, {B2, 0, 4, 0}, {R2, 0, 6, 0}, {R3, 0, 6, 0}}},
    // 0b10110: 8.5.6.5
    {5, 2, 1, 8, {5, 6, 5}, {{R0, 0, 8, 0}, {B3, 0, 1, 0}, {B2, 4, 1, 0}, {G0, 0, 8, 0}, {G2, 5, 1, 0},
                             {G2, 4, 1, 0}, {B0, 0, 8, 0}, {G3, 5, 1, 0}, {B3, 4, 1, 0}, {R1, 0, 5, 0},
                             {G3, 4, 1, 0}, {G2, 0, 4, 0}, {G1, 0, 6, 0}, {G3, 0, 4, 0}, {B1, 0, 5, 0},
                             {B3, 1, 1, 0}, {B2, 0, 4, 0}, {R2, 0, 5, 0}, {B3, 2, 1, 0}, {R3, 0, 5, 0},
                             {B3, 3, 1, 0}}},
    // 0b11010: 8.5.5.6
    {5, 2, 1, 8, {5, 5, 6}, {{R0, 0, 8, 0}, {B3, 1, 1, 0}, {B2, 4, 1, 0}, {G0, 0, 8, 0}, {B2, 5, 1, 0},
                             {G2, 4, 1, 0}, {B0, 0, 8, 0}, {B3, 5, 1, 0}, {B3, 4, 1, 0}, {R1, 0, 5, 0},
                             {G3, 4, 1, 0}, {G2, 0, 4, 0}, {G1, 0, 5, 0}, {B3, 0, 1, 0}, {G3, 0, 4, 0},
                             {B1, 0, 6, 0}, {B2, 0, 4, 0}, {R2, 0, 5, 0}, {B3, 2, 1, 0}, {R3, 0, 5, 0},
                             {B3, 3, 1, 0}}},
    // 0b11110: 6.6.6.6, endpoints stored as they are
    {5, 2, 0, 6, {6, 6, 6}, {{R0, 0, 6, 0}, {G3, 4, 1, 0}, {B3, 0, 1, 0}, {B3, 1, 1, 0}, {B2, 4, 1, 0},
                             {G0, 0, 6, 0}, {G2, 5, 1, 0}, {B2, 5, 1, 0}, {B3, 2, 1, 0}, {G2, 4, 1, 0},
                             {B0, 0, 6, 0}, {G3, 5, 1, 0}, {B3, 3, 1, 0}, {B3, 5, 1, 0}, {B3, 4, 1, 0},
                             {R1, 0, 6, 0}, {G2, 0, 4, 0}, {G1, 0, 6, 0}, {G3, 0, 4, 0}, {B1, 0, 6, 0},
                             {B2, 0, 4, 0}, {R2, 0, 6, 0}, {R3, 0, 6, 0}}},
    // 0b00011: 10.10, stored as they are
    {5, 1, 0, 10, {10, 10, 10}, {{R0, 0, 10, 0}, {G0, 0, 10, 0}, {B0, 0, 10, 0}, {R1, 0, 10, 0}, {G1, 0, 10, 0},
                                 {B1, 0, 10, 0}}},
    // 0b00111: 11.9
    {5, 1, 1, 11, {9, 9, 9}, {{R0, 0, 10, 0}, {G0, 0, 10, 0}, {B0, 0, 10, 0}, {R1, 0, 9, 0}, {R0, 10, 1, 0},
                              {G1, 0, 9, 0}, {G0, 10, 1, 0}, {B1, 0, 9, 0}, {B0, 10, 1, 0}}},
    // 0b01011: 12.8, the base's top bits stored highest first
    {5, 1, 1, 12, {8, 8, 8}, {{R0, 0, 10, 0}, {G0, 0, 10, 0}, {B0, 0, 10, 0}, {R1, 0, 8, 0}, {R0, 11, 2, 1},
                              {G1, 0, 8, 0}, {G0, 11, 2, 1}, {B1, 0, 8, 0}, {B0, 11, 2, 1}}},
    // 0b01111: 16.4
    {5, 1, 1, 16, {4, 4, 4}, {{R0, 0, 10, 0}, {G0, 0, 10, 0}, {B0, 0, 10, 0}, {R1, 0, 4, 0}, {R0, 15, 6, 1},
                              {G1, 0, 4, 0}, {G0, 15, 6, 1}, {B1, 0, 4, 0}, {B0, 15, 6, 1}}},
};

// The mode of a block: an index into kBc6Modes, or -1 for the reserved values.
Int Bc6ModeOf(Bits &in) {
  // Leaves the position just after the mode field, where the first run starts. Low bits 00 and 01
  // are complete modes; 10 and 11 announce three more bits, which go above the first two.
  UInt m = in.read(2);
  if (m < 2) return Int(m);
  m |= in.read(3) << 2;
  switch (m) {
    case 0b00010: return 2;
    case 0b00110: return 3;
    case 0b01010: return 4;
    case 0b01110: return 5;
    case 0b10010: return 6;
    case 0b10110: return 7;
    case 0b11010: return 8;
    case 0b11110: return 9;
    case 0b00011: return 10;
    case 0b00111: return 11;
    case 0b01011: return 12;
    case 0b01111: return 13;
    default: return -1;
  }
}

// Flips the sign bit and takes its weight away: with 5 bits, 31 gives 15 - 16 = -1 and 15 gives 31
// - 16 = 15. v must have nothing set above the given width.
Int SignExtend(Int v, Int bits) { return (v ^ (1 << (bits - 1))) - (1 << (bits - 1)); }

// Spreads a value over 0 to 0xFFFF. Both ends map exactly and the rest land mid-step: at precision
// 10, 512 becomes (16777216 + 16384) >> 9 = 32800.
Int Unquantize(Int v, Int precision) {
  if (precision >= 15) return v;
  if (v == 0) return 0;
  if (v == (1 << precision) - 1) return 0xFFFF;
  return (v * 32768 + 16384) >> (precision - 1);
}
}  // namespace

Bool DecodeBC7(const Byte *block, Color out[16]) {
  // The mode is the position of the lowest set bit of the first byte, so 0x40 is mode 6. A zero
  // byte is no mode: the texels get default colours and the result is false.
  Int mode = 0;
  while (mode < 8 && !(block[0] >> mode & 1)) ++mode;
  if (mode == 8) {
    for (Int i = 0; i < 16; ++i) out[i] = Color();
    return false;
  }
  if (mode == 1) Bc7Mode1(block, out);
  else Bc7General(block, mode, out);
  return true;
}

Bool DecodeBC6(const Byte *block, VecH out[16]) {
  Bits in(block);
  Int mi = Bc6ModeOf(in);
  if (mi < 0) {
    for (Int i = 0; i < 16; ++i) out[i] = VecH();
    return false;
  }
  const Bc6Mode &m = kBc6Modes[mi];
  // Must start at zero, because the runs put their bits in with OR and one field can be spread
  // over several runs.
  Int e[12] = {};
  for (const Run &r : m.runs) {
    if (!r.count) break;
    // A reversed run counts down: {R0, 11, 2, 1} fills bit 11 and then bit 10.
    for (Int k = 0; k < r.count; ++k) e[r.field] |= Int(in.read(1)) << (r.reversed ? r.first - k : r.first + k);
  }
  Int partition = m.regions == 2 ? Int(in.read(5)) : 0;
  Int ends = m.regions * 2;
  Int mask = (1 << m.precision) - 1;
  // The differences all refer to the first endpoint of the first region, also those of the second
  // region. Starting at k = 1 keeps that base unchanged while it is in use.
  if (m.transformed)
    for (Int k = 1; k < ends; ++k)
      for (Int c = 0; c < 3; ++c) {
        Int &v = e[k * 3 + c];
        // The sum wraps within the precision: at 10 bits, 1020 + 5 gives 1. Leaving the mask out
        // would pass values out of range to Unquantize.
        v = (e[c] + SignExtend(v, m.delta[c])) & mask;
      }
  for (Int k = 0; k < ends * 3; ++k) e[k] = Unquantize(e[k], m.precision);
  Int idx[16];
  ReadIndices(in, m.regions == 2 ? 3 : 4, m.regions, partition, idx);
  const Int *w = WeightTable(m.regions == 2 ? 3 : 4);
  for (Int i = 0; i < 16; ++i) {
    Int s = Subset(m.regions, partition, i);
    const Int *a = e + s * 6, *b = a + 3;
    UShort h[3];
    // Scales the mixed value to the bit pattern of a half float, not to its numeric value: 65535 *
    // 31 >> 6 is 0x7BFF, the largest finite half, so infinity and NaN cannot come out.
    for (Int c = 0; c < 3; ++c) h[c] = UShort((Mix(a[c], b[c], w[idx[i]]) * 31) >> 6);
    out[i] = VecH(Half::Bits(h[0]), Half::Bits(h[1]), Half::Bits(h[2]));
  }
  return true;
}
}  // namespace Ko
