// The program's command line as a user meets it: the built program run as a process, with
// standard input and output that are not terminals. --help and --version, the list job, bad
// input refused before any file is touched, a pipe from one job into another, and signals
// that leave the output file as it was.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testing/file_bytes.h"
#include "testing/fixture_data_set.h"
#include "testing/job_threads.h"
#include "testing/run_program.h"
#include "testing/scratch_folder.h"

namespace {

// Every file in a folder and its bytes; a symbolic link by what it holds; a folder or a named
// pipe by its name alone.
std::map<std::string, std::string> Snapshot(const ScratchFolder& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (entry.is_symlink()) {
      files[name] = "(a link to " + std::filesystem::read_symlink(entry.path()).string() + ")";
    } else {
      files[name] = entry.is_regular_file() ? dir.Get(name) : "(not a file)";
    }
  }
  return files;
}

class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    PutDataSet(data_.Index(), data_.Data(), dir_.path());
    dir_.Put("in.asc", data_.Data());
    dir_.Put("old.asc", "an older file\r\n");
    std::filesystem::create_directory(dir_.File("sub"));
    std::filesystem::create_directory(dir_.File("broken"));
    dir_.Put("broken/ZEM56.IDX", "3 x 5 1990");
    dir_.Put("broken/zem56.asc", data_.Data());
    std::filesystem::create_directory(dir_.File("noindex"));
    dir_.Put("noindex/zem56.asc", data_.Data());
    std::filesystem::create_directory(dir_.File("upper"));
    dir_.Put("upper/ZEM56.ASC", data_.Data());
    dir_.Put("upper/zem56.idx", data_.Index());
    symlink("loop.asc", dir_.File("loop.asc").c_str());
    // Years as 16-bit numbers: from -2 to 2, and from 32766 on to -32766.
    std::filesystem::create_directory(dir_.File("negative"));
    const FixtureDataSet negative{3, 4, 5, -2};
    PutDataSet(negative.Index(), negative.Data(), dir_.File("negative"));
    std::filesystem::create_directory(dir_.File("wrapped"));
    const FixtureDataSet wrapped{3, 4, 5, 32766};
    PutDataSet(wrapped.Index(), wrapped.Data(), dir_.File("wrapped"));
    // Inputs that a table refuses: a second line without its year, a tab in a value, and
    // lines ended by LF alone, which run together into one line holding line feeds.
    dir_.Put("short.asc", data_.Line(1, 1) + "\r\n    2  \"Country 1\"\r\n");
    dir_.Put("tabbed.asc", data_.Line(1, 1) + "\t1\r\n");
    dir_.Put("unix.asc", data_.Line(1, 1) + "\n" + data_.Line(1, 2) + "\n");
    // A line with two values, where the data set has four variables.
    dir_.Put("cut.asc", "    1  \"Country 1\"  1990  5.5  .\r\n");
    std::filesystem::create_directory(dir_.File("tabname"));
    std::string tabName = data_.Index();
    tabName.replace(tabName.find("V02   "), 6, "V\t2   ");
    PutDataSet(tabName, data_.Data(), dir_.File("tabname"));
    std::filesystem::create_directory(dir_.File("lfname"));
    std::string lfName = data_.Index();
    lfName.replace(lfName.find("V02   "), 6, "V\n2   ");
    PutDataSet(lfName, data_.Data(), dir_.File("lfname"));
    // The data set's files and the input under other names.
    std::filesystem::create_hard_link(dir_.File("zem56.asc"), dir_.File("hard.asc"));
    std::filesystem::create_hard_link(dir_.File("in.asc"), dir_.File("in.hard"));
    std::filesystem::create_symlink("ZEM56.IDX", dir_.File("index.link"));
    std::filesystem::create_directory_symlink("upper", dir_.File("uplink"));
    std::filesystem::create_directory(dir_.File("ends"));
    PutDataSet(data_.Index(), data_.Data().substr(0, data_.Data().find(data_.Line(3, 1))),
               dir_.File("ends"));
  }

  ProgramRun Run(const std::vector<std::string>& args, const std::string& input = "/dev/null") {
    return RunProgram(args, dir_.path(), input);
  }

  // The program run by the shell in the folder, "zem56" standing for it at the start of the
  // command, after runner (such as "timeout 10"): the status and all of standard error. A job
  // that writes without end is stopped at about 50 MB.
  std::pair<int, std::string> Shell(const std::string& command, const std::string& runner = "") {
    const std::string script = "cd '" + dir_.path() + "' && ulimit -f 100000 && " + runner + " " +
                               ZEM56_PROGRAM + command.substr(5) + " 2>err.txt";
    const int waitStatus = std::system(script.c_str());
    std::string err = dir_.Get("err.txt");
    std::remove(dir_.File("err.txt").c_str());
    return {ShellStatus(waitStatus), err};
  }

  ScratchFolder dir_;
  FixtureDataSet data_{3, 4, 5, 1990};
};

// An argument the program answers on standard output: the first line of the answer.
struct ArgumentCase {
  const char* name;
  std::vector<std::string> args;
  const char* firstLine;
};

void PrintTo(const ArgumentCase& c, std::ostream* out) { *out << c.name; }

const ArgumentCase kArgumentCases[] = {
    {"Help", {"--help"}, "Usage: zem56 [-d DIR]"},
    {"ShortHelp", {"-h"}, "Usage: zem56 [-d DIR]"},
    {"Version", {"--version"}, "zem56 1.0.0"},
    {"ListHelp",
     {"list", "--help"},
     "Usage: zem56 list countries|years|variables [-c SEL] [-y SEL] [-v SEL]"},
    {"SubsetHelp",
     {"subset", "--help"},
     "Usage: zem56 subset -c SEL -y SEL -v SEL [--header] [-d DIR] [-o FILE]"},
    {"ConvertHelp",
     {"convert", "-h"},
     "Usage: zem56 convert [--missing TEXT] [--quotes TEXT] [--separator TEXT]"},
};

class ArgumentsTest : public CommandLineTest, public ::testing::WithParamInterface<ArgumentCase> {};

TEST_P(ArgumentsTest, StatusAndFirstLine) {
  const ArgumentCase& c = GetParam();
  const ProgramRun run = Run(c.args);
  EXPECT_EQ(0, run.status);
  EXPECT_EQ(c.firstLine, run.firstOutputLine());
  EXPECT_EQ("", run.err);
}

INSTANTIATE_TEST_SUITE_P(Cases, ArgumentsTest, ::testing::ValuesIn(kArgumentCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(CommandLineTest, ListsTheCatalogueWithoutThePadding) {
  const ProgramRun countries = Run({"list", "countries"});
  EXPECT_EQ(0, countries.status);
  EXPECT_EQ("01\tCountry 1\nC02\tCountry 2\nC03\tCountry 3\n", countries.out);
  EXPECT_EQ("1990\n1991\n1992\n1993\n1994\n", Run({"list", "years"}).out);
  EXPECT_EQ("V01\nV02\nV03\nV04\n", Run({"list", "variables", "-d", dir_.path()}).out);
  // In a folder named by -d the names are found in any letter case too.
  EXPECT_EQ("V01\nV02\nV03\nV04\n", Run({"list", "variables", "-d", "upper"}).out);
}

// The list with a selection: what it prints, and that it is what the subset job ticks with the
// same selection (the other two selections all), read off the subset's lines: their country
// names, their years, or the names of its header line.
struct ListCase {
  const char* name;
  std::vector<std::string> args;  // after "list"
  const char* out;                // or the first line of standard error, with status 2
};

void PrintTo(const ListCase& c, std::ostream* out) { *out << c.name; }

const ListCase kListCases[] = {
    {"Pattern", {"countries", "-c", "C0*"}, "C02\tCountry 2\nC03\tCountry 3\n"},
    {"NameAndCode", {"countries", "-c", "country 3, 01"}, "01\tCountry 1\nC03\tCountry 3\n"},
    {"Range", {"years", "-y", "1991-1993"}, "1991\n1992\n1993\n"},
    {"RepeatedSelection", {"years", "-y", "1994", "--years=1990"}, "1990\n1994\n"},
    {"Bracket", {"variables", "-v", "v0[42]"}, "V02\nV04\n"},
    {"All", {"variables", "-v", "all"}, "V01\nV02\nV03\nV04\n"},
    {"Count", {"countries", "--count", "-c", "C0*"}, "2\n"},
    {"CountOfTheWholeList", {"years", "--count"}, "5\n"},
    {"AnotherKindIsCheckedOnly",
     {"years", "-c", "C02", "-v", "V01"},
     "1990\n1991\n1992\n1993\n1994\n"},
    {"MisspeltName",
     {"countries", "-c", "Cuntry 2"},
     "zem56 list: -c \"Cuntry 2\" is no country's code or name; did you mean \"Country 2\", "
     "\"Country 1\" or \"Country 3\"? Try 'zem56 list --help'."},
    {"YearOutside",
     {"years", "-y", "1990-1995"},
     "zem56 list: -y \"1990-1995\": 1995 is not in the data set; the data set has the years 1990 "
     "to 1994. Try 'zem56 list --help'."},
    {"ErrorInTheOtherKind",
     {"countries", "-v", "V01,,V02"},
     "zem56 list: -v \"V01,,V02\" has an empty entry; separate variable names by single commas. "
     "Try 'zem56 list --help'."},
};

class ListSelectionTest : public CommandLineTest, public ::testing::WithParamInterface<ListCase> {
 protected:
  // The entries of the list's kind that the subset job's output holds, in its order, each
  // once: the variables of its header line, or the country names or years of the lines after
  // it.
  static std::vector<std::string> Ticked(const std::string& kind, const std::string& subset) {
    std::vector<std::string> entries;
    const auto add = [&](std::string entry) {
      const std::size_t end = entry.find_last_not_of(' ');
      entry = entry.substr(0, end + 1);
      if (std::find(entries.begin(), entries.end(), entry) == entries.end()) {
        entries.push_back(entry);
      }
    };
    std::istringstream lines(subset);
    std::string header;
    std::getline(lines, header);
    if (kind == "variables") {
      // "Line"\t"Country"\t"Year"\t"V01   "...
      for (std::size_t at = header.find('\t', header.find('\t', header.find('\t') + 1) + 1);
           at != std::string::npos; at = header.find('\t', at + 1)) {
        const std::size_t open = at + 2;
        add(header.substr(open, header.find('"', open) - open));
      }
      return entries;
    }
    for (std::string line; std::getline(lines, line);) {
      const std::size_t open = line.find('"') + 1;
      const std::size_t close = line.find('"', open);
      if (kind == "countries") add(line.substr(open, close - open));
      if (kind == "years") {
        std::istringstream rest(line.substr(close + 1));
        std::string year;
        rest >> year;
        add(year);
      }
    }
    return entries;
  }
};

TEST_P(ListSelectionTest, ListsWhatTheSubsetTicks) {
  const ListCase& c = GetParam();
  std::vector<std::string> list = {"list"};
  list.insert(list.end(), c.args.begin(), c.args.end());
  const ProgramRun run = Run(list);
  // The same selection given to the subset job, "all" for the one not given.
  std::vector<std::string> subset = {"subset", "--header"};
  bool count = false;
  for (const char* option : {"-c", "-y", "-v"}) {
    bool given = false;
    for (std::size_t i = 1; i < c.args.size(); ++i) {
      const std::string& arg = c.args[i];
      const bool longForm = arg.compare(0, 2, "--") == 0 && arg.find('=') != std::string::npos;
      if (arg == option || (longForm && arg[2] == option[1])) {
        subset.push_back(arg);
        if (!longForm) subset.push_back(c.args[++i]);
        given = true;
      }
      if (arg == "--count") count = true;
    }
    if (!given) subset.insert(subset.end(), {option, "all"});
  }
  const ProgramRun subsetRun = Run(subset);
  if (subsetRun.status != 0) {
    EXPECT_EQ(2, run.status);
    EXPECT_EQ(c.out, run.err.substr(0, run.err.size() - 1));
    std::string subsetError = subsetRun.firstErrorLine();
    subsetError.replace(subsetError.find("subset: "), 6, "list");
    subsetError.replace(subsetError.rfind("subset --help"), 6, "list");
    EXPECT_EQ(subsetError, run.firstErrorLine()) << "the subset's refusal, word for word";
    EXPECT_EQ("", run.out);
    return;
  }
  EXPECT_EQ(0, run.status) << run.err;
  EXPECT_EQ(c.out, run.out);
  const std::vector<std::string> ticked = Ticked(c.args[0], subsetRun.out);
  if (count) {
    EXPECT_EQ(std::to_string(ticked.size()) + "\n", run.out);
    return;
  }
  std::vector<std::string> listed;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);)
    listed.push_back(line.substr(line.find('\t') + 1));
  EXPECT_EQ(ticked, listed);
}

INSTANTIATE_TEST_SUITE_P(Cases, ListSelectionTest, ::testing::ValuesIn(kListCases),
                         [](const auto& test) { return std::string(test.param.name); });

// A name that holds a comma is one entry of a list, not two, beside a name that is its start.
TEST_F(CommandLineTest, NamesThatHoldACommaSelectAsNames) {
  std::string index = data_.Index();
  index.replace(index.find("Country 1     "), 14, "Korea, Rep.   ");
  index.replace(index.find("Country 2     "), 14, "Korea         ");
  std::filesystem::create_directory(dir_.File("comma"));
  dir_.Put("comma/ZEM56.IDX", index);
  dir_.Put("comma/zem56.asc", data_.Data());
  const auto subset = [this](const std::string& countries) {
    const ProgramRun run =
        Run({"subset", "-d", "comma", "-c", countries, "-y", "1991", "-v", "all"});
    return std::make_pair(run.status, run.out);
  };
  const std::pair<const char*, const char*> kSameAs[] = {
      {"Korea, Rep.", "01"},
      {"korea,  Korea, Rep. ", "01,C02"},
      {"C03,Korea, Rep.,Korea", "01,C02,C03"},
      {"Korea", "C02"},
  };
  for (const auto& [byName, byCode] : kSameAs) {
    SCOPED_TRACE(byName);
    EXPECT_EQ(subset(byCode), subset(byName));
    EXPECT_EQ(0, subset(byName).first);
  }
  EXPECT_EQ("01\tKorea, Rep.", Run({"list", "countries", "-d", "comma"}).firstOutputLine());
  EXPECT_EQ(
      "zem56 subset: -c \"Rep.\" is no country's code or name; zem56 list countries shows them. "
      "Try 'zem56 subset --help'.",
      Run({"subset", "-d", "comma", "-c", "Korea,Rep.", "-y", "all", "-v", "all"})
          .firstErrorLine());
}

// Names as every job shows and takes them, in a UTF-8 locale and in the C locale: a name with
// a code page 437 letter (0x93, o with a circumflex), a tab, a line feed and an escape
// sequence. list shows each entry on one line and lets no control character through, a
// selection takes a name as list shows it, and a suggestion or an error shows it the same way.
struct NameCase {
  const char* name;
  const char* locale;
  std::vector<std::string> args;  // after "-d", "names"
  int status;
  std::string out;         // what the job writes, or
  const char* sameAsCode;  // for a subset: the -c of the same subset by code
  std::string firstError;
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }

const std::string kNamesUtf8 =
    "CI\tC\xC3\xB4te d'Ivoire\nTAB\tTab\\there\nLFS\tLine\\nfeed\nESC\tx\\x1B[2Jy\n";
const std::string kNamesBytes =
    "CI\tC\\x93te d'Ivoire\nTAB\tTab\\there\nLFS\tLine\\nfeed\nESC\tx\\x1B[2Jy\n";

const NameCase kNameCases[] = {
    {"ListUtf8", "C.UTF-8", {"list", "countries"}, 0, kNamesUtf8, nullptr, ""},
    {"ListBytes", "C", {"list", "countries"}, 0, kNamesBytes, nullptr, ""},
    {"CodePageByName", "C.UTF-8", {"subset", "-c", "c\xC3\xB4te d'ivoire"}, 0, "", "CI", ""},
    {"CodePageByEscape", "C", {"subset", "-c", "C\\x93te d'Ivoire"}, 0, "", "CI", ""},
    {"CodePageByByte", "C", {"subset", "-c", "C\x93te d'Ivoire"}, 0, "", "CI", ""},
    // A byte that is no UTF-8 stands for itself, as the data file has it.
    {"CodePageByByteInUtf8", "C.UTF-8", {"subset", "-c", "C\x93te d'Ivoire"}, 0, "", "CI", ""},
    {"TabByName", "C.UTF-8", {"subset", "-c", "Tab\\there"}, 0, "", "TAB", ""},
    {"LineFeedByName", "C.UTF-8", {"subset", "-c", "line\\nfeed,Tab\\there"}, 0, "", "LFS,TAB", ""},
    {"EscapeByName", "C", {"subset", "-c", "x\\x1b[2Jy"}, 0, "", "ESC", ""},
    {"EscapeByPattern", "C.UTF-8", {"subset", "-c", "x\\x1B*"}, 0, "", "ESC", ""},
    {"SuggestionUtf8",
     "C.UTF-8",
     {"subset", "-c", "Cote d'Ivoire"},
     2,
     "",
     nullptr,
     "zem56 subset: -c \"Cote d'Ivoire\" is no country's code or name; did you mean "
     "\"C\xC3\xB4te d'Ivoire\"? Try 'zem56 subset --help'."},
    {"SuggestionBytes",
     "C",
     {"subset", "-c", "Cote d'Ivoire"},
     2,
     "",
     nullptr,
     "zem56 subset: -c \"Cote d'Ivoire\" is no country's code or name; did you mean "
     "\"C\\x93te d'Ivoire\"? Try 'zem56 subset --help'."},
    {"SuggestionOfControls",
     "C.UTF-8",
     {"subset", "-c", "Tab here,Line feed"},
     2,
     "",
     nullptr,
     "zem56 subset: -c \"Tab here\" is no country's code or name; did you mean "
     "\"Tab\\there\"? Try 'zem56 subset --help'."},
    {"SuggestionOfAnEscape",
     "C.UTF-8",
     {"subset", "-c", "x2Jy"},
     2,
     "",
     nullptr,
     "zem56 subset: -c \"x2Jy\" is no country's code or name; did you mean "
     "\"x\\x1B[[]2Jy\"? Try 'zem56 subset --help'."},
    {"ErrorOfACharacterNoNameHolds",
     "C.UTF-8",
     {"subset", "-c", "C\xC5\x8Dte d'Ivoire"},
     2,
     "",
     nullptr,
     "zem56 subset: -c \"C\xC5\x8Dte d'Ivoire\" is no country's code or name; did you mean "
     "\"C\xC3\xB4te d'Ivoire\"? Try 'zem56 subset --help'."},
    {"ErrorOfControlsTyped",
     "C.UTF-8",
     {"subset", "-c",
      "\x1B]0;owned\x07\xC2\x9B"
      "2J\x93"},
     2,
     "",
     nullptr,
     "zem56 subset: -c \"\\x1B]0;owned\\x07\\xC2\\x9B2J\\x93\" is no country's code or name; "
     "zem56 list countries shows them. Try 'zem56 subset --help'."},
};

class NameTextTest : public CommandLineTest, public ::testing::WithParamInterface<NameCase> {
 protected:
  void SetUp() override {
    CommandLineTest::SetUp();
    const FixtureDataSet shape{4, 1, 2, 1990};
    std::filesystem::create_directory(dir_.File("names"));
    PutDataSet(std::string("4 1 2 1990") + " CIC\x93te d'Ivoire " + "TABTab\there      " +
                   "LFSLine\nfeed     " + "ESCx\x1B[2Jy        " + "V01   " + "\r\n",
               shape.Data(), dir_.File("names"));
  }

  // The program run with LC_ALL set to locale.
  ProgramRun RunIn(const char* locale, std::vector<std::string> args) {
    args.insert(args.begin() + 1, {"-d", "names"});
    if (args[0] == "subset") args.insert(args.end(), {"-y", "1991", "-v", "all"});
    const char* before = std::getenv("LC_ALL");
    const std::string kept = before != nullptr ? before : "";
    setenv("LC_ALL", locale, 1);
    ProgramRun run = Run(args);
    if (before != nullptr) {
      setenv("LC_ALL", kept.c_str(), 1);
    } else {
      unsetenv("LC_ALL");
    }
    return run;
  }
};

TEST_P(NameTextTest, OneTextForANameInEveryJob) {
  const NameCase& c = GetParam();
  const ProgramRun run = RunIn(c.locale, c.args);
  EXPECT_EQ(c.status, run.status);
  EXPECT_EQ(c.firstError, run.firstErrorLine());
  EXPECT_EQ(c.firstError.empty() ? "" : c.firstError + "\n", run.err) << "one line";
  if (c.sameAsCode == nullptr) {
    EXPECT_EQ(c.out, run.out);
  } else {
    const ProgramRun byCode = RunIn(c.locale, {"subset", "-c", c.sameAsCode});
    EXPECT_EQ(0, byCode.status);
    EXPECT_NE("", byCode.out);
    EXPECT_EQ(byCode.out, run.out);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, NameTextTest, ::testing::ValuesIn(kNameCases),
                         [](const auto& test) { return std::string(test.param.name); });

// One piece of bad input: what it is, and the first line of standard error. A usage error
// (about the command line) ends with the way to the --help of the job, or of the program;
// bad data (a file named, the data set, a line of the input) and an I/O failure say their
// own way out.
enum Kind { kUsage, kBadData, kIoFailure };

struct BadCase {
  const char* name;
  std::vector<std::string> args;
  Kind kind;
  const char* firstLine;
};

void PrintTo(const BadCase& c, std::ostream* out) { *out << c.name; }

const BadCase kBadCases[] = {
    // Arguments the program does not know: one line that names them.
    {"UnknownProgramOption",
     {"--frobnicate"},
     kUsage,
     "zem56: unknown option --frobnicate. Try 'zem56 --help'."},
    {"UnknownJob", {"sort"}, kUsage, "zem56: unknown job \"sort\". Try 'zem56 --help'."},
    // A job or a long option within two edits of one there is, or the start of one: suggested.
    {"MisspeltJob",
     {"subst"},
     kUsage,
     "zem56: unknown job \"subst\"; did you mean \"subset\"? Try 'zem56 --help'."},
    {"SwappedLettersInAJob",
     {"lsit", "years"},
     kUsage,
     "zem56: unknown job \"lsit\"; did you mean \"list\"? Try 'zem56 --help'."},
    {"StartOfAJob",
     {"conv", "in.asc"},
     kUsage,
     "zem56: unknown job \"conv\"; did you mean \"convert\"? Try 'zem56 --help'."},
    {"MisspeltProgramOption",
     {"--hep"},
     kUsage,
     "zem56: unknown option --hep; did you mean \"--help\"? Try 'zem56 --help'."},
    {"MisspeltJobOption",
     {"convert", "--separater", ",", "in.asc", "-o", "new.asc"},
     kUsage,
     "zem56 convert: unknown option --separater; did you mean \"--separator\"? Try 'zem56 "
     "convert --help'."},
    {"MisspeltOptionWithItsValue",
     {"subset", "-c", "all", "-y", "all", "--varibles=all", "-o", "new.asc"},
     kUsage,
     "zem56 subset: unknown option --varibles; did you mean \"--variables\"? Try 'zem56 subset "
     "--help'."},
    {"MisspeltHelpOfAJob",
     {"list", "--hlep"},
     kUsage,
     "zem56 list: unknown option --hlep; did you mean \"--help\"? Try 'zem56 list --help'."},
    {"ShortOptionGetsNoSuggestion",
     {"list", "years", "-x"},
     kUsage,
     "zem56 list: unknown option -x. Try 'zem56 list --help'."},
    {"VersionAndMore",
     {"--version", "now"},
     kUsage,
     "zem56: unexpected argument \"now\" after --version. Try 'zem56 --help'."},
    {"HelpAndMore",
     {"--help", "subset"},
     kUsage,
     "zem56: unexpected argument \"subset\" after --help. Try 'zem56 --help'."},
    {"LineEndInAJob",
     {"sub\nset"},
     kUsage,
     "zem56: unknown job \"sub\\nset\"; did you mean \"subset\"? Try 'zem56 --help'."},
    {"UnknownCountry",
     {"subset", "-c", "Atlantis", "-y", "all", "-v", "all", "-o", "new.asc"},
     kUsage,
     "zem56 subset: -c \"Atlantis\" is no country's code or name; zem56 list countries shows them. "
     "Try 'zem56 subset --help'."},
    {"Misspelt",
     {"subset", "-c", "Cuntry 2", "-y", "all", "-v", "all", "-o", "new.asc"},
     kUsage,
     "zem56 subset: -c \"Cuntry 2\" is no country's code or name; did you mean \"Country 2\", "
     "\"Country 1\" or \"Country 3\"? Try 'zem56 subset --help'."},
    {"PatternMatchingNothing",
     {"subset", "-c", "C0*", "-y", "all", "-v", "X*", "-o", "new.asc"},
     kUsage,
     "zem56 subset: -v \"X*\" matches no variable's name; zem56 list variables shows them. Try "
     "'zem56 subset --help'."},
    {"UnknownVariable",
     {"subset", "-c", "all", "-y", "all", "-v", "V01,GDP", "-o", "old.asc"},
     kUsage,
     "zem56 subset: -v \"GDP\" is no variable's name; zem56 list variables shows them. Try 'zem56 "
     "subset --help'."},
    {"YearOutside",
     {"subset", "-c", "all", "-y", "1989-1991", "-v", "all", "-o", "new.asc"},
     kUsage,
     "zem56 subset: -y \"1989-1991\": 1989 is not in the data set; the data set has the years "
     "1990 to 1994. Try 'zem56 subset --help'."},
    {"NotAYear",
     {"subset", "-c", "all", "-y", "1990-l991", "-v", "all", "-o", "new.asc"},
     kUsage,
     "zem56 subset: -y \"1990-l991\" is not a year or a range of years; write 1990 or 1960-1990. "
     "Try 'zem56 subset --help'."},
    {"NegativeYearOutside",
     {"subset", "-c", "all", "-y", "-2", "-v", "all", "-o", "new.asc"},
     kUsage,
     "zem56 subset: -y \"-2\": -2 is not in the data set; the data set has the years 1990 to "
     "1994. Try 'zem56 subset --help'."},
    {"NegativeYearOutsideNegativeYears",
     {"subset", "-d", "negative", "-c", "all", "-y", "-3--1", "-v", "all", "-o", "new.asc"},
     kUsage,
     "zem56 subset: -y \"-3--1\": -3 is not in the data set; the data set has the years -2 to "
     "2. Try 'zem56 subset --help'."},
    {"WrappedRangeBackwards",
     {"subset", "-d", "wrapped", "-c", "all", "-y", "-32768-32767", "-v", "all", "-o", "new.asc"},
     kUsage,
     "zem56 subset: -y \"-32768-32767\" runs backwards; write the earlier year first. Try 'zem56 "
     "subset --help'."},
    {"RangeBackwards",
     {"subset", "-c", "all", "-y", "1994-1990", "-v", "all", "-o", "new.asc"},
     kUsage,
     "zem56 subset: -y \"1994-1990\" runs backwards; write the earlier year first. Try 'zem56 "
     "subset --help'."},
    {"EmptySelection",
     {"subset", "-c", "", "-y", "all", "-v", "all", "-o", "new.asc"},
     kUsage,
     "zem56 subset: -c is empty; give country codes or names separated by commas, or all. Try "
     "'zem56 subset --help'."},
    {"EmptyFirstSelection",
     {"subset", "-c", "", "-c", "C02", "-y", "all", "-v", "all", "-o", "new.asc"},
     kUsage,
     "zem56 subset: -c is empty; give country codes or names separated by commas, or all. Try "
     "'zem56 subset --help'."},
    {"EmptyLastSelection",
     {"subset", "-c", "all", "-y", "1990", "-y", " ", "-v", "all", "-o", "new.asc"},
     kUsage,
     "zem56 subset: -y is empty; give years or ranges of years separated by commas, or all. Try "
     "'zem56 subset --help'."},
    {"EmptyEntryLast",
     {"subset", "-c", "all", "-y", "all", "-v", "V01,", "-o", "new.asc"},
     kUsage,
     "zem56 subset: -v \"V01,\" has an empty entry; separate variable names by single commas. Try "
     "'zem56 subset --help'."},
    {"EmptyEntry",
     {"subset", "-c", "C02,,C03", "-y", "all", "-v", "all", "-o", "new.asc"},
     kUsage,
     "zem56 subset: -c \"C02,,C03\" has an empty entry; separate country codes or names by "
     "single commas. Try 'zem56 subset --help'."},
    {"NoCountries",
     {"subset", "-y", "all", "-v", "all", "-o", "new.asc"},
     kUsage,
     "zem56 subset: which countries? give -c with codes or names, or -c all. Try 'zem56 subset "
     "--help'."},
    {"NoYears",
     {"subset", "-c", "all", "-v", "all", "-o", "new.asc"},
     kUsage,
     "zem56 subset: which years? give -y with years or ranges, or -y all. Try 'zem56 subset "
     "--help'."},
    {"NoVariables",
     {"subset", "-c", "all", "-y", "all", "-o", "new.asc"},
     kUsage,
     "zem56 subset: which variables? give -v with names, or -v all. Try 'zem56 subset --help'."},
    {"Operand",
     {"subset", "-c", "all", "-y", "all", "-v", "all", "new.asc"},
     kUsage,
     "zem56 subset: \"new.asc\" is not an option; the subset takes its choices from -c, -y and "
     "-v. Try 'zem56 subset --help'."},
    {"UnknownOption",
     {"subset", "--countrys", "all", "-o", "new.asc"},
     kUsage,
     "zem56 subset: unknown option --countrys; did you mean \"--countries\"? Try 'zem56 subset "
     "--help'."},
    {"UnknownLetterInAGroup",
     {"convert", "--separator=,", "-zh", "in.asc", "-o", "new.asc"},
     kUsage,
     "zem56 convert: unknown option -z. Try 'zem56 convert --help'."},
    {"ValueMissingInAGroup",
     {"list", "years", "-hd"},
     kUsage,
     "zem56 list: -d needs a value. Try 'zem56 list --help'."},
    {"LineEndInAnOption",
     {"subset", "--coun\ntries=all", "-o", "new.asc"},
     kUsage,
     "zem56 subset: unknown option --coun\\ntries; did you mean \"--countries\"? Try 'zem56 "
     "subset --help'."},
    {"LineEndInASelection",
     {"subset", "-c", "Atl\r\nantis", "-y", "all", "-v", "all", "-o", "new.asc"},
     kUsage,
     "zem56 subset: -c \"Atl\\r\\nantis\" is no country's code or name; zem56 list countries "
     "shows them. Try 'zem56 subset --help'."},
    {"ControlCharacterInAFileName",
     {"convert", "in\x1b[2J.asc", "-o", "new.asc"},
     kBadData,
     "zem56 convert: in\\x1B[2J.asc cannot be read (No such file or directory); name a file in "
     "the data line layout, or - for standard input"},
    {"ValueForAFlag",
     {"subset", "-c", "all", "-y", "all", "-v", "all", "--header=no", "-o", "new.asc"},
     kUsage,
     "zem56 subset: --header takes no value. Try 'zem56 subset --help'."},
    {"AmbiguousOption",
     {"subset", "-c", "all", "-y", "all", "-v", "all", "--he", "-o", "new.asc"},
     kUsage,
     "zem56 subset: --he could be --header or --help; write more of it. Try 'zem56 subset "
     "--help'."},
    {"NoValue",
     {"subset", "-o", "new.asc", "-c"},
     kUsage,
     "zem56 subset: -c needs a value. Try 'zem56 subset --help'."},
    {"OutputIsTheDataFile",
     {"subset", "-c", "all", "-y", "all", "-v", "all", "-o", "zem56.asc"},
     kBadData,
     "zem56 subset: -o zem56.asc is the data set's data file; write to another file"},
    {"OutputIsTheIndexFile",
     {"subset", "-c", "all", "-y", "all", "-v", "all", "-o", "ZEM56.IDX"},
     kBadData,
     "zem56 subset: -o ZEM56.IDX is the data set's index file; write to another file"},
    // A name that the look-up of the data set's files, in any letter case, would take for one
    // of them, whether that file is there or not, and wherever the path to its folder goes.
    {"OutputIsTheDataFileInOtherLetterCase",
     {"subset", "-c", "all", "-y", "all", "-v", "all", "-o", "zem56.ASC"},
     kBadData,
     "zem56 subset: -o zem56.ASC would be taken for the data set's data file; write to another "
     "file"},
    {"OutputIsTheIndexInOtherLetterCase",
     {"subset", "-c", "all", "-y", "all", "-v", "all", "-d", "upper", "-o", "upper/ZEM56.IDX"},
     kBadData,
     "zem56 subset: -o upper/ZEM56.IDX would be taken for the data set's index file; write to "
     "another file"},
    {"OutputInTheFolderNamedAnotherWay",
     {"subset", "-c", "all", "-y", "all", "-v", "all", "-d", "upper", "-o",
      "sub/.././upper/Zem56.Asc"},
     kBadData,
     "zem56 subset: -o sub/.././upper/Zem56.Asc would be taken for the data set's data file; "
     "write to another file"},
    {"OutputThroughALinkToTheFolder",
     {"subset", "-c", "all", "-y", "all", "-v", "all", "-d", "upper", "-o", "uplink/zem56.IDX"},
     kBadData,
     "zem56 subset: -o uplink/zem56.IDX would be taken for the data set's index file; write to "
     "another file"},
    {"OutputIsAHardLinkToTheDataFile",
     {"subset", "-c", "all", "-y", "all", "-v", "all", "-o", "hard.asc"},
     kBadData,
     "zem56 subset: -o hard.asc is the data set's data file; write to another file"},
    {"OutputIsASymbolicLinkToTheIndex",
     {"subset", "-c", "all", "-y", "all", "-v", "all", "-o", "index.link"},
     kBadData,
     "zem56 subset: -o index.link is the data set's index file; write to another file"},
    {"ConvertOutputIsTheIndexInOtherLetterCase",
     {"convert", "in.asc", "-o", "./zem56.idx"},
     kBadData,
     "zem56 convert: -o ./zem56.idx would be taken for the data set's index file; write to "
     "another file"},
    {"ConvertOutputIsAHardLinkToTheInput",
     {"convert", "in.asc", "-o", "in.hard"},
     kBadData,
     "zem56 convert: -o in.hard is the input; write to another file"},
    {"EmptyFolderName",
     {"list", "-d", "", "years"},
     kUsage,
     "zem56 list: -d is empty; name a folder, or leave -d out for the current one. Try 'zem56 list "
     "--help'."},
    {"EmptyInputName",
     {"convert", "", "-o", "new.asc"},
     kUsage,
     "zem56 convert: INPUT is empty; name a file in the data line layout, or - for standard "
     "input. Try 'zem56 convert --help'."},
    {"EmptyOutputName",
     {"convert", "in.asc", "-o", ""},
     kUsage,
     "zem56 convert: -o is empty; name a file, or - for standard output. Try 'zem56 convert "
     "--help'."},
    {"OutputIsAFolder",
     {"subset", "-c", "all", "-y", "all", "-v", "all", "-o", "sub"},
     kBadData,
     "zem56 subset: -o sub is a folder; name a file"},
    {"NoDataSet",
     {"subset", "-c", "all", "-y", "all", "-v", "all", "-d", "sub", "-o", "new.asc"},
     kBadData,
     "zem56 subset: sub/zem56.asc is missing or unreadable (No such file or directory); -d names "
     "the folder that holds zem56.asc and ZEM56.IDX, now sub"},
    {"NoIndexFile",
     {"subset", "-c", "all", "-y", "all", "-v", "all", "-d", "noindex", "-o", "new.asc"},
     kBadData,
     "zem56 subset: noindex/ZEM56.IDX is missing or unreadable (No such file or directory); -d "
     "names the folder that holds zem56.asc and ZEM56.IDX, now noindex"},
    {"BrokenIndex",
     {"subset", "-c", "all", "-y", "all", "-v", "all", "-d", "broken"},
     kBadData,
     "zem56 subset: broken/ZEM56.IDX is not an index file: its first four entries are not all "
     "whole numbers"},
    {"SettingTooLong",
     {"convert", "--separator", "12345678", "in.asc", "-o", "new.asc"},
     kUsage,
     "zem56 convert: --separator \"12345678\" has 8 characters; a setting holds at most 7. Try "
     "'zem56 convert --help'."},
    {"NoSpaces",
     {"convert", "--separator", "spaces=0", "in.asc", "-o", "old.asc"},
     kUsage,
     "zem56 convert: --separator \"spaces=0\": the count of blanks must be 1 to 7, as in "
     "spaces=3. Try 'zem56 convert --help'."},
    {"TooManySpaces",
     {"convert", "--separator", "spaces=8", "in.asc", "-o", "old.asc"},
     kUsage,
     "zem56 convert: --separator \"spaces=8\": the count of blanks must be 1 to 7, as in "
     "spaces=3. Try 'zem56 convert --help'."},
    {"ControlCharacter",
     {"convert", "--missing", "\t", "in.asc", "-o", "new.asc"},
     kUsage,
     "zem56 convert: --missing holds a control character; a setting takes printable characters "
     "only. Try 'zem56 convert --help'."},
    {"ControlCharacterInTheSeparator",
     {"convert", "--separator", "a\tb", "in.asc", "-o", "new.asc"},
     kUsage,
     "zem56 convert: --separator holds a control character; a setting takes printable "
     "characters only (--separator tab gives a tab). Try 'zem56 convert --help'."},
    {"OutputIsTheInput",
     {"convert", "in.asc", "-o", "in.asc"},
     kBadData,
     "zem56 convert: -o in.asc is the input; write to another file"},
    {"OutputIsTheDataSet",
     {"convert", "in.asc", "-o", "zem56.asc"},
     kBadData,
     "zem56 convert: -o zem56.asc is the data set's data file; write to another file"},
    {"NoInputFile",
     {"convert", "missing.asc", "-o", "new.asc"},
     kBadData,
     "zem56 convert: missing.asc cannot be read (No such file or directory); name a file in the "
     "data line layout, or - for standard input"},
    {"NoInput",
     {"convert", "-o", "new.asc"},
     kUsage,
     "zem56 convert: which file? name the file to convert, or - for standard input. Try 'zem56 "
     "convert --help'."},
    {"TwoInputs",
     {"convert", "in.asc", "old.asc", "-o", "new.asc"},
     kUsage,
     "zem56 convert: one input file at a time; more than one was named. Try 'zem56 convert "
     "--help'."},
    {"NoList",
     {"list"},
     kUsage,
     "zem56 list: which list? name countries, years or variables. Try 'zem56 list --help'."},
    {"TwoLists",
     {"list", "years", "countries"},
     kUsage,
     "zem56 list: one list at a time; name countries, years or variables. Try 'zem56 list "
     "--help'."},
    {"MisspeltList",
     {"list", "contries"},
     kUsage,
     "zem56 list: \"contries\" is not a list; name countries, years or variables; did you mean "
     "\"countries\"? Try 'zem56 list --help'."},
    {"UnknownList",
     {"list", "codes"},
     kUsage,
     "zem56 list: \"codes\" is not a list; name countries, years or variables. Try 'zem56 list "
     "--help'."},
    {"LineEndInAList",
     {"list", "years\n"},
     kUsage,
     "zem56 list: \"years\\n\" is not a list; name countries, years or variables; did you mean "
     "\"years\"? Try 'zem56 list --help'."},
    {"ListWithoutDataSet",
     {"list", "countries", "-d", "sub"},
     kBadData,
     "zem56 list: sub/zem56.asc is missing or unreadable (No such file or directory); -d names "
     "the folder that holds zem56.asc and ZEM56.IDX, now sub"},
    {"HeaderWithFormat",
     {"subset", "-c", "all", "-y", "all", "-v", "all", "--header", "--format", "csv", "-o",
      "new.asc"},
     kUsage,
     "zem56 subset: --header is for the data line layout; a table (--format) has its header row "
     "without it, and --no-header leaves that out. Try 'zem56 subset --help'."},
    {"NoHeaderWithoutFormat",
     {"subset", "-c", "all", "-y", "all", "-v", "all", "--no-header", "-o", "new.asc"},
     kUsage,
     "zem56 subset: --no-header needs --format csv or --format tsv. Try 'zem56 subset --help'."},
    {"CrlfWithoutFormat",
     {"convert", "--crlf", "in.asc", "-o", "new.asc"},
     kUsage,
     "zem56 convert: --crlf needs --format csv or --format tsv. Try 'zem56 convert --help'."},
    {"SubsetMissingWithoutFormat",
     {"subset", "-c", "all", "-y", "all", "-v", "all", "--missing", "NA", "-o", "old.asc"},
     kUsage,
     "zem56 subset: --missing needs --format csv or --format tsv; a subset in the data line "
     "layout keeps its lone . for a missing value. Try 'zem56 subset --help'."},
    {"UnknownFormat",
     {"convert", "--format", "xlsx", "in.asc", "-o", "new.asc"},
     kUsage,
     "zem56 convert: --format \"xlsx\" is not a table format; give csv or tsv. Try 'zem56 "
     "convert --help'."},
    {"TableMissingTooLong",
     {"subset", "-c", "all", "-y", "all", "-v", "all", "--format", "tsv", "--missing", "missing",
      "--missing", "no value", "-o", "new.asc"},
     kUsage,
     "zem56 subset: --missing \"no value\" has 8 characters; a setting holds at most 7. Try 'zem56 "
     "subset --help'."},
    {"TableMissingControl",
     {"subset", "-c", "all", "-y", "all", "-v", "all", "--format", "tsv", "--missing", "\t", "-o",
      "new.asc"},
     kUsage,
     "zem56 subset: --missing holds a control character; a setting takes printable characters "
     "only. Try 'zem56 subset --help'."},
    {"SeparatorWithFormat",
     {"convert", "--format", "csv", "--separator", ";", "in.asc", "-o", "new.asc"},
     kUsage,
     "zem56 convert: --separator is for the data line layout; --format csv has a layout of its "
     "own. Try 'zem56 convert --help'."},
    {"FolderWithoutFormat",
     {"convert", "-d", ".", "in.asc", "-o", "new.asc"},
     kUsage,
     "zem56 convert: -d needs --format csv or --format tsv: it names the data set whose index "
     "gives a table its header row. Try 'zem56 convert --help'."},
    {"NoDataSetForTheColumns",
     {"convert", "--format", "csv", "-d", "sub", "in.asc", "-o", "new.asc"},
     kBadData,
     "zem56 convert: sub/zem56.asc is missing or unreadable (No such file or directory); -d "
     "names the folder that holds zem56.asc and ZEM56.IDX, now sub"},
    {"NoDataSetForNoHeaderRow",
     {"convert", "--format", "csv", "--no-header", "-d", "sub", "in.asc", "-o", "new.asc"},
     kBadData,
     "zem56 convert: sub/zem56.asc is missing or unreadable (No such file or directory); -d "
     "names the folder that holds zem56.asc and ZEM56.IDX, now sub"},
    {"LineShortOfTheIndexsVariables",
     {"convert", "--format", "csv", "-d", ".", "cut.asc", "-o", "old.asc"},
     kBadData,
     "zem56 convert: cut.asc line 1 has 2 values, and ./ZEM56.IDX names 4 variables for the "
     "header row; --no-header leaves it out"},
    {"LineWithoutYear",
     {"convert", "--format", "csv", "short.asc", "-o", "old.asc"},
     kBadData,
     "zem56 convert: short.asc line 2 has fewer than three fields; a table row needs a line "
     "number, a country name in double quotes and a year"},
    {"TabInTsv",
     {"convert", "--format", "tsv", "tabbed.asc", "-o", "new.asc"},
     kBadData,
     "zem56 convert: tabbed.asc line 1: a field holds a tab, which tsv cannot hold; --format "
     "csv can"},
    {"LineFeedInTsv",
     {"subset", "-c", "all", "-y", "all", "-v", "all", "--format", "tsv", "-d", "lfname", "-o",
      "new.asc"},
     kBadData,
     "zem56 subset: lfname/ZEM56.IDX: a field holds a line end, which tsv cannot hold; --format "
     "csv can"},
    {"LinesEndingInLfAlone",
     {"convert", "--format", "tsv", "--no-header", "unix.asc", "-o", "old.asc"},
     kBadData,
     "zem56 convert: unix.asc line 1: lines end in LF alone; the data set's lines end in CR LF"},
    {"TabInAVariableNameInTsv",
     {"subset", "-c", "all", "-y", "all", "-v", "all", "--format", "tsv", "-d", "tabname", "-o",
      "new.asc"},
     kBadData,
     "zem56 subset: tabname/ZEM56.IDX: a field holds a tab, which tsv cannot hold; --format csv "
     "can"},
    {"DataFileEndsEarly",
     {"subset", "-c", "all", "-y", "1991", "-v", "all", "--format", "csv", "-d", "ends", "-o",
      "old.asc"},
     kBadData,
     "zem56 subset: ends/zem56.asc ends after line 10; the index declares 3 countries x 5 "
     "years, 15 lines"},
    {"LinkLoop",
     {"convert", "in.asc", "-o", "loop.asc"},
     kIoFailure,
     "zem56 convert: loop.asc: Too many levels of symbolic links"},
    {"DeviceFull",
     {"subset", "-c", "all", "-y", "all", "-v", "all", "-o", "/dev/full"},
     kIoFailure,
     "zem56 subset: /dev/full: No space left on device"},
    // The full-screen program's one option, the data set's folder.
    {"ScreensFolderMissing",
     {"-d"},
     kUsage,
     "zem56: -d needs a value, the folder that holds the data set. Try 'zem56 --help'."},
    {"ScreensFolderEmpty",
     {"--dir="},
     kUsage,
     "zem56: -d is empty; name a folder, or leave -d out for the current one. Try 'zem56 "
     "--help'."},
    {"ScreensFolderNotThere",
     {"-d", "nowhere"},
     kUsage,
     "zem56: -d \"nowhere\" is not a folder (No such file or directory). Try 'zem56 --help'."},
    {"ScreensFolderAFile",
     {"--dir", "in.asc"},
     kUsage,
     "zem56: -d \"in.asc\" is not a folder. Try 'zem56 --help'."},
    {"ScreensFolderAndAJob",
     {"-d", "sub", "list", "countries"},
     kUsage,
     "zem56: unexpected argument \"list\" after -d DIR; a job takes -d after its name (zem56 "
     "list countries -d DIR). Try 'zem56 --help'."},
    {"ScreensFolderWithoutATerminal",
     {"-dsub"},
     kIoFailure,
     "zem56: standard input and output must be a terminal"},
};

class BadInputTest : public CommandLineTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadInputTest, SaysWhatIsWrongAndTouchesNoFile) {
  const BadCase& c = GetParam();
  const auto before = Snapshot(dir_);
  const ProgramRun run = Run(c.args);
  EXPECT_EQ(c.kind == kIoFailure ? 1 : 2, run.status);
  EXPECT_EQ(c.firstLine, run.firstErrorLine());
  // The Try line of the job named first, or of the program.
  std::string command = "zem56";
  for (const char* job : {"list", "subset", "convert"}) {
    if (c.args[0] == job) command += std::string(" ") + job;
  }
  const std::string tryLine = "Try '" + command + " --help'.";
  const std::string line = run.firstErrorLine();
  const bool endsWithTry = line.size() >= tryLine.size() &&
                           line.compare(line.size() - tryLine.size(), tryLine.size(), tryLine) == 0;
  EXPECT_EQ(c.kind == kUsage, endsWithTry) << "a usage error, and only one, ends with " << tryLine;
  EXPECT_EQ(run.firstErrorLine() + "\n", run.err) << "one line";
  EXPECT_EQ("", run.out);
  EXPECT_EQ(before, Snapshot(dir_)) << "no file created or changed";
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInputTest, ::testing::ValuesIn(kBadCases),
                         [](const auto& test) { return std::string(test.param.name); });

// A data file that does not match its index: the jobs that read it refuse it in one line with
// status 2 and leave -o FILE as it was. A subset measures the data file against the index; a
// conversion, whose input may be any file in the data line layout, refuses what its lines
// show themselves: a line feed alone, or a last line that the file's end cuts short; a table
// of the data file, whose header row comes from the index beside it, is measured against the
// index as well.
struct BrokenDataSet {
  const char* name;  // also its folder
  std::string index;
  std::string data;
  std::string subsetSays;   // after "zem56 subset: NAME/zem56.asc "
  std::string convertSays;  // after "zem56 convert: NAME/zem56.asc ", or empty: converts
};

std::vector<BrokenDataSet> BrokenDataSets(const FixtureDataSet& data) {
  const std::string whole = data.Data();
  const auto upToLine = [&](int lines) {  // the first `lines` lines of 15, with their line ends
    std::size_t at = 0;
    for (int n = 0; n < lines; ++n) at = whole.find("\r\n", at) + 2;
    return whole.substr(0, at);
  };
  std::string noCr;
  for (const char c : whole) {
    if (c != '\r') noCr += c;
  }
  std::string oneCrMissing = whole;
  oneCrMissing.erase(upToLine(7).size() - 2, 1);
  const std::string kLf = "lines end in LF alone; the data set's lines end in CR LF";
  const std::string kDeclared = "; the index declares 3 countries x 5 years, 15 lines";
  return {
      {"CutAtALineEnd", data.Index(), upToLine(12), "ends after line 12" + kDeclared, ""},
      {"CutInALine", data.Index(), upToLine(12) + data.Line(3, 3).substr(0, 10),
       "ends after line 12" + kDeclared,
       "ends in the middle of line 13; the data set's lines end in CR LF"},
      {"CutByCtrlZ", data.Index(), upToLine(4) + "\x1a" + whole.substr(upToLine(4).size()),
       "ends after line 4" + kDeclared, ""},
      {"Empty", data.Index(), "", "holds no whole line" + kDeclared, ""},
      {"LfLineEnds", data.Index(), noCr, "line 1: " + kLf, "line 1: " + kLf},
      {"OneCrMissing", data.Index(), oneCrMissing, "line 7: " + kLf, "line 7: " + kLf},
      {"MoreCountriesDeclared", FixtureDataSet{4, 4, 5, 1990}.Index(), whole,
       "ends after line 15; the index declares 4 countries x 5 years, 20 lines", ""},
      {"MoreYearsDeclared", FixtureDataSet{3, 4, 6, 1990}.Index(), whole,
       "ends after line 15; the index declares 3 countries x 6 years, 18 lines", ""},
  };
}

TEST_F(CommandLineTest, ADataFileThatDoesNotMatchItsIndexIsRefused) {
  const std::vector<std::vector<std::string>> kSubsets = {
      {}, {"--format", "csv"}, {"--format", "tsv"}, {"--format", "csv", "--no-header"}};
  const std::vector<std::vector<std::string>> kConversions = {
      {}, {"--format", "csv"}, {"--format", "tsv"}};
  for (const BrokenDataSet& broken : BrokenDataSets(data_)) {
    SCOPED_TRACE(broken.name);
    std::filesystem::create_directory(dir_.File(broken.name));
    PutDataSet(broken.index, broken.data, dir_.File(broken.name));
    const std::string dataFile = std::string(broken.name) + "/zem56.asc";
    const auto before = Snapshot(dir_);
    std::vector<std::pair<std::vector<std::string>, std::string>> runs;
    for (const auto& format : kSubsets) {
      std::vector<std::string> args = {"subset", "-c", "all",       "-y", "all",    "-v",
                                       "all",    "-d", broken.name, "-o", "old.asc"};
      args.insert(args.end(), format.begin(), format.end());
      runs.push_back({args, "zem56 subset: " + dataFile + " " + broken.subsetSays});
    }
    for (const auto& format : kConversions) {
      const std::string says = !broken.convertSays.empty() ? broken.convertSays
                               : format.empty()            ? ""
                                                           : broken.subsetSays;
      if (says.empty()) continue;
      std::vector<std::string> args = {"convert", dataFile, "-o", "old.asc"};
      args.insert(args.end(), format.begin(), format.end());
      runs.push_back({args, "zem56 convert: " + dataFile + " " + says});
    }
    for (const auto& [args, message] : runs) {
      std::string command = "zem56";
      for (const std::string& arg : args) command += " " + arg;
      SCOPED_TRACE(command);
      const ProgramRun run = Run(args);
      EXPECT_EQ(2, run.status);
      EXPECT_EQ(message + "\n", run.err) << "one line";
      EXPECT_EQ("", run.out);
      EXPECT_EQ(before, Snapshot(dir_)) << "old.asc as it was, and no temporary file";
    }
  }
}

// A subset needs only the lines through the block of its last country: a data file cut after
// them serves it as the whole one does. On standard output the lines before the refused one
// go out, whole, and nothing from it on.
TEST_F(CommandLineTest, TheLinesAJobNeedsAndTheLinesBeforeARefusal) {
  for (const BrokenDataSet& broken : BrokenDataSets(data_)) {
    std::filesystem::create_directory(dir_.File(broken.name));
    PutDataSet(broken.index, broken.data, dir_.File(broken.name));
  }
  const std::vector<std::string> firstTwo = {"subset", "-c", "01,C02", "-y", "all", "-v", "V02"};
  std::vector<std::string> cut = firstTwo;
  cut.insert(cut.end(), {"-d", "CutAtALineEnd"});
  const ProgramRun served = Run(cut);
  EXPECT_EQ(0, served.status) << served.err;
  EXPECT_EQ(Run(firstTwo).out, served.out);

  const auto firstLines = [](const std::string& text, int lines) {
    std::size_t at = 0;
    for (int n = 0; n < lines; ++n) at = text.find('\n', at) + 1;
    return text.substr(0, at);
  };
  const std::vector<std::string> all = {"subset", "-c", "all", "-y", "all", "-v", "all"};
  std::vector<std::string> broken = all;
  broken.insert(broken.end(), {"-d", "OneCrMissing"});
  const ProgramRun subset = Run(broken);
  EXPECT_EQ(2, subset.status);
  EXPECT_EQ(firstLines(Run(all).out, 6), subset.out);
  const ProgramRun converted = Run({"convert", "OneCrMissing/zem56.asc"});
  EXPECT_EQ(2, converted.status);
  EXPECT_EQ(firstLines(Run({"convert", "zem56.asc"}).out, 6), converted.out);
}

// Only regular files are read as the data set: a named pipe that a writer holds open and
// never writes to, or a device that never ends, is refused before anything is read from it,
// so the job ends at once. A conversion's input may still be a named pipe.
TEST_F(CommandLineTest, OnlyRegularFilesAreReadAsTheDataSet) {
  std::filesystem::create_directory(dir_.File("pipes"));
  dir_.Put("pipes/zem56.asc", data_.Data());
  ASSERT_EQ(0, mkfifo(dir_.File("pipes/ZEM56.IDX").c_str(), 0600));
  std::filesystem::create_directory(dir_.File("device"));
  dir_.Put("device/ZEM56.IDX", data_.Index());
  std::filesystem::create_symlink("/dev/zero", dir_.File("device/zem56.asc"));
  // Held open for writing, so that a reader's open succeeds and its read would wait for ever.
  const int writer = open(dir_.File("pipes/ZEM56.IDX").c_str(), O_RDWR);
  ASSERT_GE(writer, 0);
  const std::pair<const char*, const char*> kCases[] = {
      {"zem56 list countries -d pipes",
       "zem56 list: pipes/ZEM56.IDX is not a regular file; the data set is read from files only"},
      {"zem56 subset -c all -y all -v all -d pipes -o old.asc",
       "zem56 subset: pipes/ZEM56.IDX is not a regular file; the data set is read from files "
       "only"},
      {"zem56 subset -c all -y all -v all -d device --format csv",
       "zem56 subset: device/zem56.asc is not a regular file; the data set is read from files "
       "only"},
  };
  const auto before = Snapshot(dir_);
  for (const auto& [command, message] : kCases) {
    SCOPED_TRACE(command);
    EXPECT_EQ(std::make_pair(2, std::string(message) + "\n"),
              Shell(std::string(command), "timeout 10"))
        << "124 is a job that waited";
    EXPECT_EQ(before, Snapshot(dir_)) << "no file changed";
  }
  close(writer);

  ASSERT_EQ(0, mkfifo(dir_.File("in.fifo").c_str(), 0600));
  const std::string script = "cd '" + dir_.path() + "' && { cat in.asc > in.fifo & } && " +
                             "timeout 10 " + ZEM56_PROGRAM + " convert in.fifo > piped.asc";
  EXPECT_EQ(0, ShellStatus(std::system(script.c_str())));
  EXPECT_EQ(Run({"convert", "in.asc"}).out, dir_.Get("piped.asc"));
}

// Years as the index declares them, 16-bit: a list of years from -2, and one from 32766 that
// runs on from 32767 to -32768. Every year that the list job prints can be named, and all
// ticks every one of them.
TEST_F(CommandLineTest, YearsAsTheIndexDeclaresThem) {
  EXPECT_EQ("-2\n-1\n0\n1\n2\n", Run({"list", "years", "-d", "negative"}).out);
  EXPECT_EQ("32766\n32767\n-32768\n-32767\n-32766\n", Run({"list", "years", "-d", "wrapped"}).out);
  const auto subset = [this](const char* folder, const char* years) {
    const ProgramRun run = Run({"subset", "-d", folder, "-c", "all", "-y", years, "-v", "V01"});
    EXPECT_EQ(0, run.status) << run.err;
    return run.out;
  };
  const auto lines = [](const std::string& text) {
    return std::count(text.begin(), text.end(), '\n');
  };
  EXPECT_EQ(15, lines(subset("negative", "all")));
  EXPECT_EQ(subset("negative", "all"), subset("negative", "-2-2"));
  EXPECT_EQ(subset("negative", "all"), subset("negative", "-2,-1,0-2"));
  EXPECT_EQ(3, lines(subset("negative", "-2")));
  EXPECT_EQ(15, lines(subset("wrapped", "all")));
  EXPECT_EQ(subset("wrapped", "all"), subset("wrapped", "32766--32766"));
  EXPECT_EQ(9, lines(subset("wrapped", "32767--32768,-32766")));
}

// POSIXLY_CORRECT, which would have getopt stop at the first operand, changes nothing: options
// after an operand are options, and after "--" every argument is an operand.
TEST_F(CommandLineTest, ArgumentsAsEverWhenPosixlyCorrect) {
  const ProgramRun plain = Run({"convert", "--separator", ",", "in.asc"});
  ASSERT_EQ(0, plain.status);
  ASSERT_EQ(0, setenv("POSIXLY_CORRECT", "1", 1));
  const ProgramRun posix = Run({"convert", "in.asc", "--separator", ",", "-o", "new.asc"});
  const ProgramRun list = Run({"list", "years", "-d", "negative"});
  const ProgramRun afterTheEnd = Run({"convert", "in.asc", "--", "-o"});
  unsetenv("POSIXLY_CORRECT");
  EXPECT_EQ(0, posix.status) << posix.err;
  EXPECT_EQ(plain.out, dir_.Get("new.asc"));
  EXPECT_EQ("-2\n-1\n0\n1\n2\n", list.out);
  EXPECT_EQ(
      "zem56 convert: one input file at a time; more than one was named. Try 'zem56 convert "
      "--help'.",
      afterTheEnd.firstErrorLine());
}

// A help or version that cannot be written: status 1 and one line that says why.
TEST_F(CommandLineTest, HelpThatCannotBeWritten) {
  const std::string kFull = "standard output: No space left on device\n";
  EXPECT_EQ(std::make_pair(1, "zem56: " + kFull), Shell("zem56 --help >/dev/full"));
  EXPECT_EQ(std::make_pair(1, "zem56: " + kFull), Shell("zem56 --version >/dev/full"));
  EXPECT_EQ(std::make_pair(1, "zem56 convert: " + kFull), Shell("zem56 convert --help >/dev/full"));
  EXPECT_EQ(std::make_pair(1, std::string("zem56 list: standard output: Bad file descriptor\n")),
            Shell("zem56 list --help >&-"));
}

// An output named through a symbolic link: the file the link names gets the output, also when
// it is not there yet, and the link stays as it was.
struct LinkCase {
  const char* name;
  const char* link;    // the name given to -o, a link
  const char* linkTo;  // what the link holds
  const char* file;    // the file that must get the output
};

void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

const LinkCase kLinkCases[] = {
    {"ToAFile", "out.link", "old.asc", "old.asc"},
    {"ToANewFile", "out.link", "sub/new.asc", "sub/new.asc"},
    {"FromAFolder", "sub/out.link", "../new.asc", "new.asc"},
};

class OutputLinkTest : public CommandLineTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(OutputLinkTest, WritesTheFileTheLinkNames) {
  const LinkCase& c = GetParam();
  ASSERT_EQ(0, symlink(c.linkTo, dir_.File(c.link).c_str()));
  const std::vector<std::string> job = {"subset", "-c", "C02", "-y", "1991", "-v", "all"};
  std::vector<std::string> toLink = job;
  toLink.insert(toLink.end(), {"-o", c.link});
  const ProgramRun run = Run(toLink);
  EXPECT_EQ(0, run.status) << run.err;
  EXPECT_EQ(Run(job).out, dir_.Get(c.file));
  EXPECT_TRUE(std::filesystem::is_symlink(dir_.File(c.link))) << "the link stays";
  EXPECT_EQ(c.linkTo, std::filesystem::read_symlink(dir_.File(c.link)).string());
}

INSTANTIATE_TEST_SUITE_P(Cases, OutputLinkTest, ::testing::ValuesIn(kLinkCases),
                         [](const auto& test) { return std::string(test.param.name); });

// A subset piped into a conversion gives what the two jobs write through files.
TEST_F(CommandLineTest, PipeFromSubsetIntoConvert) {
  const std::string subset =
      std::string(ZEM56_PROGRAM) + " subset -c C02,01 -y 1991-1993 -v V04,v02";
  const std::string convert = std::string(ZEM56_PROGRAM) + " convert --separator , --missing ''";
  const std::string script =
      "cd '" + dir_.path() + "' && " + subset + " | " + convert + " - > piped.csv";
  ASSERT_EQ(0, std::system(script.c_str()));

  ASSERT_EQ(0,
            Run({"subset", "-c", "C02,01", "-y", "1991-1993", "-v", "V04,v02", "-o", "subset.asc"})
                .status);
  const ProgramRun throughFiles =
      Run({"convert", "--separator", ",", "--missing", "", "subset.asc", "-o", "files.csv"});
  ASSERT_EQ(0, throughFiles.status);
  const std::string piped = dir_.Get("piped.csv");
  EXPECT_EQ(dir_.Get("files.csv"), piped);
  // Three years of each of the two countries, in the data set's order, a missing value empty.
  EXPECT_EQ(
      "2,\"Country 1\",1991,51.1,57.7\r\n"
      "3,\"Country 1\",1992,58.8,64.4\r\n"
      "4,\"Country 1\",1993,65.5,71.1\r\n"
      "7,\"Country 2\",1991,82.2,\r\n"
      "8,\"Country 2\",1992,89.9,95.5\r\n"
      "9,\"Country 2\",1993,96.6,102.2\r\n",
      piped);
}

// In a UTF-8 locale a file or folder named on the command line is opened by the bytes given:
// they are the system's names already, not the screens' code page characters.
TEST_F(CommandLineTest, NamesBeyondAsciiInAUtf8Locale) {
  const std::string folder =
      "donn\xC3\xA9"
      "es \xC3\xA9";  // "données é" in UTF-8
  const std::string output = "sortie \xC3\xA9.txt";
  std::filesystem::create_directory(dir_.File(folder));
  PutDataSet(data_.Index(), data_.Data(), dir_.File(folder));
  const std::string program = std::string("LC_ALL=C.UTF-8 ") + ZEM56_PROGRAM;
  const std::string script = "cd '" + dir_.path() + "' && " + program + " convert '" + folder +
                             "/zem56.asc' -o '" + output + "' && " + program + " list years -d '" +
                             folder + "' > years.txt";
  ASSERT_EQ(0, std::system(script.c_str()));
  EXPECT_EQ(Run({"convert", "in.asc"}).out, dir_.Get(output));
  EXPECT_EQ("1990\n1991\n1992\n1993\n1994\n", dir_.Get("years.txt"));
}

// A job started with standard input or output closed: a file the job opens takes the lowest
// free descriptor, and must not be read or written as if it were the closed stream.
TEST_F(CommandLineTest, ClosedStandardStreams) {
  const auto before = Snapshot(dir_);
  EXPECT_EQ(std::make_pair(2, std::string("zem56 convert: standard input cannot be read (Bad file "
                                          "descriptor); name a file in the data line layout, or "
                                          "- for standard input\n")),
            Shell("zem56 convert - -o new.asc <&-"));
  EXPECT_EQ(std::make_pair(1, std::string("zem56 list: standard output: Bad file descriptor\n")),
            Shell("zem56 list countries >&-"));
  EXPECT_EQ(std::make_pair(1, std::string("zem56 subset: standard output: Bad file descriptor\n")),
            Shell("zem56 subset -c all -y all -v all >&-"));
  EXPECT_EQ(before, Snapshot(dir_)) << "the data set and every other file as they were";
}

// Standard output sent onto a file the job reads is refused as -o onto it is: appended to its
// own input, a conversion would never end.
TEST_F(CommandLineTest, StandardOutputOntoAFileTheJobReads) {
  const std::pair<const char*, const char*> kCases[] = {
      {"zem56 convert in.asc >>in.asc",
       "zem56 convert: standard output is the input; write to another file\n"},
      {"zem56 convert - <in.asc >>in.asc",
       "zem56 convert: standard output is the input; write to another file\n"},
      {"zem56 convert in.asc >>zem56.asc",
       "zem56 convert: standard output is the data set's data file; write to another file\n"},
      {"zem56 subset -c all -y all -v all >>zem56.asc",
       "zem56 subset: standard output is the data set's data file; write to another file\n"},
      {"zem56 list countries >>ZEM56.IDX",
       "zem56 list: standard output is the data set's index file; write to another file\n"},
  };
  const auto before = Snapshot(dir_);
  for (const auto& [command, message] : kCases) {
    SCOPED_TRACE(command);
    EXPECT_EQ(std::make_pair(2, std::string(message)), Shell(command));
    EXPECT_EQ(before, Snapshot(dir_)) << "no file changed";
  }
  // Standard output onto another file is written as ever.
  EXPECT_EQ(0, Shell("zem56 list years >>years.txt").first);
  EXPECT_EQ("1990\n1991\n1992\n1993\n1994\n", dir_.Get("years.txt"));
}

// Every signal whose default ends a process and that a program can catch: each stops a job
// the same way. The crash signals among them are sent by the test, another process, and so
// are no crash of the job's.
std::vector<int> EndingSignals() {
  return {SIGINT,    SIGTERM,      SIGHUP,   SIGPIPE, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
          SIGVTALRM, SIGPROF,      SIGIO,    SIGPWR,  SIGSYS,  SIGTRAP, SIGXCPU, SIGSTKFLT,
          SIGRTMIN,  SIGRTMIN + 7, SIGRTMAX, SIGSEGV, SIGILL,  SIGABRT, SIGBUS,  SIGFPE};
}

std::string SignalName(int signal_number) {
  if (signal_number >= SIGRTMIN && signal_number <= SIGRTMAX) {
    return "RTMIN" + std::to_string(signal_number - SIGRTMIN);
  }
  return sigabbrev_np(signal_number);
}

// A job stopped by a signal while it works, its input a FIFO that it has read dry and that
// stays open.
class SignalTest : public CommandLineTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    CommandLineTest::SetUp();
    fifo_ = dir_.File("input.fifo");
    ASSERT_EQ(0, mkfifo(fifo_.c_str(), 0600));
    // More lines than the output buffer holds.
    for (int i = 0; i < 4000; ++i) input_ += data_.Data();
  }

  // Starts the job, feeds it input_ and then `more`, and waits until it has read them all.
  // Should the job end early, the test fails instead of dying of SIGPIPE.
  pid_t StartFed(const std::vector<std::string>& args, const std::string& more) {
    const pid_t child = StartProgram(args, dir_.path(), fifo_, streams_);
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous);
    feed_ = open(fifo_.c_str(), O_WRONLY);
    const std::string all = input_ + more;
    for (std::size_t done = 0; done < all.size();) {
      const ssize_t n = write(feed_, all.data() + done, all.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    sigaction(SIGPIPE, &previous, nullptr);
    // Read dry, and asleep waiting for more.
    for (int wait = 0; wait < 2000; ++wait) {
      int queued = -1;
      if (ioctl(feed_, FIONREAD, &queued) == 0 && queued == 0 && Sleeping(child)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return child;
  }

  ProgramRun Stop(pid_t child) {
    kill(child, GetParam());
    const ProgramRun run = FinishProgram(child, streams_);
    close(feed_);
    return run;
  }

  static bool Sleeping(pid_t pid) {
    const std::string all = GetFile("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t paren = all.rfind(')');
    return paren != std::string::npos && paren + 2 < all.size() && all[paren + 2] == 'S';
  }

  std::string fifo_;
  std::string input_;
  int feed_ = -1;
  ScratchFolder streams_;
};

// With -o: the output file stays as it was, the temporary file is gone, and the process ends
// as the signal ends it.
TEST_P(SignalTest, LeavesTheOutputFileAsItWas) {
  const auto before = Snapshot(dir_);
  for (const JobThreads& way : {kOneThread, kThreadsOnSmallPieces}) {
    SCOPED_TRACE(way.name);
    const ScopedJobThreads threads(way);
    const pid_t child = StartFed({"convert", "-", "-o", "old.asc"}, "");
    const ProgramRun run = Stop(child);
    EXPECT_EQ(128 + GetParam(), run.status);
    EXPECT_EQ("", run.err);
    EXPECT_EQ(before, Snapshot(dir_)) << "old.asc as it was, and no temporary file";
  }
}

// To standard output (a file): every line taken is written out whole, and nothing of the line
// the job has only begun to read.
TEST_P(SignalTest, WritesOutEveryLineTakenWhole) {
  dir_.Put("whole.asc", input_);
  const ProgramRun clean = RunProgram({"convert", "whole.asc"}, dir_.path());
  ASSERT_EQ(0, clean.status);
  for (const JobThreads& way : {kOneThread, kThreadsOnSmallPieces}) {
    SCOPED_TRACE(way.name);
    const ScopedJobThreads threads(way);
    const pid_t child = StartFed({"convert", "-"}, "  1  1990  half a line");
    const ProgramRun run = Stop(child);
    EXPECT_EQ(128 + GetParam(), run.status);
    EXPECT_EQ(clean.out.size(), run.out.size());
    EXPECT_TRUE(clean.out == run.out) << "the output is not the lines taken, whole";
  }
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest, ::testing::ValuesIn(EndingSignals()),
                         [](const auto& test) { return SignalName(test.param); });

// A device and standard output named as -o are written straight, whatever standard output is,
// also a file it appends to.
TEST_F(CommandLineTest, DevNullAndDevStdoutAreWrittenStraight) {
  const std::string subset = "zem56 subset -c all -y all -v all";
  const ProgramRun clean = Run({"subset", "-c", "all", "-y", "all", "-v", "all"});
  ASSERT_EQ(0, clean.status);
  const std::pair<std::string, std::string> cases[] = {
      {subset + " -o /dev/null >out.txt", ""},
      {subset + " -o /dev/stdout >out.txt", clean.out},
      {subset + " -o /dev/stdout | cat >out.txt", clean.out},
  };
  for (const auto& [command, written] : cases) {
    SCOPED_TRACE(command);
    EXPECT_EQ(std::make_pair(0, std::string()), Shell(command));
    EXPECT_EQ(written, dir_.Get("out.txt"));
  }
  // Written on the descriptor as the shell opened it, not over the file it leads to.
  for (const char* name : {"/dev/stdout", "/dev/fd/1"}) {
    SCOPED_TRACE(name);
    dir_.Put("out.txt", "kept\n");
    EXPECT_EQ(std::make_pair(0, std::string()), Shell(subset + " -o " + name + " >>out.txt"));
    EXPECT_EQ("kept\n" + clean.out, dir_.Get("out.txt"));
  }
}

// A job writing into a pipe whose reader has stopped reading waits for room; a stop then ends
// it at once by the signal itself (not by the safety net's exit a while later), and the pipe
// holds whole lines of the output only.
TEST_F(CommandLineTest, AStopWhileAPipeTakesNothingEndsTheJobWithWholeLinesThere) {
  std::string big;
  for (int i = 0; i < 200; ++i) big += data_.Data();
  dir_.Put("big.asc", big);
  const ProgramRun clean = RunProgram({"convert", "big.asc"}, dir_.path());
  ASSERT_EQ(0, clean.status);
  int pipe[2];
  ASSERT_EQ(0, ::pipe(pipe));
  const pid_t child = fork();
  if (child == 0) {
    for (int s = 1; s < NSIG; ++s) signal(s, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (dup2(pipe[1], STDOUT_FILENO) < 0 || chdir(dir_.path().c_str()) != 0) _exit(126);
    close(pipe[0]);
    close(pipe[1]);
    char program[] = ZEM56_PROGRAM, job[] = "convert", input[] = "big.asc";
    char* argv[] = {program, job, input, nullptr};
    execv(program, argv);
    _exit(127);
  }
  close(pipe[1]);
  // Until the pipe takes no more: what it holds stays the same for a fifth of a second.
  int queued = -1;
  for (int still = 0, wait = 0; still < 20 && wait < 1000; ++wait) {
    int now = -1;
    ioctl(pipe[0], FIONREAD, &now);
    still = now == queued && now > 0 ? still + 1 : 0;
    queued = now;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_GT(queued, 0);
  kill(child, SIGTERM);
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM)
      << "ended by the safety net's exit, not by the signal: " << status;
  std::string got(static_cast<std::size_t>(queued), '\0');
  got.resize(static_cast<std::size_t>(std::max<ssize_t>(0, read(pipe[0], got.data(), got.size()))));
  close(pipe[0]);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ("\r\n", got.substr(got.size() - 2)) << "half a line in the pipe";
  EXPECT_TRUE(clean.out.compare(0, got.size(), got) == 0) << "a prefix of the output";
}

// A file size limit makes the write fail: the job says so in one line and ends with status 1,
// the file it was to replace as it was and no temporary file left.
TEST_F(CommandLineTest, AFileSizeLimitIsAFailedWrite) {
  std::string big;
  for (int i = 0; i < 400; ++i) big += data_.Data();
  dir_.Put("big.asc", big);
  const auto before = Snapshot(dir_);
  const std::string ulimited = "zem56 convert big.asc -o old.asc";
  for (const JobThreads& way : {kOneThread, kThreadsOnSmallPieces, kThreadsOnWholePieces}) {
    SCOPED_TRACE(way.name);
    const std::string script = "cd '" + dir_.path() + "' && ulimit -f 20 && " + ShellPrefix(way) +
                               ZEM56_PROGRAM + ulimited.substr(5) + " 2>err.txt";
    const int status = ShellStatus(std::system(script.c_str()));
    const std::string err = dir_.Get("err.txt");
    std::remove(dir_.File("err.txt").c_str());
    EXPECT_EQ(1, status);
    EXPECT_EQ("zem56 convert: old.asc: File too large\n", err);
    EXPECT_EQ(before, Snapshot(dir_)) << "old.asc as it was, and no temporary file";
  }
}

}  // namespace
