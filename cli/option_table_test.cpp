// The jobs' option tables against their help texts: every option has its line, every option
// line is an option, and every option the usage and the notes speak of is one that the job
// they speak of takes, so that a table and the words round it cannot drift apart.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/jobs.h"

namespace {

// The options a help text is about: a job's table and -h / --help, or the program's own.
std::vector<JobOption> OptionsOf(const Job* job) {
  if (job == nullptr) return kProgramOptions;
  std::vector<JobOption> options = job->options;
  options.push_back(kHelpOption);
  return options;
}

bool Takes(const std::vector<JobOption>& options, const std::string& written) {
  for (const JobOption& o : options) {
    if (written == std::string("--") + o.name) return true;
    if (o.letter != 0 && written == std::string("-") + o.letter) return true;
  }
  return false;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// An option line: its names where the help's lines begin, then at least two blanks.
bool IsOptionLine(const std::string& line) {
  return line.compare(0, 3, "  -") == 0 || line.compare(0, 8, "      --") == 0;
}

TEST(OptionTableTest, EveryOptionHasItsLineAndEveryOptionLineIsAnOption) {
  for (const Job* job : kJobs) {
    SCOPED_TRACE(job->name);
    const std::vector<std::string> lines = Lines(HelpText(*job));
    for (const JobOption& o : OptionsOf(job)) {
      SCOPED_TRACE(o.name);
      std::string names = o.letter != 0 ? std::string("  -") + o.letter + ", --" : "      --";
      names += o.name;
      if (o.value != OptionValue::kNone) names += " " + std::string(ValueWord(o.value));
      int found = 0;
      for (const std::string& line : lines) {
        if (line.compare(0, names.size() + 2, names + "  ") == 0) ++found;
      }
      EXPECT_EQ(1, found) << "one help line that begins \"" << names << "\"";
    }
    for (const std::string& line : lines) {
      if (!IsOptionLine(line)) continue;
      SCOPED_TRACE(line);
      // "  -c, --countries SEL  ..." or "      --header  ...": the letter, the name, a value
      // word in capitals, then two blanks or more before the help.
      const bool lettered = line[2] == '-';
      ASSERT_EQ(lettered ? ", --" : "    --", line.substr(lettered ? 4 : 2, lettered ? 4 : 6));
      const std::size_t end = line.find_first_not_of("abcdefghijklmnopqrstuvwxyz-", 8);
      EXPECT_TRUE(Takes(OptionsOf(job), "--" + line.substr(8, end - 8)));
      if (lettered) {
        EXPECT_TRUE(Takes(OptionsOf(job), line.substr(2, 2)));
      }
      std::size_t help = end;
      if (line.compare(end, 1, " ") == 0 &&
          std::isupper(static_cast<unsigned char>(line[end + 1]))) {
        help = line.find(' ', end + 1);
      }
      EXPECT_EQ("  ", line.substr(help, 2)) << "two blanks before the help";
      EXPECT_NE(std::string::npos, line.find_first_not_of(' ', help)) << "a help after them";
    }
  }
}

// Every -x and --name in the text outside its option lines is an option of the help's own job
// or of the job that "zem56 JOB" names before it in the same paragraph.
void CheckOptionsSpokenOf(const std::string& text, const Job* own) {
  const auto isLower = [](char c) { return c >= 'a' && c <= 'z'; };
  const auto isLetter = [&](char c) { return isLower(c) || (c >= 'A' && c <= 'Z'); };
  const Job* context = own;
  for (const std::string& line : Lines(text)) {
    if (line.empty()) context = own;
    if (IsOptionLine(line)) continue;
    for (std::size_t at = 0; at < line.size(); ++at) {
      // "zem56 JOB" makes JOB the job that the options after it belong to; "zem56 --help" and
      // "zem56 JOB" for no job, the program.
      if (line.compare(at, 6, "zem56 ") == 0) {
        std::size_t end = at + 6;
        while (end < line.size() && (isLower(line[end]) || line[end] == '-')) ++end;
        context = nullptr;
        for (const Job* j : kJobs) {
          if (line.substr(at + 6, end - at - 6) == j->name) context = j;
        }
        at += 5;
        continue;
      }
      // An option: one or two dashes and a letter where a word begins.
      if (line[at] != '-' ||
          (at > 0 && std::string(" [(|").find(line[at - 1]) == std::string::npos)) {
        continue;
      }
      std::size_t end = at + (line.compare(at, 2, "--") == 0 ? 2 : 1);
      if (end >= line.size() || !isLetter(line[end])) continue;
      ++end;
      while (end < line.size() && (isLower(line[end]) || line[end] == '-')) ++end;
      const std::string written = line.substr(at, end - at);
      EXPECT_TRUE(Takes(OptionsOf(context), written) || Takes(OptionsOf(own), written))
          << written << " in: " << line;
      at = end;
    }
  }
}

TEST(OptionTableTest, TheUsageAndNotesSpeakOfOptionsThatAreThere) {
  CheckOptionsSpokenOf(kProgramUsage, nullptr);
  for (const Job* job : kJobs) {
    SCOPED_TRACE(job->name);
    CheckOptionsSpokenOf(HelpText(*job), job);
  }
}

}  // namespace
