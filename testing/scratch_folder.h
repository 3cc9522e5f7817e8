// ScratchFolder: a fresh folder for one test's files, removed with everything in it at the
// end, also when the test took its permissions away.
#ifndef ZEM56_TESTING_SCRATCH_FOLDER_H_
#define ZEM56_TESTING_SCRATCH_FOLDER_H_

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "testing/file_bytes.h"

class ScratchFolder {
 public:
  // A new folder in parent, the system's folder for temporary files unless given; ok() says
  // whether it could be made.
  explicit ScratchFolder(
      const std::filesystem::path& parent = std::filesystem::temp_directory_path()) {
    std::string pattern = (parent / "zem56-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  bool ok() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

  // Writes bytes to the file of that name in the folder and gives back its path.
  std::string Put(const std::string& name, const std::string& bytes) const {
    PutFile(File(name), bytes);
    return File(name);
  }
  std::string Get(const std::string& name) const { return GetFile(File(name)); }

 private:
  std::string path_;
};

#endif  // ZEM56_TESTING_SCRATCH_FOLDER_H_
