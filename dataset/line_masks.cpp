// Classifying a data line into bit masks, and finding and measuring its fields on them.
#include "dataset/line_masks.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using Bits = LineMasks::Bits;
constexpr std::size_t kWords = LineMasks::kWords;
constexpr std::size_t kBits = LineMasks::kBits;
constexpr std::uint64_t kAll = ~std::uint64_t{0};

// Bits from..to-1 of word w.
std::uint64_t WordRange(std::size_t w, std::size_t from, std::size_t to) {
  const std::size_t base = w * 64;
  if (to <= base || from >= base + 64) return 0;
  const std::size_t lo = from > base ? from - base : 0;
  const std::size_t hi = std::min<std::size_t>(to - base, 64);
  const std::uint64_t upTo = hi == 64 ? kAll : (std::uint64_t{1} << hi) - 1;
  return upTo & (kAll << lo);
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

// The lowest set bit's position; 63 when x is 0, which the callers write only to slots that
// they do not count.
unsigned LowestBit(std::uint64_t x) {
  return static_cast<unsigned>(__builtin_ctzll(x | (std::uint64_t{1} << 63)));
}

// The first position from `from` on whose bit is set, or kBits.
std::size_t FirstSet(const Bits& x, std::size_t from) {
  for (std::size_t w = from / 64; w < kWords; ++w) {
    const std::uint64_t found = x[w] & (kAll << (w == from / 64 ? from % 64 : 0));
    if (found != 0) return w * 64 + static_cast<std::size_t>(__builtin_ctzll(found));
  }
  return kBits;
}

// Appends base + the position of every set bit of x to out from out[n] on, lowest first. It
// writes whole groups of four, so that the loop runs once for up to four bits; the entries
// behind the last are left with junk.
inline void AppendPositions(std::uint64_t x, unsigned base, std::uint8_t* out, std::size_t& n) {
  const auto count = static_cast<std::size_t>(CountBits(x));
  std::uint8_t* at = out + n;
  n += count;
  for (std::uint8_t* const end = at + count; at < end; at += 4) {
    at[0] = static_cast<std::uint8_t>(base + LowestBit(x));
    x &= x - 1;
    at[1] = static_cast<std::uint8_t>(base + LowestBit(x));
    x &= x - 1;
    at[2] = static_cast<std::uint8_t>(base + LowestBit(x));
    x &= x - 1;
    at[3] = static_cast<std::uint8_t>(base + LowestBit(x));
    x &= x - 1;
  }
}

}  // namespace

LineMasks::LineMasks(std::string_view line) {
  size_ = std::min(line.size(), kLineWidth);
  alignas(16) char padded[kBits];
  if (size_ > 0) std::memcpy(padded, line.data(), size_);
  std::memset(padded + size_, ' ', kBits - size_);
  Classify(padded);
}

LineMasks::LineMasks(const char* padded, std::size_t size) : size_(std::min(size, kLineWidth)) {
  Classify(padded);
}

void LineMasks::Classify(const char* padded) {
#if defined(__SSE2__)
  const __m128i blank = _mm_set1_epi8(' ');
  const __m128i quote = _mm_set1_epi8('"');
  for (std::size_t w = 0; w < kWords; ++w) {
    std::uint64_t blanks = 0;
    std::uint64_t quotes = 0;
    for (std::size_t part = 0; part < 4; ++part) {
      const __m128i chunk =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(padded + w * 64 + part * 16));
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
  for (std::size_t w = 0; w < kWords; ++w) {
    const std::uint64_t inside = WordRange(w, 0, size_);
    blank_[w] |= ~inside;
    quote_[w] &= inside;
  }
}

std::size_t LineMasks::NextNonBlank(std::size_t at) const {
  const Bits others = {~blank_[0], ~blank_[1], ~blank_[2], ~blank_[3]};
  return std::min(FirstSet(others, at), size_);
}

std::size_t LineMasks::NextDelimiter(std::size_t at) const {
  const Bits delimiters = {blank_[0] | quote_[0], blank_[1] | quote_[1], blank_[2] | quote_[2],
                           blank_[3] | quote_[3]};
  return std::min(FirstSet(delimiters, at), size_);
}

std::size_t LineMasks::NextQuote(std::size_t at) const {
  return std::min(FirstSet(quote_, at), size_);
}

std::size_t LineMasks::Fields(std::size_t from, std::size_t to, FieldSpans& spans) const {
  Bits inside;
  for (std::size_t w = 0; w < kWords; ++w) {
    inside[w] = ~(blank_[w] | quote_[w]) & WordRange(w, from, to);
  }
  std::size_t begins = 0;
  std::size_t ends = 0;
  for (std::size_t w = 0; w < kWords; ++w) {
    // A field begins where a field character follows none, and ends after one that none
    // follows; the stretch is cut out first, so both of its ends count as such places.
    const std::uint64_t before = (inside[w] << 1) | (w > 0 ? inside[w - 1] >> 63 : 0);
    const std::uint64_t after = (inside[w] >> 1) | (w + 1 < kWords ? inside[w + 1] << 63 : 0);
    const auto base = static_cast<unsigned>(w * 64);
    AppendPositions(inside[w] & ~before, base, spans.begin, begins);
    AppendPositions(inside[w] & ~after, base + 1, spans.end, ends);
  }
  return begins;
}

bool LineMasks::PlainFieldsEnd(std::size_t at, int fields, std::size_t& end) const {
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
