// The current directory for tests of code that finds its files there, as the program finds its
// data set: CurrentFolder enters a given folder, CurrentScratchFolder a fresh scratch folder.
// The directory that was current before comes back at their end.
#ifndef ZEM56_TESTING_CURRENT_FOLDER_H_
#define ZEM56_TESTING_CURRENT_FOLDER_H_

#include <filesystem>
#include <string>
#include <system_error>

#include "testing/scratch_folder.h"

class CurrentFolder {
 public:
  // Enters folder; ok() says whether it could.
  explicit CurrentFolder(const std::filesystem::path& folder)
      : previous_(std::filesystem::current_path()) {
    std::error_code error;
    if (!folder.empty()) std::filesystem::current_path(folder, error);
    ok_ = !folder.empty() && !error;
  }
  ~CurrentFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

  bool ok() const { return ok_; }

 private:
  const std::filesystem::path previous_;
  bool ok_ = false;
};

class CurrentScratchFolder {
 public:
  CurrentScratchFolder() : current_(folder_.path()) {}

  bool ok() const { return folder_.ok() && current_.ok(); }
  const std::string& path() const { return folder_.path(); }

 private:
  ScratchFolder folder_;  // removed after current_ has gone back to the directory before
  CurrentFolder current_;
};

#endif  // ZEM56_TESTING_CURRENT_FOLDER_H_
