// The scratch folder, and making its files apart.
#include "bench/scratch_data.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <system_error>

namespace {

// Makes benchmark files in a forked child and hands the outcome back to the parent. The child runs
// make, sends any error text through a pipe, flushes the files of the current folder to disk and
// tells success by its exit status. The parent reads the pipe to its end, then waits for the
// child.
void SyncEveryFile() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(".", error)) {
    const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

std::string ScratchData::MakeApart(const std::function<std::string()>& make) const {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return "pipe failed";
  const pid_t child = ::fork();
  if (child < 0) return "fork failed";
  if (child == 0) {
    ::close(pipeEnds[0]);
    const std::string problem = make();
    if (!problem.empty() && ::write(pipeEnds[1], problem.data(), problem.size()) !=
                                static_cast<ssize_t>(problem.size())) {
      _exit(2);
    }
    SyncEveryFile();
    _exit(problem.empty() ? 0 : 1);
  }
  ::close(pipeEnds[1]);
  std::string said;
  char buffer[256];
  // The loop ends when the child's end of the pipe closes, so a long message is drained before
  // waitpid and cannot block the child.
  for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
    said.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipeEnds[0]);
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    // A child killed by a signal may have said nothing, hence the fallback text.
    return said.empty() ? "making the data failed" : said;
  }
  return "";
}

std::uint64_t SizeOf(const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  return error ? 0 : static_cast<std::uint64_t>(size);
}
