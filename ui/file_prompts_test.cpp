// The file name prompts through the scripted console, on files in a scratch folder.
#include "ui/file_prompts.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "console/scripted_backend.h"
#include "testing/current_folder.h"
#include "testing/screen_checks.h"

namespace {

// Drives the two prompts with scripted keys and checks the name given back, whether files are
// open, and what the screen showed. The base fixture ties a console to the key script and works in
// a scratch folder; the derived one adds an input file already open for reading, because the
// output prompt must protect it. A test queues its keys first and then asks, since the prompt
// takes its answers from that queue as it runs. Record has to come before the ask as well, or no
// screens are kept.
class FilePromptsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.ok()); }
  // Files are named relative to the test's folder, which is the current directory.
  static void Put(const std::string& name, const std::string& bytes) { PutFile(name, bytes); }
  static std::string Get(const std::string& name) { return GetFile(name); }

  ScriptedBackend keys;
  Console console{keys};
  const PromptTitle title = "Change Format of ZEM5.6 ASCII File";
  std::vector<std::string> screens;  // the screen at every key wait
  // screens[n] is the screen once n keys have been taken, so a test finds an index by counting the
  // typed characters, Enter included.
  void Record() {
    keys.OnWait([this](const Screen& s) { screens.push_back(ScreenText(s)); });
  }

 private:
  CurrentScratchFolder dir_;
};

TEST_F(FilePromptsTest, InputPromptLayoutAndGivingUp) {
  Record();
  keys.Enter();
  // The old value shows that an empty answer replaces the name instead of leaving it as it was.
  FileName name = "old";
  TextFile file;
  AskInputFile(console, name, file, title);
  EXPECT_TRUE(name.empty());
  EXPECT_FALSE(file.IsOpen());
  ASSERT_EQ(1u, screens.size());
  EXPECT_EQ(
      "\n\nChange Format of ZEM5.6 ASCII File\n\n\n\n\n"
      "Please enter the input file's name:\n",
      screens[0]);
}

TEST_F(FilePromptsTest, InputThatCannotBeOpenedOffersAnotherTry) {
  Put("data.asc", "1 \"A\" 1990 5\r\n");
  Record();
  // The first name takes twelve keys, eleven characters and Enter, so the wait for the first y is
  // screens[12]. The second name fails because its folder does not exist.
  keys.Type("nothing.asc\r").Type("y").Type("no/such/dir.asc\r").Type("y").Type("data.asc\r");
  FileName name;
  TextFile file;
  AskInputFile(console, name, file, title);
  EXPECT_EQ("data.asc", name);
  EXPECT_TRUE(file.IsOpen());
  EXPECT_EQ(
      "\n\nChange Format of ZEM5.6 ASCII File\n\n\n\n\n"
      "Please enter the input file's name: nothing.asc\n\n"
      "File error.\n"
      "Try again? (y/n)\n",
      screens[12])
      << "the screen when the first answer is awaited";
  EXPECT_EQ("Please enter the input file's name:", console.screen().RowText(8).substr(0, 35));
  EXPECT_EQ("", console.screen().RowText(10)) << "each attempt starts from a cleared screen";

  ScriptedBackend no;
  no.Type("nothing.asc\r").Type("n");
  Console other(no);
  TextFile unopened;
  // The no must clear name, which by then holds the nothing.asc just typed.
  AskInputFile(other, name, unopened, title);
  EXPECT_TRUE(name.empty());
  EXPECT_FALSE(unopened.IsOpen());
}

TEST_F(FilePromptsTest, ALongNameIsCutTo30Characters) {
  const std::string cut(30, 'a');
  // The file bears the first 30 of the 35 typed characters, so it opens only if the rest is
  // dropped before the name is used.
  Put(cut, "x");
  keys.Type(cut + "bbbbb\r");
  FileName name;
  TextFile file;
  AskInputFile(console, name, file, title);
  EXPECT_EQ(cut, name);
  EXPECT_TRUE(file.IsOpen());
}

class OutputPromptTest : public FilePromptsTest {
 protected:
  void SetUp() override {
    FilePromptsTest::SetUp();
    Put("input.asc", "input data\r\n");
    input.Assign("input.asc");
    input.OpenRead();
  }
  void Ask() { AskOutputFile(console, name, output, inputName, input, title); }

  TextFile input;
  const FileName inputName = "input.asc";
  FileName name;
  TextFile output;
};

TEST_F(OutputPromptTest, CreatesANewFile) {
  keys.Type("out.txt\r");
  Ask();
  EXPECT_EQ("out.txt", name);
  ASSERT_TRUE(output.IsOpen());
  output.Write("z");
  output.Close();
  EXPECT_EQ("z", Get("out.txt"));
  EXPECT_TRUE(input.IsOpen());
}

TEST_F(OutputPromptTest, TheInputNameIsRefused) {
  Record();
  // Nine characters and Enter put the refusal at screens[10]; the blank answers its key wait, and
  // the prompt starts over.
  keys.Type("input.asc\r").Code(' ').Type("INPUT.ASC\r");
  Ask();
  EXPECT_EQ(
      "\n\nChange Format of ZEM5.6 ASCII File\n\n\n\n\n"
      "Please enter the output file's name: input.asc\n\n"
      "The file cannot be the same as the input file.\n"
      "\n\n\n\n\n\n\n\n\n\n"
      "                   Press any key.\n",
      screens[10]);
  // Other letter case is not the same name; on this file system it is another file, which
  // does not exist, so it is created.
  EXPECT_EQ("INPUT.ASC", name);
  EXPECT_EQ("input data\r\n", Get("input.asc"));
}

// "./input.asc" differs from inputName as text, so the comparison of the two files through stat
// has to catch it. The lone Enter then gives up, which leaves the input open.
TEST_F(OutputPromptTest, AnotherNameForTheInputFileIsRefusedToo) {
  // Creating the output would empty the very file that is being read.
  keys.Type("./input.asc\r").Code(' ').Enter();
  Ask();
  EXPECT_TRUE(name.empty());
  EXPECT_EQ("input data\r\n", Get("input.asc"));
  EXPECT_TRUE(input.IsOpen());
}

TEST_F(OutputPromptTest, AnExistingFileIsKeptWhenTheAnswerIsNo) {
  Put("old.txt", "precious");
  Record();
  keys.Type("old.txt\r").Type("n");
  Ask();
  EXPECT_TRUE(name.empty());
  EXPECT_FALSE(output.IsOpen());
  EXPECT_EQ("precious", Get("old.txt"));
  EXPECT_TRUE(input.IsOpen()) << "the input file stays open";
  EXPECT_EQ("File exists.", console.screen().RowText(10));
  EXPECT_EQ("Overwrite it? (y/n)n", console.screen().RowText(11));
}

TEST_F(OutputPromptTest, AnExistingFileIsEmptiedWhenTheAnswerIsYes) {
  Put("old.txt", "precious");
  keys.Type("old.txt\r").Type("Y");
  Ask();
  EXPECT_EQ("old.txt", name);
  EXPECT_TRUE(output.IsOpen());
  output.Close();
  EXPECT_EQ("", Get("old.txt"));
}

TEST_F(OutputPromptTest, AFailedCreationAndNoClosesTheInputFile) {
  // The missing folder makes both the existence test and the creation fail, so the single n
  // answers "Try again?" and not an overwrite question.
  keys.Type("no/such/out.txt\r").Type("n");
  Ask();
  EXPECT_TRUE(name.empty());
  EXPECT_FALSE(output.IsOpen());
  EXPECT_FALSE(input.IsOpen()) << "the one path on which the input file is closed";
  EXPECT_EQ("File error.", console.screen().RowText(10));
  EXPECT_EQ("Try again? (y/n)n", console.screen().RowText(11));
  EXPECT_EQ("", console.screen().RowText(12));
  EXPECT_EQ(13, console.WhereY()) << "one more line end under the echoed answer";
}

TEST_F(OutputPromptTest, AFailedCreationAndYesAsksAgain) {
  keys.Type("no/such/out.txt\r").Type("y").Type("good.txt\r");
  Ask();
  EXPECT_EQ("good.txt", name);
  EXPECT_TRUE(output.IsOpen());
  EXPECT_TRUE(input.IsOpen());
}

TEST_F(OutputPromptTest, AFileThatCannotBeReadStillCountsAsExisting) {
  // A socket is there but never opens for reading, even for root: creating a file of its
  // name without asking would throw away what is there.
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, "socket");
  // The relative path puts the socket's entry in the scratch folder, under the name typed below.
  ASSERT_EQ(0, bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address));
  keys.Type("socket\r").Type("n");
  Ask();
  // Closing the descriptor leaves the socket's name in the folder, so the stat below can still
  // find it.
  close(listener);
  EXPECT_TRUE(name.empty());
  EXPECT_EQ("File exists.", console.screen().RowText(10));
  EXPECT_EQ("Overwrite it? (y/n)n", console.screen().RowText(11));
  struct stat info {};
  ASSERT_EQ(0, stat("socket", &info));
  EXPECT_TRUE(S_ISSOCK(info.st_mode)) << "nothing was created in its place";
}

TEST_F(OutputPromptTest, AFolderCountsAsNotExistingAndCannotBeCreated) {
  ASSERT_EQ(0, mkdir("folder", 0755));
  keys.Type("folder\r").Type("n");
  Ask();
  EXPECT_TRUE(name.empty());
  // An empty name would also follow a no to overwriting, so the text on row 10 is what tells the
  // two apart.
  EXPECT_EQ("File error.", console.screen().RowText(10)) << "no overwrite question first";
}

}  // namespace
