// Classifying a data line into bit masks, and measuring runs of fields on them.
#include "subset/field_masks.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using Bits = FieldMasks::Bits;
constexpr std::size_t kWords = FieldMasks::kWords;
constexpr std::size_t kBits = FieldMasks::kBits;
constexpr std::size_t kLineWidth = 255;

// Bits from..to-1 of word w.
std::uint64_t WordRange(std::size_t w, std::size_t from, std::size_t to) {
  const std::size_t base = w * 64;
  if (to <= base || from >= base + 64) return 0;
  const std::size_t lo = from > base ? from - base : 0;
  const std::size_t hi = std::min<std::size_t>(to - base, 64);
  const std::uint64_t upTo = hi == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << hi) - 1;
  return upTo & (~std::uint64_t{0} << lo);
}

// Bits from..to-1 of every word.
void Range(std::size_t from, std::size_t to, Bits& out) {
  for (std::size_t w = 0; w < kWords; ++w) out[w] = WordRange(w, from, to);
}

// Whether some aligned group of 16 (32) bits of x is all clear: the zero-lane test, exact for
// "some lane", with no branch per lane.
bool HasClearGroup16(std::uint64_t x) {
  return ((x - 0x0001000100010001u) & ~x & 0x8000800080008000u) != 0;
}
bool HasClearGroup32(std::uint64_t x) {
  return ((x - 0x0000000100000001u) & ~x & 0x8000000080000000u) != 0;
}

int CountBits(std::uint64_t x) {
  x = x - ((x >> 1) & 0x5555555555555555u);
  x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
  x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fu;
  return static_cast<int>((x * 0x0101010101010101u) >> 56);
}

// The first position from `from` on whose bit is set, or kBits.
std::size_t FirstSet(const Bits& x, std::size_t from) {
  for (std::size_t w = from / 64; w < kWords; ++w) {
    const std::uint64_t found = x[w] & (~std::uint64_t{0} << (w == from / 64 ? from % 64 : 0));
    if (found != 0) return w * 64 + static_cast<std::size_t>(__builtin_ctzll(found));
  }
  return kBits;
}

}  // namespace

FieldMasks::FieldMasks(std::string_view line) {
  size_ = std::min(line.size(), kLineWidth);
  alignas(16) char padded[kBits];
  if (size_ > 0) std::memcpy(padded, line.data(), size_);
  std::memset(padded + size_, ' ', kBits - size_);
#if defined(__SSE2__)
  const __m128i blank = _mm_set1_epi8(' ');
  const __m128i quote = _mm_set1_epi8('"');
  for (std::size_t w = 0; w < kWords; ++w) {
    std::uint64_t blanks = 0;
    std::uint64_t quotes = 0;
    for (std::size_t part = 0; part < 4; ++part) {
      const __m128i chunk =
          _mm_load_si128(reinterpret_cast<const __m128i*>(padded + w * 64 + part * 16));
      const auto shift = static_cast<unsigned>(part * 16);
      blanks |= static_cast<std::uint64_t>(
                    static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, blank))))
                << shift;
      quotes |= static_cast<std::uint64_t>(
                    static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, quote))))
                << shift;
    }
    blank_[w] = blanks;
    quote_[w] = quotes;
  }
#else
  for (std::size_t w = 0; w < kWords; ++w) {
    std::uint64_t blanks = 0;
    std::uint64_t quotes = 0;
    for (std::size_t i = 0; i < 64; ++i) {
      blanks |= static_cast<std::uint64_t>(padded[w * 64 + i] == ' ') << i;
      quotes |= static_cast<std::uint64_t>(padded[w * 64 + i] == '"') << i;
    }
    blank_[w] = blanks;
    quote_[w] = quotes;
  }
#endif
}

bool FieldMasks::PlainFieldsEnd(std::size_t at, int fields, std::size_t& end) const {
  if (fields < 1 || at >= size_) return false;
  Bits rest;
  Range(at, kBits, rest);
  Bits others;
  Bits starts;
  std::uint64_t quotes = 0;
  for (std::size_t w = 0; w < kWords; ++w) {
    quotes |= quote_[w] & rest[w];
    // A field starts where a character that is not a blank follows a blank (or the line's
    // start); past the end everything is blank, so no field starts there.
    others[w] = ~blank_[w];
    const std::uint64_t before = (others[w] << 1) | (w > 0 ? (~blank_[w - 1]) >> 63 : 0);
    starts[w] = others[w] & ~before & rest[w];
  }
  if (quotes != 0) return false;

  // The start of the last field wanted.
  std::size_t last = kBits;
  int remaining = fields;
  for (std::size_t w = at / 64; w < kWords; ++w) {
    std::uint64_t x = starts[w];
    const int n = CountBits(x);
    if (n < remaining) {
      remaining -= n;
      continue;
    }
    while (--remaining > 0) x &= x - 1;
    last = w * 64 + static_cast<std::size_t>(__builtin_ctzll(x));
    break;
  }
  if (last >= size_) return false;
  end = std::min(FirstSet(blank_, last), size_);

  // Every run that starts in the stretch lies wholly in it: the stretch begins just after a
  // field and ends at the end of one. A field of 31 characters or more fills an aligned group
  // of 16 bits of the non-blanks, a run of 63 blanks or more (so every run longer than
  // kPlainBlanks) one of 32 bits of the blanks; a group that is all set inside the stretch is
  // one whose complement, outside bits cleared, is all clear.
  Bits stretch;
  Range(at, end, stretch);
  for (std::size_t w = 0; w < kWords; ++w) {
    if (HasClearGroup16(~(others[w] & stretch[w]))) return false;
    if (HasClearGroup32(~(blank_[w] & stretch[w]))) return false;
  }
  return true;
}
