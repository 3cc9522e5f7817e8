// CurrentScratchFolder: a fresh scratch folder that is the current directory while it lives,
// for tests of code that finds its files there, as the program finds its data set. The
// directory that was current before comes back at its end.
#ifndef ZEM56_TESTING_CURRENT_FOLDER_H_
#define ZEM56_TESTING_CURRENT_FOLDER_H_

#include <filesystem>
#include <string>
#include <system_error>

#include "testing/scratch_folder.h"

class CurrentScratchFolder {
 public:
  CurrentScratchFolder() : previous_(std::filesystem::current_path()) {
    if (folder_.ok()) std::filesystem::current_path(folder_.path());
  }
  ~CurrentScratchFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }
  CurrentScratchFolder(const CurrentScratchFolder&) = delete;
  CurrentScratchFolder& operator=(const CurrentScratchFolder&) = delete;

  bool ok() const { return folder_.ok(); }
  const std::string& path() const { return folder_.path(); }

 private:
  const std::filesystem::path previous_;
  ScratchFolder folder_;  // removed after the destructor has gone back to previous_
};

#endif  // ZEM56_TESTING_CURRENT_FOLDER_H_
