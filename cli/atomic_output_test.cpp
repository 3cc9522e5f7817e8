// A job's output file, written whole through its temporary file: names at the folder's limit.
#include "cli/atomic_output.h"

#include <gtest/gtest.h>
#include <limits.h>

#include <filesystem>
#include <set>
#include <string>

#include "testing/current_folder.h"
#include "testing/file_bytes.h"

namespace {

std::set<std::string> FolderNames() {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Any legal name takes a temporary name that fits beside it, also one so long that its own
// suffix would not; a name of many-byte characters is cut at a character's start.
TEST(AtomicOutputTest, EveryLegalNameIsWrittenWhole) {
  const std::string eAcute = "\xc3\xa9";
  struct Case {
    const char* what;
    std::string name;
  };
  const Case cases[] = {
      {"a short name", "out.asc"},
      {"room for the suffix just left", std::string(NAME_MAX - 13, 'a')},
      {"one byte too long for the suffix", std::string(NAME_MAX - 12, 'b')},
      {"the longest name", std::string(NAME_MAX, 'c')},
      {"two-byte characters", "d" + [&] {
         std::string name;
         while (name.size() + 2 <= NAME_MAX - 1) name += eAcute;
         return name;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CurrentScratchFolder scratch;
    ASSERT_TRUE(scratch.ok());
    ASSERT_LE(c.name.size(), static_cast<std::size_t>(NAME_MAX));
    PutFile(c.name, "old\r\n");
    AtomicOutput output;
    const JobEnd opened = output.Open(c.name);
    ASSERT_TRUE(opened.done()) << opened.message;
    output.file().Write("new");
    output.file().WriteLn();
    const JobEnd committed = output.Commit();
    ASSERT_TRUE(committed.done()) << committed.message;
    EXPECT_EQ("new\r\n", GetFile(c.name));
    EXPECT_EQ(std::set<std::string>{c.name}, FolderNames()) << "no temporary file left";
  }
}

}  // namespace
