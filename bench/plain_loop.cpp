// The plain loop the conversion is measured against: a throw-away program, not the program,
// that converts a file in the data line layout with the default settings the plainest way that
// is still quick. One pass over each field copies it while it scans it; the separator, the
// quotes and the marker go out as whole pieces of a known length; the output goes to the file
// one large block at a time.
//
// It keeps the line rules only as far as the data file needs them (a line ends at CR, an LF
// after it is dropped, a field at a blank or a double quote; lines and fields are cut to the
// same widths); it does not know Ctrl-Z, and lines longer than its block are not handled.
//
//   plain_loop INPUT OUTPUT
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr long kBlock = 64 * 1024;
constexpr long kLineWidth = 255;
constexpr long kFieldWidth = 30;
constexpr long kLongestOut = 7 * (kLineWidth + 4) + 2;

char input[kBlock];
char output[kBlock + kLongestOut];

// Copies a piece of known length; gives back the end of the copy.
char* Put(char* to, const char* piece, long length) {
  std::memcpy(to, piece, static_cast<size_t>(length));
  return to + length;
}

// Copies the field at `at` while it scans it, the copy cut to kFieldWidth characters; moves
// `at` to the blank or double quote that ends it.
char* CopyField(const char*& at, const char* end, char* to) {
  long n = 0;
  while (at + n != end && at[n] != ' ' && at[n] != '"') {
    to[n] = at[n];
    ++n;
  }
  at += n;
  return to + (n < kFieldWidth ? n : kFieldWidth);
}

// One converted line, ended by CR LF, from the line from `at` to `end`.
char* ConvertLine(const char* at, const char* end, char* to) {
  if (end - at > kLineWidth) end = at + kLineWidth;
  while (at != end && *at == ' ') ++at;
  to = CopyField(at, end, to);
  to = Put(to, "  \"", 3);
  while (at != end && *at != '"') ++at;
  if (at != end) ++at;
  const char* name = at;
  while (at != end && *at != '"') ++at;
  to = Put(to, name, at - name < kFieldWidth ? at - name : kFieldWidth);
  if (at != end) ++at;
  to = Put(to, "\"  ", 3);
  for (bool first = true;; first = false) {
    while (at != end && *at == ' ') ++at;
    char* const field = first ? to : Put(to, "  ", 2);
    char* const fieldEnd = CopyField(at, end, field);
    if (fieldEnd == field) break;
    to = fieldEnd - field == 1 && *field == '.' ? Put(field, "\"   .\"", 6) : fieldEnd;
  }
  return Put(to, "\r\n", 2);
}

bool WriteAll(int fd, const char* bytes, long length) {
  while (length > 0) {
    const ssize_t n = write(fd, bytes, static_cast<size_t>(length));
    if (n <= 0) return false;
    bytes += n;
    length -= n;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return std::fprintf(stderr, "usage: plain_loop INPUT OUTPUT\n"), 2;
  const int in = open(argv[1], O_RDONLY);
  const int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (in < 0 || out < 0) return std::perror("plain_loop"), 1;
  long kept = 0;  // the start of a line the last block cut, moved to the front
  char* to = output;
  for (;;) {
    const ssize_t n = read(in, input + kept, static_cast<size_t>(kBlock - kept));
    if (n < 0) return std::perror("plain_loop"), 1;
    const char* const end = input + kept + n;
    const char* line = input;
    for (;;) {
      // The line end found by the C library, as the program's reads find it.
      const void* found = std::memchr(line, '\r', static_cast<size_t>(end - line));
      const char* const cr = found != nullptr ? static_cast<const char*>(found) : end;
      // A line is taken once the byte after its CR is there too, or at the end of the file.
      if (n > 0 && (cr == end || cr + 1 == end)) break;
      if (cr == end && line == end) break;
      to = ConvertLine(line, cr, to);
      line = cr == end ? end : cr + 1;
      if (line != end && *line == '\n') ++line;
      if (to - output >= kBlock) {
        if (!WriteAll(out, output, to - output)) return std::perror("plain_loop"), 1;
        to = output;
      }
    }
    if (n == 0) break;
    kept = end - line;
    std::memmove(input, line, static_cast<size_t>(kept));
  }
  if (!WriteAll(out, output, to - output) || close(out) != 0) return std::perror("plain_loop"), 1;
  return 0;
}
