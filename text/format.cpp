// Field-width formatting shared by the console and the text files.
#include "text/format.h"

#include <cmath>
#include <cstdio>

namespace format {
namespace {

// Builds padded fields at the end of a string the caller owns. AppendInt and AppendReal make their
// digits in a local buffer and pass them to AppendText, which pads through PadTo before it
// appends, so a width adds blanks but never cuts. Int and Real wrap these for a new string, and
// Grouped puts commas into the digits Int gives.
void PadTo(std::string& out, std::size_t length, int width) {
  if (width > 0 && static_cast<std::size_t>(width) > length) {
    out.append(static_cast<std::size_t>(width) - length, ' ');
  }
}

}  // namespace

void AppendText(std::string& out, std::string_view text, int width) {
  PadTo(out, text.size(), width);
  out.append(text);
}

void AppendChar(std::string& out, char c, int width) {
  PadTo(out, 1, width);
  out.push_back(c);
}

void AppendInt(std::string& out, long value, int width) {
  // Room for a 64-bit long: at most 20 characters with the sign, and the ending null.
  char digits[24];
  const int n = std::snprintf(digits, sizeof digits, "%ld", value);
  AppendText(out, std::string_view(digits, static_cast<std::size_t>(n)), width);
}

void AppendReal(std::string& out, double value, int width, int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > 18) decimals = 18;
  if (!std::isfinite(value)) {
    AppendText(out, std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF"), width);
    return;
  }
  // Scale and round half away from zero ourselves: printf rounds a half to even.
  const long double scale = std::pow(10.0L, decimals);
  // 1.25 with one decimal scales to 12.5 and rounds to 13, which splits into whole 1 and fraction
  // 3.
  const long double scaled = std::round(std::fabs(static_cast<long double>(value)) * scale);
  const long double whole = std::floor(scaled / scale);
  const long double fraction = scaled - whole * scale;
  char text[96];
  int n;
  // The digits come from the absolute value, so the sign is added here; -0.04 with one decimal
  // scales to 0 and gets no minus.
  const char* sign = (value < 0 && scaled != 0) ? "-" : "";
  if (decimals == 0) {
    n = std::snprintf(text, sizeof text, "%s%.0Lf", sign, whole);
  } else {
    // The fraction is padded with zeros to its full width: 305 at two decimals gives 3 and 5,
    // written 3.05.
    n = std::snprintf(text, sizeof text, "%s%.0Lf.%0*.0Lf", sign, whole, decimals, fraction);
  }
  if (n < 0) n = 0;
  if (static_cast<std::size_t>(n) >= sizeof text) n = sizeof text - 1;
  AppendText(out, std::string_view(text, static_cast<std::size_t>(n)), width);
}

std::string Grouped(long value) {
  const std::string digits = Int(value);
  const std::size_t first = value < 0 ? 1 : 0;  // the sign stands outside the groups
  std::string out = digits.substr(0, first);
  for (std::size_t i = first; i < digits.size(); ++i) {
    // A comma goes where the digits left are a multiple of three: in 12345 before the 3. The test
    // on first keeps 100000 from starting with one.
    if (i > first && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string Int(long value, int width) {
  std::string out;
  AppendInt(out, value, width);
  return out;
}

std::string Real(double value, int width, int decimals) {
  std::string out;
  AppendReal(out, value, width, decimals);
  return out;
}

}  // namespace format
