// The header line and the subset line.
//
// A subset line is written in pieces, and pieces that stand next to each other in the data
// line go out as one write. Where a stretch of the data line needs no change (a name with
// only blanks before it, a run of ticked values with their own blanks), it is copied whole
// after a check on the line's bit masks; everywhere else the fields are taken one by one with
// the field scanner, as the rule says.
#include "subset/subset_line.h"

#include <algorithm>
#include <optional>

#include "console/text_file.h"
#include "dataset/field_scanner.h"
#include "dataset/line_masks.h"

namespace {

// Runs of blanks are made as the blank-string helper makes them: at most 80.
constexpr std::int16_t kMostBlanks = 80;
static_assert(LineMasks::kPlainBlanks == kMostBlanks && LineMasks::kPlainField == kFieldWidth,
              "a plain stretch of the line is what the subset line writes");

std::int16_t BlankRun(std::int16_t count) {
  return std::clamp<std::int16_t>(count, 0, kMostBlanks);
}

// Writes pieces of one subset line, joining pieces that lie next to each other in the data
// line into one write. With most columns ticked, a subset line is then a few long copies
// instead of two small writes a column.
template <typename Sink>
class PieceWriter {
 public:
  explicit PieceWriter(Sink& sink) : sink_(sink) {}
  ~PieceWriter() = default;
  PieceWriter(const PieceWriter&) = delete;
  PieceWriter& operator=(const PieceWriter&) = delete;

  // Bytes of the data line, written as they stand there.
  void Copy(std::string_view bytes) {
    if (bytes.empty()) return;
    if (bytes.data() != end_) {
      Flush();
      begin_ = bytes.data();
    }
    end_ = bytes.data() + bytes.size();
  }
  void Blanks(std::int16_t count) {
    if (count <= 0) return;
    Flush();
    sink_.WriteBlanks(count);
  }
  void Text(std::string_view bytes) {
    Flush();
    sink_.Write(bytes);
  }
  // `blanks` blanks, then field. When the blanks are those that stand right before the field
  // in the line, the line holds exactly these bytes, and they join the copy. (An empty field
  // may stand for no place in the line at all, so it never does.)
  void Field(std::int16_t blanks, bool blanksBeforeField, std::string_view field) {
    const std::int16_t run = BlankRun(blanks);
    if (blanksBeforeField && run == blanks && !field.empty()) {
      Copy(
          std::string_view(field.data() - blanks, field.size() + static_cast<std::size_t>(blanks)));
    } else {
      Blanks(run);
      Copy(field);
    }
  }
  void EndLine() {
    Flush();
    sink_.WriteLn();
  }

 private:
  void Flush() {
    if (begin_ != end_)
      sink_.Write(std::string_view(begin_, static_cast<std::size_t>(end_ - begin_)));
    begin_ = end_ = nullptr;
  }

  Sink& sink_;
  const char* begin_ = nullptr;
  const char* end_ = nullptr;
};

// Whether the line holds the name exactly as the subset line writes it: only blanks, and not
// too many, before the opening double quote, and the whole name closed by its double quote.
bool IsPlainName(const char* before, std::int16_t count, std::string_view name, const char* after) {
  if (name.data() == nullptr || count > kMostBlanks) return false;
  if (after != name.data() + name.size() + 1 || after[-1] != '"') return false;
  return std::all_of(before, before + count, [](char c) { return c == ' '; });
}

}  // namespace

template <typename Sink>
void WriteHeaderLine(const Catalogue& catalogue, std::int16_t lastVariable, Sink& out) {
  out.Write("\"Line\"\t\"Country\"\t\"Year\"");
  for (int k = 1; k <= lastVariable; ++k) {
    const VariableEntry& variable = catalogue.variables[k];
    if (!variable.selected) continue;
    out.Write("\t\"");
    out.Write(variable.name);
    out.Write("\"");
  }
  out.WriteLn();
}

template <typename Sink>
void WriteSubsetLine(std::string_view line, const SubsetColumns& columns, Sink& out) {
  const std::string_view kept = line.substr(0, kLineWidth);
  PieceWriter<Sink> writer(out);
  LineCursor cursor(kept);
  std::int16_t count = 0;

  writer.Copy(cursor.NextField(count));

  const char* const beforeName = cursor.rest().data();
  const std::string_view name = cursor.NextQuotedField(count);
  if (IsPlainName(beforeName, count, name, cursor.rest().data())) {
    writer.Copy(std::string_view(beforeName, static_cast<std::size_t>(count) + name.size() + 2));
  } else {
    writer.Blanks(BlankRun(count));
    writer.Text("\"");
    writer.Text(name);
    writer.Text("\"");
  }

  std::string_view field = cursor.NextField(count);
  writer.Field(count, true, field);

  // Built only when a stretch of ticked variables may be copied whole.
  std::optional<LineMasks> masks;
  int scanThrough = 0;  // a stretch that cannot be copied whole is taken field by field
  bool lastColumnWritten = true;
  std::int16_t pendingBlanks = 0;
  for (int k = 1; k <= columns.lastVariable(); ++k) {
    if (lastColumnWritten && columns.ticked(k) && columns.stretchEnd(k) > k && k > scanThrough) {
      // After a written column, a stretch of ticked columns keeps its own blanks: where the
      // line holds nothing the scanner would change, the subset line is that piece of it.
      if (!masks) masks.emplace(kept);
      const auto at = static_cast<std::size_t>(cursor.rest().data() - kept.data());
      std::size_t end = 0;
      const int last = columns.stretchEnd(k);
      if (masks->PlainFieldsEnd(at, last - k + 1, end)) {
        writer.Copy(kept.substr(at, end - at));
        cursor = LineCursor(kept.substr(end));
        k = last;
        continue;
      }
      scanThrough = last;
    }
    field = cursor.NextField(count);
    if (lastColumnWritten) pendingBlanks = count;
    if (columns.ticked(k)) {
      // After a written column the blanks are this field's own, standing right before it.
      writer.Field(pendingBlanks, lastColumnWritten, field);
      lastColumnWritten = true;
    } else {
      lastColumnWritten = false;
    }
  }
  writer.EndLine();
}

SubsetColumns::SubsetColumns(const Catalogue& catalogue, std::int16_t lastVariable)
    : lastVariable_(std::clamp<int>(lastVariable, 0, catalogue.variableCount)) {
  for (int k = lastVariable_; k >= 1; --k) {
    const auto slot = static_cast<std::size_t>(k);
    ticked_[slot] = catalogue.variables[k].selected;
    stretchEnd_[slot] = !ticked_[slot] ? 0 : ticked_[slot + 1] ? stretchEnd_[slot + 1] : k;
  }
}

template void WriteHeaderLine(const Catalogue&, std::int16_t, StringSink&);
template void WriteHeaderLine(const Catalogue&, std::int16_t, TextFile&);
template void WriteSubsetLine(std::string_view, const SubsetColumns&, StringSink&);
template void WriteSubsetLine(std::string_view, const SubsetColumns&, TextFile&);
