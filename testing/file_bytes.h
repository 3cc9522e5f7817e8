// Whole files put and got as bytes, with no line-end translation, for tests and harnesses.
#ifndef ZEM56_TESTING_FILE_BYTES_H_
#define ZEM56_TESTING_FILE_BYTES_H_

#include <fstream>
#include <sstream>
#include <string>

// Makes the file at path hold exactly these bytes.
inline void PutFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The bytes of the file at path; empty when it cannot be read.
inline std::string GetFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

#endif  // ZEM56_TESTING_FILE_BYTES_H_
