// The conversion of data lines.
//
// The fields are views into the line, and every text is copied into the output in steps of a
// few bytes instead of by its exact length, which keeps the copies free of calls and of most
// branches; the line, the settings and the output therefore sit in buffers with room to
// spare behind them.
#include "convert/line_conversion.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::size_t kStep = ConvertedLine::kStep;
static_assert(kSettingWidth < kStep, "a setting is copied in one step");

// A text of at most N characters with kStep readable bytes behind it.
template <std::size_t N>
struct PaddedText {
  char bytes[N + kStep] = {};
  std::size_t size = 0;

  void Assign(std::string_view text) {
    size = std::min(text.size(), N);
    std::memcpy(bytes, text.data(), size);
  }
  std::string_view view() const { return std::string_view(bytes, size); }
};

// The three settings' values, ready to be copied.
struct PaddedValues {
  explicit PaddedValues(const ConversionOptions& options) {
    marker.Assign(options.values[kMissingMarker]);
    quotes.Assign(options.values[kNameQuotes]);
    separator.Assign(options.values[kSeparator]);
  }
  PaddedText<kSettingWidth> marker, quotes, separator;
};

// Appends to a ConvertedLine through a local write position.
class PaddedWriter {
 public:
  explicit PaddedWriter(ConvertedLine& out) : out_(out), begin_(out.storage()), at_(begin_) {}
  ~PaddedWriter() { out_.set_size(static_cast<std::size_t>(at_ - begin_)); }

  // A setting's value: one step covers it.
  void AppendSetting(const PaddedText<kSettingWidth>& value) {
    std::memcpy(at_, value.bytes, kStep);
    at_ += value.size;
  }
  // A field of the padded line, at most kFieldWidth characters. An empty field may point
  // nowhere, so it copies nothing.
  void AppendField(std::string_view field) {
    if (!field.empty()) AppendPadded(field.data(), field.size());
  }
  // A value field (never empty), or the marker in place of a lone full stop. The choice is
  // made without a jump, since where the missing values fall follows no pattern.
  void AppendValue(std::string_view field, const PaddedText<kSettingWidth>& marker) {
    const bool missing = (field.size() == 1) & (field[0] == '.');
    AppendPadded(missing ? marker.bytes : field.data(), missing ? marker.size : field.size());
  }

 private:
  void AppendPadded(const char* text, std::size_t size) {
    std::memcpy(at_, text, kStep);
    for (std::size_t i = kStep; i < size; i += kStep) std::memcpy(at_ + i, text + i, kStep);
    at_ += size;
  }

  ConvertedLine& out_;
  char* const begin_;
  char* at_;
};

void ConvertPaddedLine(const PaddedText<kLineWidth>& line, const PaddedValues& values,
                       ConvertedLine& out) {
  LineCursor cursor(line.view());
  std::int16_t count = 0;  // the spacing of the input is not kept, so the counts go unused
  PaddedWriter writer(out);
  writer.AppendField(cursor.NextField(count));
  writer.AppendSetting(values.separator);

  writer.AppendSetting(values.quotes);
  writer.AppendField(cursor.NextQuotedField(count));
  writer.AppendSetting(values.quotes);
  writer.AppendSetting(values.separator);

  std::string_view field = cursor.NextField(count);
  while (!field.empty()) {
    writer.AppendValue(field, values.marker);
    field = cursor.NextField(count);
    if (!field.empty()) writer.AppendSetting(values.separator);
  }
}

}  // namespace

void ConvertLine(std::string_view line, const ConversionOptions& options, ConvertedLine& out) {
  PaddedText<kLineWidth> padded;
  padded.Assign(line);
  ConvertPaddedLine(padded, PaddedValues(options), out);
}

void ConvertLines(TextFile& input, TextFile& output, const ConversionOptions& options) {
  const PaddedValues values(options);
  PaddedText<kLineWidth> line;
  ConvertedLine converted;
  while (!input.Eof()) {
    line.size = input.ReadText(line.bytes, kLineWidth);
    input.SkipLine();
    ConvertPaddedLine(line, values, converted);
    output.Write(converted.view());
    output.WriteLn();
  }
}
