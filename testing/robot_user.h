// RobotUser: a scripted user that reads the screen at every key wait and answers the way a
// person would, so that a whole run of the program can be driven from the main menu even
// when a fault sends it down a path no fixed key script foresees (a missing-file message,
// "Try again? (y/n)", a list with nothing in it).
//
// It knows the program's screens by their fixed texts. On a screen it does not know, or after
// too many key waits, it stops typing, and the program's next key read throws
// ScriptExhausted; lost() and lostScreen() then say where it was.
#ifndef ZEM56_TESTING_ROBOT_USER_H_
#define ZEM56_TESTING_ROBOT_USER_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/scripted_backend.h"

class RobotUser {
 public:
  enum class Job { kSubset, kConvert };

  struct Plan {
    Job job = Job::kSubset;
    // Which list entries to tick, by the entry's text after its mark (trailing blanks
    // trimmed): "code  name", the year, the variable's name. Unset: tick nothing.
    std::function<bool(std::string_view)> wantCountry;
    std::function<bool(std::string_view)> wantYear;
    std::function<bool(std::string_view)> wantVariable;
    bool header = true;     // the answer to "List variable names on first line of file?"
    std::string inputName;  // for the conversion
    std::string outputName;
  };

  RobotUser(ScriptedBackend& keys, Plan plan);

  // The job ran to its end: the extraction or the conversion started, or the subsetting
  // screen refused to start it for want of ticks.
  bool jobDone() const { return jobDone_; }
  bool lost() const { return lost_; }
  const std::string& lostScreen() const { return lostScreen_; }
  // The screens that waited for "Press any key.", as ScreenText shows them.
  const std::vector<std::string>& messages() const { return messages_; }
  int yesNoAnswers() const { return yesNoAnswers_; }

 private:
  void Decide(const Screen& screen);
  void ChooseItem(int item);
  void OnSubsetMenu();
  void OnList(const Screen& screen);
  void GetLost(const Screen& screen);

  ScriptedBackend& keys_;
  Plan plan_;
  int subsetStep_ = 0;  // the next thing to do on the subsetting screen
  bool jobDone_ = false;
  bool lost_ = false;
  std::string lostScreen_;
  std::vector<std::string> messages_;
  int yesNoAnswers_ = 0;
  long waits_ = 0;
};

// What one run of the whole program under a robot came to.
struct RobotRun {
  bool ended = false;  // the main menu returned after "Exit to DOS"
  int errorCode = 0;   // the run-time error that stopped the program, 0 for none
  bool jobDone = false;
  bool lost = false;  // the robot met a screen it does not know, or ran out of patience
  std::string lostScreen;
  std::vector<std::string> messages;
  int yesNoAnswers = 0;
};

// Runs program (the program from its main menu, RunMainMenu) on a scripted console to its
// end with a robot following plan, in the current directory, the way main does: a run-time
// error unwinds (closing every file) and ends the run.
RobotRun RunWithRobot(const RobotUser::Plan& plan, const std::function<void(Console&)>& program);

#endif  // ZEM56_TESTING_ROBOT_USER_H_
