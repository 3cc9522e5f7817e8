// The jobs' option tables against their help texts: every option has its line, every option
// line is an option, and every option the usage and the notes speak of is one that the job
// they speak of takes, so that a table and the words round it cannot drift apart.
#include <gtest/gtest.h>

#include <regex>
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
    const std::regex names(R"(^  (?:-(\w), |    )--([a-z-]+)(?: ([A-Z]+))?  +\S)");
    for (const std::string& line : lines) {
      if (!IsOptionLine(line)) continue;
      SCOPED_TRACE(line);
      std::smatch match;
      ASSERT_TRUE(std::regex_search(line, match, names)) << "names, then the help";
      EXPECT_TRUE(Takes(OptionsOf(job), "--" + match[2].str()));
      if (match[1].matched) {
        EXPECT_TRUE(Takes(OptionsOf(job), "-" + match[1].str()));
      }
    }
  }
}

// Every -x and --name in the text outside its option lines is an option of the help's own job
// or of the job that "zem56 JOB" names before it in the same paragraph.
void CheckOptionsSpokenOf(const std::string& text, const Job* own) {
  const std::regex job(R"(zem56 ([a-z-]+))");
  const std::regex option(R"((?:^|[\s\[(|])(--?[A-Za-z][a-z-]*))");
  const Job* context = own;
  for (const std::string& line : Lines(text)) {
    if (line.empty()) context = own;
    if (IsOptionLine(line)) continue;
    // The options of the line, each after the latest job named before it.
    std::vector<std::pair<std::size_t, const Job*>> named;
    for (auto it = std::sregex_iterator(line.begin(), line.end(), job);
         it != std::sregex_iterator(); ++it) {
      const Job* found = nullptr;
      for (const Job* j : kJobs) {
        if ((*it)[1].str() == j->name) found = j;
      }
      named.emplace_back(static_cast<std::size_t>(it->position(0)), found);
    }
    for (auto it = std::sregex_iterator(line.begin(), line.end(), option);
         it != std::sregex_iterator(); ++it) {
      const std::size_t at = static_cast<std::size_t>(it->position(1));
      for (const auto& [where, which] : named) {
        if (where < at) context = which;
      }
      const std::string written = (*it)[1].str();
      EXPECT_TRUE(Takes(OptionsOf(context), written) || Takes(OptionsOf(own), written))
          << written << " in: " << line;
    }
    for (const auto& [where, which] : named) context = which;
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
