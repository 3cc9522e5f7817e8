// The robot user: one rule for each screen of the program.
#include "testing/robot_user.h"

#include <algorithm>

#include "stop/run_time_error.h"
#include "testing/screen_checks.h"

namespace {

constexpr long kMostWaits = 100000;  // far more than any run here needs
constexpr int kListTopRow = 5;       // the selection lists' first item row
constexpr int kItemColumn = 13;      // their items' column
constexpr const char* kHelpLine = "Use cursor control keys for selection";

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// What stands on the cursor's row before the cursor.
std::string BeforeCursor(const Screen& screen) {
  std::string row = screen.RowText(screen.WhereY());
  row.resize(static_cast<std::size_t>(screen.WhereX() - 1), ' ');
  return row;
}

bool Wants(const std::function<bool(std::string_view)>& want, std::string_view label) {
  return want && want(label);
}

}  // namespace

RobotUser::RobotUser(ScriptedBackend& keys, Plan plan) : keys_(keys), plan_(std::move(plan)) {
  keys_.OnWait([this](const Screen& screen) {
    if (keys_.remaining() == 0 && !lost_) Decide(screen);
  });
}

void RobotUser::ChooseItem(int item) {
  keys_.Scan(scan::kHome);
  for (int i = 1; i < item; ++i) keys_.Scan(scan::kDown);
  keys_.Enter();
}

void RobotUser::GetLost(const Screen& screen) {
  lost_ = true;
  lostScreen_ = ScreenText(screen);
}

void RobotUser::Decide(const Screen& screen) {
  if (++waits_ > kMostWaits) return GetLost(screen);
  const std::string beforeCursor = BeforeCursor(screen);
  const std::string_view prompt = TrimRight(beforeCursor);

  if (screen.RowText(2).find("Subsetting and Format Conversion Program") != std::string::npos) {
    if (jobDone_) return ChooseItem(3);
    return ChooseItem(plan_.job == Job::kSubset ? 1 : 2);
  }
  if (prompt.find("Press any key.") != std::string_view::npos) {
    messages_.push_back(ScreenText(screen));
    keys_.Code(' ');
    return;
  }
  if (StartsWith(prompt, "Please enter the input file's name:")) {
    keys_.Type(plan_.inputName).Enter();
    return;
  }
  if (StartsWith(prompt, "Please enter the output file's name:")) {
    keys_.Type(plan_.outputName).Enter();
    return;
  }
  if (screen.RowText(3) == "List variable names on first line of file? (y/n)") {
    jobDone_ = true;
    keys_.Code(plan_.header ? 'y' : 'n');
    return;
  }
  if (prompt.size() >= 5 && prompt.substr(prompt.size() - 5) == "(y/n)") {
    ++yesNoAnswers_;  // "Overwrite it?" and "Try again?": yes, both
    keys_.Code('y');
    return;
  }
  if (screen.RowText(1) == "Obtain a Subset of ZEM5.6") return OnSubsetMenu();
  if (StartsWith(screen.RowText(1), "Press <Enter> to Select/Deselect ")) return OnList(screen);
  if (screen.RowText(1) == "Change the Format of a ZEM 5.6 ASCII File") {
    jobDone_ = true;
    return ChooseItem(4);  // "Convert the File"
  }
  GetLost(screen);
}

void RobotUser::OnSubsetMenu() {
  if (jobDone_) return ChooseItem(8);            // "Return to Main Menu"
  static constexpr int kSteps[] = {1, 2, 3, 7};  // the three lists, then "Perform Subsetting"
  const int item = kSteps[subsetStep_];
  if (subsetStep_ < 3) {
    ++subsetStep_;
  } else {
    // A run that starts asks for the header; one that is refused shows why. Either way the
    // job is over when the subsetting screen comes back.
    jobDone_ = true;
  }
  ChooseItem(item);
}

void RobotUser::OnList(const Screen& screen) {
  const std::string headline = screen.RowText(1);
  const std::function<bool(std::string_view)>* want = &plan_.wantVariable;
  if (headline.find("Country") != std::string::npos) want = &plan_.wantCountry;
  if (headline.find("Year") != std::string::npos) want = &plan_.wantYear;

  // The help line stands two rows below the last item.
  int helpRow = 0;
  for (int row = kListTopRow; row <= Screen::kRows && helpRow == 0; ++row) {
    if (screen.RowText(row).find(kHelpLine) != std::string::npos) helpRow = row;
  }
  if (helpRow == 0) return GetLost(screen);
  const int items = helpRow - 2 - kListTopRow;
  int nextPage = 0;
  for (int item = 1; item <= items; ++item) {
    std::string text = screen.RowText(kListTopRow + item - 1);
    text = text.size() > kItemColumn - 1 ? text.substr(kItemColumn - 1) : std::string();
    if (text == "Previous Page") continue;
    if (text == "Next Page") {
      nextPage = item;
      continue;
    }
    text.resize(std::max<std::size_t>(text.size(), 3), ' ');  // a blank label trims to "X"
    const bool ticked = StartsWith(text, "X  ");
    const std::string label(
        TrimRight(std::string_view(text).substr(std::min<std::size_t>(3, text.size()))));
    if (Wants(*want, label) != ticked) return ChooseItem(item);
  }
  if (nextPage != 0) return ChooseItem(nextPage);
  keys_.Esc();
}

RobotRun RunWithRobot(const RobotUser::Plan& plan, const std::function<void(Console&)>& program) {
  ScriptedBackend keys;
  RobotUser robot(keys, plan);
  Console console(keys);
  RobotRun run;
  try {
    program(console);
    run.ended = true;
  } catch (const RunTimeError& error) {
    run.errorCode = error.code;
  } catch (const ScriptExhausted&) {
    run.lost = true;
  }
  run.jobDone = robot.jobDone();
  run.lost = run.lost || robot.lost();
  run.lostScreen = robot.lostScreen();
  run.messages = robot.messages();
  run.yesNoAnswers = robot.yesNoAnswers();
  return run;
}
