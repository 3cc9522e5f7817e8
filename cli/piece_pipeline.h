// The jobs' lines on every core: the lines a job's loop reads are cut into pieces of whole
// lines, the job's line rule runs on the pieces on several threads, and the pieces' output goes
// to the job's output file in the input's order, written as the loop would have written it
// line by line.
//
// The thread that runs the job writes the output; it alone takes a signal. The reading takes
// turns with the writing on that thread, or, for an input that is a regular file, runs on a
// thread of its own. The other threads run the rule on lines in memory, into a HeldOutput of
// their piece; the ending signals are held back in every thread but the writing one, and once
// a stop request is pending the rule's threads take no further piece. So a stop is acted on
// where the job's loop acts on it, at the reading's stop checks; and when the reading ends on a
// stop or a failed read, every line taken is still written whole before the end goes on, as
// the loop writes every line it took. Which lines are written, and what a job reports, depends
// on the input and on which call failed, never on how fast a thread was (of two calls that
// fail, the reading's and the writing's, either may be the one reported).
//
// A job that is not worth splitting (an input of a few pieces, a machine with one core) runs
// its own loop as before; PiecesFor says which, and whether the reading runs aside.
#ifndef ZEM56_CLI_PIECE_PIPELINE_H_
#define ZEM56_CLI_PIECE_PIPELINE_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "cli/job_end.h"
#include "text/held_output.h"
#include "text/text_file.h"

// The most threads a job's rule runs on. 8 paid on every job (the table jobs most: a gigabyte as
// csv took 210 ms against 256 with 6); 10 paid only for that one.
inline constexpr int kMostThreads = 8;
// The input a piece holds. Pieces of this size pay; much smaller ones cost their hand-overs,
// and larger ones keep the threads waiting at the start and the end.
inline constexpr std::size_t kPieceBytes = 256 * 1024;

struct PieceSettings {
  int threads = 1;  // the threads that run the rule; 1: the job's own loop, as it is
  std::size_t pieceBytes = kPieceBytes;
  // The input is read on a thread of its own, while this one writes: only for an input whose
  // reads never wait (a regular file), so that a stop always reaches the thread that writes.
  bool readAside = false;

  bool split() const { return threads > 1; }
};

// How a job that reads inputPath ("-": standard input) runs: its own loop for a regular file of
// at most two pieces, else on one thread for each core the process may use, at most
// kMostThreads (on a machine with one core, its own loop). The environment can set both, for
// benchmarks and tests: ZEM56_THREADS=N runs the rule on N threads (1 to kMostThreads; 1 the
// job's own loop), ZEM56_PIECE_BYTES=N makes pieces of about N bytes (kPieceBytes at most), so
// that a small input is cut into many pieces too. A value that is no such number is passed over.
PieceSettings PiecesFor(const std::string& inputPath);

// What the rule makes of one line: its output, written to out. number is the line's number in
// the input, counted from 1. An end that is not done refuses the line: the job ends there,
// after the output of the lines before it.
using PieceRule = std::function<JobEnd(std::string_view line, long number, HeldOutput& out)>;

// Which lines of an input a job reads as it stands: each cut to width characters as
// ReadLineView cuts it, numbered from firstLine, the number of the line where the input
// stands, up to lastLine, or to the input's end when lastLine is 0.
struct LinesToRead {
  std::size_t width;
  long firstLine = 1;
  long lastLine = 0;
};

// Reads the lines of input, open for reading, from where it stands, in blocks as it stands;
// runs rule on settings.threads other threads on the lines, which they take out of the pieces
// by the text file's rules; and writes the output of the lines to output in the input's
// order. Gives back the end of the first refused line, or done. A failed read or write throws
// RunTimeError, a stop signal ProgramEnd, as the job's loop would: when the reading threw,
// the whole lines read are written first (what fails then of that writing is no news: the
// reading's end is what is reported), and a refused line among them ends the job instead of a
// failed read, as it came first. A stop or a failed read leaves out the line begun, as the
// loop does; with whole lines required (TextFile::RequireWholeLines) a broken line fails as
// its read would, and so does an input that ends before lastLine, at the first line missing.
// What stands past lastLine is never looked at. linesRun, when given, is set to how many lines
// the rule ran on, of those whose output was written.
JobEnd RunOnPieces(const PieceSettings& settings, TextFile& input, const LinesToRead& lines,
                   const PieceRule& rule, TextFile& output, long* linesRun = nullptr);

#endif  // ZEM56_CLI_PIECE_PIPELINE_H_
