// The program's own terminal, known by its device and inode.
#include "text/own_terminal.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "files/file_system.h"

namespace own_terminal {
namespace {

// /dev/tty: the device through which a process reaches its controlling terminal.
constexpr unsigned kControllingTerminalMajor = 5;
constexpr unsigned kControllingTerminalMinor = 0;

bool registered = false;
struct stat terminal {};
bool written = false;

}  // namespace

void Register(int fd) {
  terminal = {};
  registered = file_system::FStat(fd, &terminal) == 0;
  written = false;
}

void Forget() {
  terminal = {};
  registered = false;
  written = false;
}

bool Is(int fd) {
  struct stat info {};
  if (!registered || file_system::FStat(fd, &info) != 0) return false;
  if (file_system::SameFile(info, terminal)) return true;
  return S_ISCHR(info.st_mode) && major(info.st_rdev) == kControllingTerminalMajor &&
         minor(info.st_rdev) == kControllingTerminalMinor;
}

void NoteWritten() { written = true; }

bool TakeWritten() {
  const bool was = written;
  written = false;
  return was;
}

}  // namespace own_terminal
