// Whole conversion runs through the scripted console, on files in a scratch folder.
#include "convert/convert_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "console/scripted_backend.h"
#include "stop/run_time_error.h"
#include "testing/current_folder.h"
#include "testing/open_descriptors.h"
#include "testing/screen_checks.h"
#include "text/text_file.h"

namespace {

// Drives ConvertFile from the first prompt to the end with queued keys, then checks the files left
// in a scratch folder. The fixture puts in.asc there before each test, and Run adds the checks
// common to runs that end normally: keys used up and descriptors back to their former number. The
// tests that expect RunTimeError call ConvertFile themselves, so that they can catch it. The input
// mixes padded columns, single blanks, a name with a blank inside, a lone "." for missing data and
// ".25", which must stay a number.
const char kInput[] =
    "    1  \"Chad\"  1990    12.5     .\r\n"
    "    2  \"Chad\"  1991       .   .25\r\n"
    "    3  \"New Zealand\"  1990    7 3\r\n";

class ConvertFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stops the test before anything is written if the folder could not be made; the file names
    // used here are relative to it.
    ASSERT_TRUE(dir_.ok());
    Put("in.asc", kInput);
  }

  static void Put(const std::string& name, const std::string& bytes) { PutFile(name, bytes); }
  static std::string Get(const std::string& name) { return GetFile(name); }
  static bool Exists(const std::string& name) { return std::filesystem::exists(name); }

  // Runs ConvertFile with the keys that `script` queues, and checks that every key was used
  // and that no file was left open.
  void Run(const std::function<void(ScriptedBackend&)>& script) {
    ScriptedBackend keys;
    script(keys);
    // Counted just before the call, so descriptors that the test program already holds do not
    // matter.
    const int before = OpenDescriptors();
    ConvertFile(console_(keys), items);
    EXPECT_EQ(before, OpenDescriptors()) << "every file is closed";
    EXPECT_EQ(0u, keys.remaining()) << "every key is used";
  }

  // The console of the last run.
  Console& console_(ScriptedBackend& keys) {
    // Replaces the console of the run before; it lives in the fixture so that a test can look at
    // the final screen after Run returns.
    console.emplace(keys);
    return *console;
  }

  // Kept across the runs of one test, so a second run gets the list as the first one left it and
  // has to refill it.
  MenuItems items;  // the app's shared list
  std::optional<Console> console;

 private:
  CurrentScratchFolder dir_;
};

// Gives the backend back so that Enter can be chained to the moves.
ScriptedBackend& Down(ScriptedBackend& keys, int times) {
  for (int i = 0; i < times; ++i) keys.Scan(scan::kDown);
  return keys;
}

// After the marker dialog the highlight is back on item 1, so two moves reach the separator (item
// 3) and one more reaches item 4. "Tabs" needs no move, being the first choice in its dialog.
TEST_F(ConvertFileTest, WholeRunWithChangedSettings) {
  Run([](ScriptedBackend& k) {
    k.Type("in.asc").Enter().Type("out.txt").Enter();
    k.Enter();           // the marker dialog
    Down(k, 3).Enter();  // "NA"
    Down(k, 2).Enter();  // the separator dialog
    k.Enter();           // "Tabs"
    Down(k, 1).Enter();  // "Convert the File"
  });
  EXPECT_EQ(
      "1\t\"Chad\"\t1990\t12.5\tNA\r\n"
      "2\t\"Chad\"\t1991\tNA\t.25\r\n"
      "3\t\"New Zealand\"\t1990\t7\t3\r\n",
      Get("out.txt"));
  EXPECT_EQ(kInput, Get("in.asc"));
  // The message stands on row 3 of a cleared screen, hence the two empty rows before it.
  EXPECT_EQ("\n\nConverting from in.asc to out.txt...\n", ScreenText(console->screen()));
}

TEST_F(ConvertFileTest, EveryRunStartsFromTheDefaults) {
  const auto convertWithComma = [](ScriptedBackend& k) {
    k.Type("in.asc").Enter().Type("out.txt").Enter();
    Down(k, 2).Enter();
    Down(k, 2).Enter();  // ","
    Down(k, 1).Enter();  // "Convert the File"
  };
  Run(convertWithComma);
  EXPECT_EQ(
      "1,\"Chad\",1990,12.5,\"   .\"\r\n"
      "2,\"Chad\",1991,\"   .\",.25\r\n"
      "3,\"New Zealand\",1990,7,3\r\n",
      Get("out.txt"));

  std::string firstMenu;
  // The same fixture runs again, now with out.txt present, so the overwrite question takes a "y".
  // Three moves from item 1 to item 4 leave the settings untouched, and the two blanks in the
  // output show that the comma of the first run is gone.
  Run([&firstMenu](ScriptedBackend& k) {
    k.Type("in.asc").Enter().Type("out.txt").Enter().Type("y");  // "Overwrite it? (y/n)"
    Down(k, 3).Enter();                                          // "Convert the File"
    k.OnWait([&firstMenu](const Screen& s) {
      // Keeps the first showing of the menu only; the prompts before it have another title, and
      // later waits find firstMenu filled.
      if (firstMenu.empty() && s.RowText(1) == "Change the Format of a ZEM 5.6 ASCII File") {
        firstMenu = ScreenText(s);
      }
    });
  });
  EXPECT_EQ(
      "1  \"Chad\"  1990  12.5  \"   .\"\r\n"
      "2  \"Chad\"  1991  \"   .\"  .25\r\n"
      "3  \"New Zealand\"  1990  7  3\r\n",
      Get("out.txt"));
  EXPECT_NE(std::string::npos, firstMenu.find("currently:  Spaces\n"));
  EXPECT_NE(std::string::npos, firstMenu.find("Lotus-compatible")) << "the note is back";
}

// The output file is opened before the menu appears, so agreeing to overwrite has already emptied
// it by the time the user backs out.
TEST_F(ConvertFileTest, LeavingWithoutConvertingLeavesTheOutputEmpty) {
  const std::function<void(ScriptedBackend&)> leave[] = {
      [](ScriptedBackend& k) { k.Scan(scan::kEnd).Enter(); },  // "Return to Main Menu ..."
      [](ScriptedBackend& k) { k.Esc(); },
  };
  for (const auto& how : leave) {
    // Written anew for each way out, because the run before has emptied the file.
    Put("out.txt", "former content\r\n");
    Run([&how](ScriptedBackend& k) {
      k.Type("in.asc").Enter().Type("out.txt").Enter().Type("y");
      how(k);
    });
    EXPECT_TRUE(Exists("out.txt"));
    EXPECT_EQ("", Get("out.txt"));
    EXPECT_EQ(kInput, Get("in.asc"));
  }
}

TEST_F(ConvertFileTest, GivingUpAtEachPrompt) {
  Put("kept.txt", "keep me");
  // Each script is typed as it stands, with \r for Enter. Cases that end at the input prompt must
  // not reach the output prompt, or keys would run short.
  const struct {
    const char* what;
    const char* keys;
  } kCases[] = {
      {"no input name", "\r"},
      {"an input that cannot be opened, and no other try", "missing.asc\rn"},
      {"no output name", "in.asc\r\r"},
      {"the input's own name, then no output name", "in.asc\rin.asc\r \r"},
      {"no to overwriting", "in.asc\rkept.txt\rn"},
      // The prompt closes the input itself on this way out.
      {"an output that cannot be created, and no other try", "in.asc\rno/such/dir.txt\rn"},
  };
  for (const auto& c : kCases) {
    Run([&c](ScriptedBackend& k) { k.Type(c.keys); });
    EXPECT_EQ(kInput, Get("in.asc")) << c.what;
    EXPECT_EQ("keep me", Get("kept.txt")) << c.what;
    EXPECT_FALSE(Exists("missing.asc")) << c.what;
    // The two entries are in.asc and kept.txt; a stray empty output would make it three.
    EXPECT_EQ(2, std::distance(std::filesystem::directory_iterator("."),
                               std::filesystem::directory_iterator()))
        << c.what << ": no file was created";
  }
}

// /dev/full can be opened but refuses writes with "no space left", so the failure comes after the
// menu. As the device exists, the overwrite question comes first and needs its "y".
TEST_F(ConvertFileTest, OutputOnAFullDeviceStopsWithRunTimeError101) {
  ScriptedBackend keys;
  std::string question;
  keys.Type("in.asc").Enter().Type("/dev/full").Enter();
  keys.OnWait([&question](const Screen& s) {
    // Takes the question at the first wait that shows "File exists." and keeps it, since later
    // screens replace it.
    if (question.empty() && s.RowText(10) == "File exists.") question = s.RowText(11);
  });
  keys.Type("y");
  Down(keys, 3).Enter();
  try {
    ConvertFile(console_(keys), items);
    ADD_FAILURE() << "writing to a full device must fail";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(101, error.code);
  }
  EXPECT_EQ("Overwrite it? (y/n)", question);
  EXPECT_EQ(0u, keys.remaining());
}

// An output file that may not grow past a limit, as on a disk that fills up.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // By default this signal ends the process, which would take the whole test program down.
    previousHandler_ = signal(SIGXFSZ, SIG_IGN);  // so the write fails instead
    getrlimit(RLIMIT_FSIZE, &previous_);
    // Starting from the old limits keeps the hard limit as it was; just the soft one is lowered,
    // so it can be raised again without special rights.
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    // The limit holds for the whole process, so it is lifted before later tests write files.
    setrlimit(RLIMIT_FSIZE, &previous_);
    signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit previous_{};
  sighandler_t previousHandler_;
};

TEST_F(ConvertFileTest, DiskFullStopsWithEveryWholeLineWrittenBeforeInTheFile) {
  std::string input, expected;
  for (int i = 0; i < 20000; ++i) {
    input += std::to_string(i) + " \"Chad\" 1990 . 2.5\r\n";
    // A line has 30 bytes for a one-digit number and 34 for five digits, 668,890 bytes in all.
    expected += std::to_string(i) + "  \"Chad\"  1990  \"   .\"  2.5\r\n";
  }
  // Written before the limit is set, which would apply to this file too.
  Put("big.asc", input);
  ASSERT_GT(expected.size(), 3 * TextFile::kBufferSize);
  // Lies 1000 bytes past two buffers, while the check above makes sure that the output would go
  // beyond three. The last comparison looks for a line end starting at limit - 2 at the latest, so
  // that both its bytes still fit.
  const rlim_t limit = 2 * TextFile::kBufferSize + 1000;

  ScriptedBackend keys;
  keys.Type("big.asc").Enter().Type("out.txt").Enter();
  Down(keys, 3).Enter();
  const int before = OpenDescriptors();
  {
    // The inner block ends the limit before the results are checked.
    FileSizeLimit full(limit);
    try {
      ConvertFile(console_(keys), items);
      ADD_FAILURE() << "the write past the limit must fail";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(101, error.code);
    }
  }
  EXPECT_EQ(before, OpenDescriptors()) << "both files are released on the way out";
  // Cut back to the end of the last line that fitted whole.
  EXPECT_EQ(expected.substr(0, expected.rfind("\r\n", limit - 2) + 2), Get("out.txt"));
}

}  // namespace
