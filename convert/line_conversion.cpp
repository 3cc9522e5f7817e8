// The conversion of data lines.
//
// The line is classified once into bit masks, which give the places of its line number, its
// name and all of its value fields at once; the scanner's walk from field to field, with a
// mispredicted branch at the end of nearly every short field, is not needed. Every text is
// then copied into the output as one block of a fixed size instead of by its exact length,
// which keeps the copies free of calls and branches; the line, the settings and the output
// therefore sit in buffers with room to spare behind them.
#include "convert/line_conversion.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "dataset/line_masks.h"

namespace {

constexpr std::size_t kBlock = ConvertedLine::kBlock;
static_assert(kFieldWidth <= kBlock && kSettingWidth <= kBlock, "a text is copied in one block");

// A text of at most N characters with a block's worth of readable bytes behind its start.
template <std::size_t N>
struct PaddedText {
  char bytes[N + kBlock] = {};
  std::size_t size = 0;

  void Assign(std::string_view text) {
    size = std::min(text.size(), N);
    if (size > 0) std::memcpy(bytes, text.data(), size);
  }
};
static_assert(kLineWidth + kBlock >= LineMasks::kBits, "the masks read a padded line in place");

// The three settings' values, ready to be copied.
struct PaddedValues {
  explicit PaddedValues(const ConversionOptions& options) {
    marker.Assign(options.values[kMissingMarker]);
    quotes.Assign(options.values[kNameQuotes]);
    separator.Assign(options.values[kSeparator]);
  }
  PaddedText<kSettingWidth> marker, quotes, separator;
};

// Copies the first `size` bytes of text (at most kBlock) to at; gives back their end.
char* Append(char* at, const char* text, std::size_t size) {
  std::memcpy(at, text, kBlock);
  return at + size;
}

char* AppendSetting(char* at, const PaddedText<kSettingWidth>& value) {
  return Append(at, value.bytes, value.size);
}

// Writes the converted line to `at` on, with up to kBlock - 1 bytes of junk behind it (its
// length is at most ConvertedLine::kCapacity); gives back its end.
char* ConvertPaddedLine(const PaddedText<kLineWidth>& line, const PaddedValues& values, char* at) {
  const char* const text = line.bytes;
  const LineMasks masks(text, line.size);
  const std::size_t size = masks.size();

  // The line number: the first field after the leading blanks. It is empty when the first
  // other character is a double quote, which the name then begins with, or when there is
  // none; from a line of blanks only, nothing more is taken.
  const std::size_t numberBegin = masks.NextNonBlank(0);
  const std::size_t numberEnd = masks.NextDelimiter(numberBegin);
  at = Append(at, text + numberBegin, std::min(numberEnd - numberBegin, kFieldWidth));
  at = AppendSetting(at, values.separator);

  // The name: the text after the next double quote up to the one after it (or the line's
  // end). Without a double quote, the name is empty and the values follow the line number.
  at = AppendSetting(at, values.quotes);
  std::size_t rest = numberEnd;
  const std::size_t open = masks.NextQuote(rest);
  if (open < size) {
    const std::size_t close = masks.NextQuote(open + 1);
    at = Append(at, text + open + 1, std::min(close - (open + 1), kFieldWidth));
    rest = std::min(close + 1, size);
  }
  at = AppendSetting(at, values.quotes);
  at = AppendSetting(at, values.separator);

  // The value fields: the scanner would take every field up to the next double quote, after
  // which it gives back the empty field. Each is followed by the separator, and the last
  // one's is taken back. The settings are kept in registers, since a store through a char
  // pointer could otherwise change them for all the compiler knows.
  LineMasks::Bits begins;
  masks.FieldBegins(rest, masks.NextQuote(rest), begins);
  std::uint64_t separator;
  std::uint64_t marker;
  std::memcpy(&separator, values.separator.bytes, sizeof separator);
  std::memcpy(&marker, values.marker.bytes, sizeof marker);
  const std::size_t separatorSize = values.separator.size;
  // What a field's length grows by in the output: nothing, or for a missing value (a field of
  // one character) the marker's length less one. Unsigned, so an empty marker gives 0 - 1.
  const std::size_t growth[2] = {0, values.marker.size - 1};
  char* const valuesBegin = at;
  for (std::size_t w = 0; w < LineMasks::kWords; ++w) {
    for (std::uint64_t left = begins[w]; left != 0; left &= left - 1) {
      const std::size_t start = w * 64 + static_cast<unsigned>(__builtin_ctzll(left));
      const std::size_t length = masks.FieldLength(start);
      const std::size_t missing = masks.IsMissingValue(start);
      // No jump decides between field and marker, since where the missing values fall
      // follows no pattern: the field is copied, and so is the marker, over the field when it
      // is a missing value and otherwise where the separator then goes over it.
      std::memcpy(at, text + start, kBlock / 2);
      // Longer fields are rare, and mostly the same in line after line.
      if (length > kBlock / 2) std::memcpy(at + kBlock / 2, text + start + kBlock / 2, kBlock / 2);
      std::memcpy(at + length - missing, &marker, sizeof marker);
      const std::size_t written = length + growth[missing];
      std::memcpy(at + written, &separator, sizeof separator);
      at += written + separatorSize;
    }
  }
  if (at != valuesBegin) at -= separatorSize;
  return at;
}

}  // namespace

void ConvertLine(std::string_view line, const ConversionOptions& options, ConvertedLine& out) {
  PaddedText<kLineWidth> padded;
  padded.Assign(line);
  char* const end = ConvertPaddedLine(padded, PaddedValues(options), out.storage());
  out.set_size(static_cast<std::size_t>(end - out.storage()));
}

void ConvertLines(TextFile& input, TextFile& output, const ConversionOptions& options) {
  const PaddedValues values(options);
  PaddedText<kLineWidth> line;
  ConvertedLine converted;
  while (!input.Eof()) {
    line.size = input.ReadLine(line.bytes, kLineWidth);
    // The line end goes out with the line, in one write.
    char* const end = ConvertPaddedLine(line, values, converted.storage());
    std::memcpy(end, "\r\n", 2);
    output.Write(std::string_view(converted.storage(),
                                  static_cast<std::size_t>(end + 2 - converted.storage())));
  }
}
