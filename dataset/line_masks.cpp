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
inline std::uint64_t WordRange(std::size_t w, std::size_t from, std::size_t to) {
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

// The first position from `from` on whose bit is set in the kWords words of x (in their
// complement with kClear), or kBits.
template <bool kClear = false>
std::size_t FirstSet(const std::uint64_t* x, std::size_t from) {
  std::size_t w = from / 64;
  if (w >= kWords) return kBits;
  std::uint64_t found = (kClear ? ~x[w] : x[w]) & (kAll << (from % 64));
  while (found == 0) {
    if (++w == kWords) return kBits;
    found = kClear ? ~x[w] : x[w];
  }
  return w * 64 + static_cast<unsigned>(__builtin_ctzll(found));
}

}  // namespace

LineMasks::LineMasks(std::string_view line) {
  size_ = std::min(line.size(), kLineWidth);
  // Classify looks at whole words of the line only.
  alignas(16) char padded[kBits];
  if (size_ > 0) std::memcpy(padded, line.data(), size_);
  std::memset(padded + size_, ' ', (size_ + 63) / 64 * 64 - size_);
  Classify(padded);
}

LineMasks::LineMasks(const char* padded, std::size_t size) : size_(std::min(size, kLineWidth)) {
  Classify(padded);
}

void LineMasks::Classify(const char* padded) {
  // Only the words that hold a character of the line are looked at.
  const std::size_t words = (size_ + 63) / 64;
  Bits dots;
  for (std::size_t w = 0; w < words; ++w) {
    const char* const chars = padded + w * 64;
#if defined(__SSE2__)
    const __m128i parts[4] = {
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars)),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + 16)),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + 32)),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + 48)),
    };
    const auto equal = [&parts](char c) {
      const __m128i wanted = _mm_set1_epi8(c);
      const auto part = [&](int i) {
        return static_cast<std::uint64_t>(
            static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(parts[i], wanted))));
      };
      return part(0) | part(1) << 16 | part(2) << 32 | part(3) << 48;
    };
#else
    const auto equal = [chars](char c) {
      std::uint64_t bits = 0;
      for (std::size_t i = 0; i < 64; ++i) bits |= static_cast<std::uint64_t>(chars[i] == c) << i;
      return bits;
    };
#endif
    blank_[w] = equal(' ');
    quote_[w] = equal('"');
    dots[w] = equal('.');
  }
  if (size_ % 64 != 0) {
    // What stands behind the line in its last word does not count.
    const std::uint64_t inside = (std::uint64_t{1} << size_ % 64) - 1;
    blank_[words - 1] |= ~inside;
    quote_[words - 1] &= inside;
    dots[words - 1] &= inside;
  }
  for (std::size_t w = words; w < kWords; ++w) {
    blank_[w] = kAll;
    quote_[w] = 0;
    dots[w] = 0;
  }
  for (std::size_t w = 0; w < kWords; ++w) delimiters_[w] = blank_[w] | quote_[w];
  delimiters_[kWords] = kAll;
  for (std::size_t w = 0; w < kWords; ++w) {
    const std::uint64_t delimiterAfter = (delimiters_[w] >> 1) | (delimiters_[w + 1] << 63);
    loneFullStops_[w] = dots[w] & delimiterAfter;
  }
  loneFullStops_[kWords] = 0;
}

std::size_t LineMasks::NextNonBlank(std::size_t at) const {
  return std::min(FirstSet<true>(blank_, at), size_);
}

std::size_t LineMasks::NextDelimiter(std::size_t at) const {
  return std::min(FirstSet(delimiters_, at), size_);
}

std::size_t LineMasks::NextQuote(std::size_t at) const {
  return std::min(FirstSet(quote_, at), size_);
}

void LineMasks::FieldBegins(std::size_t from, std::size_t to, Bits& begins) const {
  for (std::uint64_t& word : begins) word = 0;
  if (from >= to) return;
  const std::size_t first = from / 64;
  const std::size_t last = (to - 1) / 64;
  std::uint64_t carry = 0;  // the stretch's field character at the end of the word before
  for (std::size_t w = first; w <= last; ++w) {
    std::uint64_t inside = ~delimiters_[w];
    if (w == first) inside &= kAll << (from % 64);
    if (w == last) inside &= kAll >> (63 - (to - 1) % 64);
    // A field begins where a field character follows none; the stretch is cut out first, so
    // its own first character counts as such a place.
    begins[w] = inside & ~((inside << 1) | carry);
    carry = inside >> 63;
  }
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
