// TempDir: a fresh directory for one test's fixture files, removed with everything in it when
// the test ends.
#ifndef ZEM56_CONSOLE_TEST_TEMP_DIR_H_
#define ZEM56_CONSOLE_TEST_TEMP_DIR_H_

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zem56-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  bool ok() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

  // Writes bytes as they are (no line-end translation) and gives back the file's path.
  std::string Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(File(name), std::ios::binary) << bytes;
    return File(name);
  }

  // The bytes of a file in the folder, empty when there is none.
  std::string Get(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }

 private:
  std::string path_;
};

#endif  // ZEM56_CONSOLE_TEST_TEMP_DIR_H_
