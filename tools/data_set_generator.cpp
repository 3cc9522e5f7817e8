// The data set generator: the country and variable tables, the series and the file layouts.
#include "tools/data_set_generator.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <limits>
#include <utility>
#include <vector>

namespace {

constexpr int kMaxCountries = 250;
constexpr int kMaxYears = 100;
constexpr int kMaxVariables = 50;
constexpr std::size_t kMaxLine = 255;  // what a reader of the data file keeps of a line
constexpr std::size_t kNameWidth = 14;
constexpr std::size_t kVariableWidth = 6;
// The line number (5 wide), 2 blanks, the quoted name padded to 16, 2 blanks, the year.
constexpr std::size_t kLinePrefix = 5 + 2 + (kNameWidth + 2) + 2 + 4;

const char* const kRealCountries[] = {
    "Afghanistan",    "Albania",        "Algeria",       "Angola",         "Argentina",
    "Armenia",        "Australia",      "Austria",       "Azerbaijan",     "Bangladesh",
    "Belarus",        "Belgium",        "Benin",         "Bolivia",        "Bosnia & Herz.",
    "Botswana",       "Brazil",         "Bulgaria",      "Burkina Faso",   "Burundi",
    "Cambodia",       "Cameroon",       "Canada",        "Cent. Afr. Rep", "Chad",
    "Chile",          "China",          "Colombia",      "Congo",          "Costa Rica",
    "Cote d'Ivoire",  "Croatia",        "Cuba",          "Cyprus",         "Czech Republic",
    "Denmark",        "Dominican Rep.", "Ecuador",       "Egypt",          "El Salvador",
    "Equat. Guinea",  "Eritrea",        "Estonia",       "Ethiopia",       "Finland",
    "France",         "Gabon",          "Gambia",        "Georgia",        "Germany",
    "Ghana",          "Greece",         "Guatemala",     "Guinea",         "Guinea-Bissau",
    "Guyana",         "Haiti",          "Honduras",      "Hong Kong",      "Hungary",
    "Iceland",        "India",          "Indonesia",     "Iran",           "Iraq",
    "Ireland",        "Israel",         "Italy",         "Jamaica",        "Japan",
    "Jordan",         "Kazakhstan",     "Kenya",         "Kuwait",         "Kyrgyzstan",
    "Laos",           "Latvia",         "Lebanon",       "Lesotho",        "Liberia",
    "Libya",          "Lithuania",      "Madagascar",    "Malawi",         "Malaysia",
    "Mali",           "Mauritania",     "Mauritius",     "Mexico",         "Moldova",
    "Mongolia",       "Morocco",        "Mozambique",    "Myanmar",        "Namibia",
    "Nepal",          "Netherlands",    "New Zealand",   "Nicaragua",      "Niger",
    "Nigeria",        "Norway",         "Oman",          "Pakistan",       "Panama",
    "Papua N.Guinea", "Paraguay",       "Peru",          "Philippines",    "Poland",
    "Portugal",       "Romania",        "Russia",        "Rwanda",         "Saudi Arabia",
    "Senegal",        "Sierra Leone",   "Singapore",     "Slovakia",       "Slovenia",
    "Somalia",        "South Africa",   "South Korea",   "Spain",          "Sri Lanka",
    "Sudan",          "Sweden",         "Switzerland",   "Syria",          "Taiwan",
    "Tajikistan",     "Tanzania",       "Thailand",      "Togo",           "Trinidad & Tob",
    "Tunisia",        "Turkey",         "Turkmenistan",  "U.A. Emirates",  "Uganda",
    "Ukraine",        "United Kingdom", "United States", "Uruguay",        "Uzbekistan",
    "Venezuela",      "Vietnam",        "Yemen",         "Zambia",         "Zimbabwe",
};
constexpr int kRealCountryCount = static_cast<int>(sizeof kRealCountries / sizeof *kRealCountries);

// Invented names for the countries beyond the real ones: a prefix and a suffix each.
const char* const kNamePrefixes[] = {"Val", "Nor", "Ost", "Kar", "Mel",
                                     "Tor", "San", "Dal", "Ver", "Lun"};
const char* const kNameSuffixes[] = {"avia", "onia", "esia", "land", "istan",
                                     "aria", "mark", "ovia", "ana",  "ethia"};

// How a series moves from year to year.
enum class Kind {
  kLevel,    // grows by a rate of its own, with noise in proportion
  kRate,     // wanders round a centre of its own
  kBounded,  // drifts towards a target, as shares and ratios do
};

struct VariableDef {
  const char* name;
  Kind kind;
  double low, high;  // where a series starts (kRate: its centre)
  int decimals;
  int development;  // +1 high in developed countries, -1 low there, 0 unrelated
  int skew;         // 1: spread evenly; higher: most countries near low, a few far above
  int trend;        // kLevel: growth per year, per mille at most; kBounded: drift of the
                    // target, per mille of (high - low)
  int volatility;   // per mille: of the value (kLevel) or of (high - low)
  double min, max;  // the series stays within these
};

constexpr int kNoTrend = 0;

// clang-format off
const VariableDef kVariables[kMaxVariables] = {
    {"POP",    Kind::kLevel,   0.3,  1000, 2,  0, 5,    30,   3, 0.05, 1500},
    {"POPGR",  Kind::kRate,   -0.5,   3.8, 2, -1, 1, kNoTrend, 60, -5, 8},
    {"URBAN",  Kind::kBounded,   8,    85, 1,  1, 1,  300,   8, 2, 100},
    {"GDPPC",  Kind::kLevel,   150, 30000, 0,  1, 3,    35,  25, 50, 99999},
    {"GDPGR",  Kind::kRate,      0,     7, 1,  0, 1, kNoTrend, 300, -30, 30},
    {"INFL",   Kind::kRate,      2,    40, 1, -1, 3,  kNoTrend, 150, -10, 999},
    {"INVEST", Kind::kBounded,   8,    35, 1,  1, 1,    0,  20, 1, 60},
    {"GOVCON", Kind::kBounded,   6,    25, 1,  0, 1,   50,  15, 2, 50},
    {"EXPORT", Kind::kBounded,   5,    60, 1,  0, 1,  100,  25, 0.5, 150},
    {"IMPORT", Kind::kBounded,   8,    65, 1,  0, 1,  100,  25, 0.5, 160},
    {"LIFEXP", Kind::kBounded,  35,    74, 1,  1, 1,  250,   4, 25, 88},
    {"INFMOR", Kind::kBounded,  10,   190, 1, -1, 1, -400,   8, 2, 250},
    {"FERT",   Kind::kBounded, 1.8,   7.5, 2, -1, 1, -300,   8, 1, 9},
    {"LITER",  Kind::kBounded,  10,    98, 1,  1, 1,  300,   5, 1, 100},
    {"SCHPRI", Kind::kBounded,  20,   105, 1,  1, 1,  250,  10, 5, 130},
    {"SCHSEC", Kind::kBounded,   3,    85, 1,  1, 1,  350,  12, 1, 130},
    {"LABOR",  Kind::kLevel,   0.1,   500, 2,  0, 3,    30,   4, 0.02, 800},
    {"AGRSH",  Kind::kBounded,   3,    60, 1, -1, 1, -300,  12, 0.5, 80},
    {"INDSH",  Kind::kBounded,   8,    45, 1,  1, 1,   50,  12, 3, 70},
    {"ENERGY", Kind::kLevel,    20,  6000, 0,  1, 3,    40,  20, 5, 20000},
    {"CO2PC",  Kind::kLevel,  0.05,    15, 2,  1, 3,    45,  30, 0.01, 40},
    {"EXCHR",  Kind::kLevel,   0.5,   800, 3,  0, 3,    50,  60, 0.001, 9999},
    {"MONEY",  Kind::kBounded,  10,    80, 1,  1, 1,  150,  15, 2, 200},
    {"DEBT",   Kind::kBounded,   5,    90, 1, -1, 1,  200,  30, 0, 300},
    {"RESERV", Kind::kBounded, 0.5,     8, 1,  1, 1,   50,  60, 0, 24},
    {"TOT",    Kind::kRate,     85,   115, 1,  0, 1, kNoTrend, 80, 40, 200},
    {"CPI",    Kind::kLevel,     2,    60, 1, -1, 1,  150,  10, 0.1, 99999},
    {"UNEMP",  Kind::kBounded,   2,    18, 1, -1, 1,    0,  60, 0.2, 40},
    {"TELEPH", Kind::kLevel,     1,   300, 1,  1, 3,    80,  15, 0.1, 999},
    {"CARS",   Kind::kLevel,     1,   350, 1,  1, 3,    70,  15, 0.1, 800},
    {"DOCTOR", Kind::kLevel,  0.02,   2.5, 2,  1, 3,    40,  20, 0.01, 6},
    {"CALOR",  Kind::kBounded, 1700, 3300, 0,  1, 1,   80,  10, 1200, 3900},
    {"ARABLE", Kind::kBounded,   1,    45, 1,  0, 1,   20,   5, 0, 70},
    {"FOREST", Kind::kBounded,   2,    70, 1,  0, 1, -100,   5, 0, 95},
    {"RAIL",   Kind::kLevel,   0.1,    90, 2,  0, 3,    10,   5, 0.01, 200},
    {"ROADS",  Kind::kLevel,     1,   900, 1,  0, 3,    40,  10, 0.2, 6000},
    {"ELECPC", Kind::kLevel,    10,  8000, 0,  1, 3,    70,  20, 1, 30000},
    {"TAXREV", Kind::kBounded,   6,    35, 1,  1, 1,   80,  20, 2, 55},
    {"MILEXP", Kind::kBounded, 0.5,     8, 2,  0, 1,    0,  50, 0, 25},
    {"AIDPC",  Kind::kLevel,   0.5,   120, 2, -1, 3,    40,  80, 0, 999},
    {"FDI",    Kind::kRate,   -0.5,     4, 2,  0, 1, kNoTrend, 250, -20, 40},
    {"CURACC", Kind::kRate,     -8,     4, 1,  0, 1, kNoTrend, 200, -40, 40},
    {"BUDBAL", Kind::kRate,     -9,     2, 1,  0, 1, kNoTrend, 200, -40, 20},
    {"INTRAT", Kind::kRate,      3,    18, 2, -1, 1, kNoTrend, 120, 0, 99},
    {"WAGEGR", Kind::kRate,     -1,     4, 1,  0, 1, kNoTrend, 500, -30, 30},
    {"GINI",   Kind::kBounded,  25,    60, 1, -1, 1,    0,   5, 20, 70},
    {"POPDEN", Kind::kLevel,     2,   500, 1,  0, 3,    30,   3, 0.1, 9999},
    {"AGEDEP", Kind::kBounded,  40,   100, 1, -1, 1, -150,   5, 20, 120},
    {"TOURPC", Kind::kLevel,     1,   800, 1,  1, 3,    80,  40, 0, 9999},
    {"HOSPBD", Kind::kLevel,   0.3,    12, 1,  1, 1,   10,  10, 0.1, 20},
};
// clang-format on

// SplitMix64: small, fast and the same everywhere.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // 0..n-1 (n >= 1).
  std::int64_t Below(std::int64_t n) {
    return static_cast<std::int64_t>(Next() % static_cast<std::uint64_t>(n));
  }
  // -a..a (a >= 0).
  std::int64_t Around(std::int64_t a) { return Below(2 * a + 1) - a; }

 private:
  std::uint64_t state_;
};

std::uint64_t Mix(std::uint64_t seed, std::uint64_t a, std::uint64_t b) {
  Random random(seed ^ (a * 0xD1B54A32D192ED03ULL) ^ (b * 0x8CB92BA72F3D8DD7ULL));
  return random.Next();
}

std::int64_t Power10(int n) {
  std::int64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// a / b to the nearer whole number, a half going away from zero (b > 0).
std::int64_t DivideRounded(std::int64_t a, std::int64_t b) {
  return a >= 0 ? (a + b / 2) / b : -((-a + b / 2) / b);
}

std::int64_t ToUnits(double value, int decimals) {
  return std::llround(value * static_cast<double>(Power10(decimals)));
}

// A value held in units of 10^-decimals, written with `decimals` digits after the point.
std::string FormatUnits(std::int64_t units, int decimals) {
  std::string text = units < 0 ? "-" : "";
  const std::int64_t magnitude = units < 0 ? -units : units;
  const std::int64_t scale = Power10(decimals);
  text += std::to_string(magnitude / scale);
  if (decimals > 0) {
    std::string fraction = std::to_string(magnitude % scale);
    text += '.';
    text += std::string(static_cast<std::size_t>(decimals) - fraction.size(), '0') + fraction;
  }
  return text;
}

std::string CountryName(int k) {
  if (k <= kRealCountryCount) return kRealCountries[k - 1];
  const int invented = k - kRealCountryCount - 1;
  return std::string(kNamePrefixes[invented / 10 % 10]) + kNameSuffixes[invented % 10];
}

// Codes ascend with small gaps and fit in three digits for all 250 countries.
int CountryCode(int k) {
  return 4 * k - 3 + static_cast<int>(Mix(0x5EED, static_cast<std::uint64_t>(k), 7) % 3);
}

std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

std::string RightAligned(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

constexpr std::int64_t kMissing = std::numeric_limits<std::int64_t>::min();

// One series: the values of one variable for one country, year by year, in units.
std::vector<std::int64_t> MakeSeries(const DataSetShape& shape, int country, int variable) {
  const VariableDef& def = kVariables[variable - 1];
  Random random(
      Mix(shape.seed, static_cast<std::uint64_t>(country), static_cast<std::uint64_t>(variable)));
  const std::int64_t development =
      static_cast<std::int64_t>(Mix(shape.seed, static_cast<std::uint64_t>(country), 0) % 1001);

  // Where in [low, high] the series starts, per mille.
  std::int64_t place = random.Below(1001);
  if (def.development > 0) place = (development * 7 + place * 3) / 10;
  if (def.development < 0) place = ((1000 - development) * 7 + place * 3) / 10;
  const std::int64_t even = place;
  for (int n = 1; n < def.skew; ++n) place = place * even / 1000;

  const std::int64_t low = ToUnits(def.low, def.decimals);
  const std::int64_t high = ToUnits(def.high, def.decimals);
  const std::int64_t min = ToUnits(def.min, def.decimals);
  const std::int64_t max = ToUnits(def.max, def.decimals);
  const std::int64_t range = high - low;
  const std::int64_t start = low + range * place / 1000;
  const std::int64_t growth = def.kind == Kind::kLevel ? random.Below(def.trend + 1) : 0;
  const std::int64_t target = start + range * def.trend / 1000;
  const std::int64_t noise = range * def.volatility / 1000;

  // Coverage: some series start late, a few are missing altogether, and there is the odd gap.
  int firstCovered = 0;
  if (random.Below(100) < 35) firstCovered = static_cast<int>(random.Below(shape.years / 3 + 1));
  const bool absent = variable != 1 && random.Below(100) < 2;

  std::vector<std::int64_t> series(static_cast<std::size_t>(shape.years));
  std::int64_t value = start;
  for (int i = 0; i < shape.years; ++i) {
    switch (def.kind) {
      case Kind::kLevel:
        // Small values still move by a unit now and then.
        value += value * growth / 1000 +
                 random.Around(std::max<std::int64_t>(1, value * def.volatility / 1000));
        break;
      case Kind::kRate:
        value = start + (value - start) * 6 / 10 + random.Around(noise);
        break;
      case Kind::kBounded:
        value += (target - value) / 25 + random.Around(noise);
        break;
    }
    if (value < min) value = min;
    if (value > max) value = max;
    const bool gap = random.Below(1000) < 12;
    series[static_cast<std::size_t>(i)] = absent || i < firstCovered || gap ? kMissing : value;
  }
  return series;
}

// How one variable's column is written: its values are divided by 10^dropped (so they lose
// that many digits), right-aligned in width characters.
struct Column {
  int decimals;
  int dropped = 0;
  std::size_t width = 0;

  std::string Format(std::int64_t units) const {
    if (units == kMissing) return ".";
    const std::int64_t shown = DivideRounded(units, Power10(dropped));
    return dropped <= decimals ? FormatUnits(shown, decimals - dropped) : FormatUnits(shown, 0);
  }
};

std::size_t WidestValue(const Column& column, const std::vector<std::vector<std::int64_t>>& all) {
  std::size_t widest = 1;
  for (const auto& series : all) {
    for (const std::int64_t units : series) widest = std::max(widest, column.Format(units).size());
  }
  return widest;
}

// The columns: two blanks before the widest value of each; when the line would not fit, one
// blank; when it still would not, the widest columns lose digits until it does.
std::vector<Column> LayOutColumns(
    const DataSetShape& shape, const std::vector<std::vector<std::vector<std::int64_t>>>& values) {
  const std::size_t budget = kMaxLine - kLinePrefix;
  std::vector<Column> columns;
  std::vector<std::size_t> widest;
  for (int v = 1; v <= shape.variables; ++v) {
    columns.push_back(Column{kVariables[v - 1].decimals});
    widest.push_back(WidestValue(columns.back(), values[static_cast<std::size_t>(v - 1)]));
  }
  auto total = [&](std::size_t gap) {
    std::size_t sum = 0;
    for (const std::size_t w : widest) sum += w + gap;
    return sum;
  };
  std::size_t gap = total(2) <= budget ? 2 : 1;
  while (total(gap) > budget) {
    std::size_t pick = 0;
    for (std::size_t v = 1; v < widest.size(); ++v) {
      if (widest[v] > widest[pick]) pick = v;
    }
    ++columns[pick].dropped;
    widest[pick] = WidestValue(columns[pick], values[pick]);
  }
  for (std::size_t v = 0; v < columns.size(); ++v) columns[v].width = widest[v] + gap;
  return columns;
}

}  // namespace

std::string CheckShape(const DataSetShape& shape) {
  if (shape.countries < 1 || shape.countries > kMaxCountries) return "countries: 1 to 250";
  if (shape.years < 1 || shape.years > kMaxYears) return "years: 1 to 100";
  if (shape.variables < 1 || shape.variables > kMaxVariables) return "variables: 1 to 50";
  // The years were checked above, so the sum cannot overflow.
  if (shape.firstYear < 1000 || shape.firstYear > 9999 - (shape.years - 1)) {
    return "first year: the years must have four digits";
  }
  return "";
}

std::string MakeIndexFile(const DataSetShape& shape) {
  std::string index = std::to_string(shape.countries) + " " + std::to_string(shape.variables) +
                      " " + std::to_string(shape.years) + " " + std::to_string(shape.firstYear);
  // The first record begins right after the first year; its code's leading blank ends it.
  for (int k = 1; k <= shape.countries; ++k) {
    index += RightAligned(std::to_string(CountryCode(k)), 3);
    index += Padded(CountryName(k), kNameWidth);
  }
  for (int v = 1; v <= shape.variables; ++v) {
    index += Padded(kVariables[v - 1].name, kVariableWidth);
  }
  index += "\r\n";
  return index;
}

std::string MakeDataFile(const DataSetShape& shape) {
  // values[variable][country][year], all in memory: at most 50 x 250 x 100 numbers.
  std::vector<std::vector<std::vector<std::int64_t>>> values;
  for (int v = 1; v <= shape.variables; ++v) {
    values.emplace_back();
    for (int j = 1; j <= shape.countries; ++j) values.back().push_back(MakeSeries(shape, j, v));
  }
  const std::vector<Column> columns = LayOutColumns(shape, values);

  std::string data;
  data.reserve(static_cast<std::size_t>(shape.countries * shape.years) * (kMaxLine + 2));
  int lineNumber = 0;
  for (int j = 1; j <= shape.countries; ++j) {
    const std::string quoted = "\"" + CountryName(j) + "\"";
    for (int i = 1; i <= shape.years; ++i) {
      data += RightAligned(std::to_string(++lineNumber), 5);
      data += "  ";
      data += Padded(quoted, kNameWidth + 2);
      data += "  ";
      data += std::to_string(shape.firstYear + i - 1);
      for (std::size_t v = 0; v < columns.size(); ++v) {
        const std::int64_t units =
            values[v][static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(i - 1)];
        data += RightAligned(columns[v].Format(units), columns[v].width);
      }
      data += "\r\n";
    }
  }
  return data;
}

std::string WriteDataSet(const std::string& dir, const DataSetShape& shape) {
  const std::string problem = CheckShape(shape);
  if (!problem.empty()) return problem;
  const std::pair<const char*, std::string> files[] = {
      {"zem56.asc", MakeDataFile(shape)},
      {"ZEM56.IDX", MakeIndexFile(shape)},
  };
  for (const auto& [name, bytes] : files) {
    const std::string path = dir + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) return "cannot write " + path;
  }
  return "";
}
