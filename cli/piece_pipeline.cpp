// Pieces of a job's input through its line rule on several threads, written in order.
#include "cli/piece_pipeline.h"

#include <malloc.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "files/file_system.h"
#include "stop/run_time_error.h"
#include "stop/stop_signals.h"

namespace {

// Longer than any line a job takes whole (a subset's header line).
constexpr std::size_t kLongestTakenLine = 1024;
// The size and alignment of a huge page on the machines the program runs on.
constexpr std::size_t kHugePage = 2 * 1024 * 1024;

// A whole number from the environment, at least 1; 0 when the variable is unset or holds
// something else.
long FromEnvironment(const char* name) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text < '1' || *text > '9') return 0;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  return *end == '\0' ? value : 0;
}

int CoresToRunOn() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof cores, &cores) != 0) return 1;
  return CPU_COUNT(&cores);
}

// Where the last line end of text stands that is known to be whole: after a CR that another
// character follows, and after the LF right after it that belongs to it. 0 when there is none.
std::size_t LastWholeLineEnd(const char* text, std::size_t size) {
  if (size < 2) return 0;
  const void* found = memrchr(text, '\r', size - 1);
  if (found == nullptr) return 0;
  const std::size_t cr = static_cast<std::size_t>(static_cast<const char*>(found) - text);
  return text[cr + 1] == '\n' ? cr + 2 : cr + 1;
}

// How many lines end in text, one at each CR.
long CountLineEnds(const char* text, std::size_t size) {
  long count = 0;
  for (const char* end = text + size;; ++text, ++count) {
    text = static_cast<const char*>(std::memchr(text, '\r', static_cast<std::size_t>(end - text)));
    if (text == nullptr) return count;
  }
}

// The start of a line without its line end yet, kept short: the rule looks at no more than
// width characters of a line, so what stands between those and a CR at its end is dropped.
// With whole lines required, an LF among the characters dropped stays, as the last one kept,
// so that the line is still found to hold one. Gives back the new size.
std::size_t ShortenOpenLine(char* text, std::size_t size, std::size_t width, bool wholeLines) {
  if (size <= width + 1) return size;
  const bool endsInCr = text[size - 1] == '\r';
  if (wholeLines && std::memchr(text + width, '\n', size - width) != nullptr) {
    text[width - 1] = '\n';
  }
  if (!endsInCr) return width;
  text[width] = '\r';
  return width + 1;
}

// A piece of the input: whole lines as read, then the rule's output for them.
struct alignas(64) Piece {
  enum class State { kFilling, kQueued, kRunning, kDone };

  explicit Piece(char* storage) : bytes(storage) {}

  // The lines by the text file's rules: each ends at a CR, and one LF right after the CR
  // belongs to its line end; what follows the last line end is a last line when it is not
  // empty. The rule runs on each, cut to width, up to the first one it refuses.
  // With whole lines required, a line that holds an LF, or the last one when it has no CR,
  // is a fault instead, as the text file's read of it would be.
  // Lines past lastLine (when it is not 0) are left alone. A piece that ends the input before
  // the lines it was to hold may hold endFault, which it ends with when its lines are well.
  void Run(const PieceRule& rule, std::size_t width, bool wholeLines, long lastLine) {
    const char* const text = bytes;
    std::size_t at = 0;
    for (std::size_t i = 0; at < size; ++i) {
      const void* found = std::memchr(text + at, '\r', size - at);
      const std::size_t lineEnd =
          found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - text)
                           : size;
      const long number = firstNumber + static_cast<long>(i);
      if (lastLine > 0 && number > lastLine) break;
      if (wholeLines && std::memchr(text + at, '\n', lineEnd - at) != nullptr) {
        fault = {LineFault::Kind::kLoneLineFeed, number};
        return;
      }
      if (wholeLines && found == nullptr) {
        fault = {LineFault::Kind::kNoLineEnd, number};
        return;
      }
      ++ran;
      end = rule(std::string_view(text + at, std::min(lineEnd - at, width)), number, out);
      if (!end.done()) return;
      at = lineEnd + 1;
      if (at < size && text[at] == '\n') ++at;
    }
    fault = endFault;
  }

  void Clear() {
    size = 0;
    out.Clear();
    ran = 0;
    end = {};
    fault = {};
    endFault = {};
    state = State::kFilling;
  }

  char* const bytes;  // in the pipeline's storage
  std::size_t size = 0;
  long firstNumber = 1;  // of its first line
  HeldOutput out;
  long ran = 0;  // the lines the rule ran on
  JobEnd end;
  LineFault fault;     // a line that broke the rule of whole lines, which ends the reading
  LineFault endFault;  // the first line the input was to hold past its end
  State state = State::kFilling;
};

class Pipeline {
 public:
  // input: the file that Read reads.
  Pipeline(const PieceSettings& settings, TextFile& input, std::size_t width, long lastLine,
           const PieceRule& rule, TextFile& output);
  ~Pipeline() { Close(); }
  Pipeline(const Pipeline&) = delete;
  Pipeline& operator=(const Pipeline&) = delete;

  // Reads the input (on this thread or aside), its lines numbered from firstLine, and writes
  // every piece taken; gives back the end of the first refused line, or done.
  JobEnd Run(long firstLine);
  // The lines the rule ran on in the pieces written.
  long linesWritten() const { return linesWritten_; }

 private:
  // The reading and the writing on this one thread, taking turns.
  JobEnd RunHere(long firstLine);
  // The reading on a thread of its own, the writing here.
  JobEnd RunAside();
  // The reading thread: reads, and hands over the lines of a reading that threw.
  void ReadAside(long firstLine);
  // Reads the input in blocks, its lines numbered from firstLine, to its end or to the end of
  // line lastLine_; false at a refused line.
  bool Read(long firstLine);
  // Writes every piece taken and not yet written, in order; false at a refused line.
  bool WriteAll();
  // The same after the reading threw: the whole lines taken are written, unless the output has
  // failed already; a failure of this writing is left for the reading's end to report. False
  // when a line taken was refused, which then ends the job instead, as it came first.
  bool WriteTakenAfterAFailedRead();
  // What a piece holds at most before it is handed over: the first pieces are small, so that
  // the writing starts early, and each is twice the one before up to the settings' size.
  std::size_t Target() const;
  // Hands the filling piece to the threads and makes the next one the filling piece: when
  // none is free, the reading here writes the oldest; the reading aside waits for the writing
  // to free one. False when that one held a refused line, or the writing ended.
  bool Submit();
  // Queues the filling piece for the threads and for the writing.
  void Hand();
  // At the end of the input, with piece the last one, its first line numbered firstNumber:
  // when whole lines are required and the input ends before lastLine_, notes the first line
  // missing as one that the end leaves out.
  void NoteEarlyEnd(Piece& piece, long firstNumber) const;
  // Waits for the oldest piece not yet written (running it here when no thread has taken it
  // yet), writes its output, and frees it. False when it held a refused line.
  bool WriteOldest();
  // A thread that runs the rule.
  void Work();
  // Takes the first queued piece and runs it, the lock let go meanwhile.
  void RunFirstQueued(std::unique_lock<std::mutex>& lock);
  // Tells the reading aside to stop, and waits for it.
  void EndReading();
  void Close();

  const PieceSettings settings_;
  const std::size_t width_;
  const long lastLine_;  // the last line to read, or 0: to the end
  TextFile& input_;
  const bool wholeLines_;
  const PieceRule& rule_;
  TextFile& output_;
  struct Free {
    void operator()(char* block) const { std::free(block); }
  };
  std::unique_ptr<char, Free> storage_;
  std::vector<std::unique_ptr<Piece>> pool_;
  long handed_ = 0;           // pieces handed over so far
  Piece* filling_ = nullptr;  // the reading's own
  JobEnd refused_;
  long linesWritten_ = 0;
  // A write threw, or a line of the input broke the rule of whole lines: nothing more goes to
  // the output.
  bool writingEnded_ = false;

  std::mutex mutex_;
  // Under mutex_: the pieces free, taken and queued, and the reading aside's state.
  std::vector<Piece*> free_;
  std::deque<Piece*> taken_;         // submitted, not yet written, in the input's order
  std::deque<Piece*> queued_;        // submitted, not yet taken by a thread
  bool readingDone_ = false;         // the reading aside has handed over its last piece
  bool readingCut_ = false;          // the reading aside is to stop at its next piece
  std::exception_ptr readingEnd_;    // what the reading aside threw
  bool readingFailedFirst_ = false;  // and it had thrown before a write failed
  std::condition_variable work_;
  std::condition_variable done_;
  std::condition_variable freed_;
  bool closing_ = false;
  // The threads that run the rule.
  std::vector<std::thread> threads_;
  std::thread reading_;
  bool aside_ = false;  // the reading runs on reading_
};

Pipeline::Pipeline(const PieceSettings& settings, TextFile& input, std::size_t width, long lastLine,
                   const PieceRule& rule, TextFile& output)
    : settings_(settings),
      width_(std::min(width, kLongestTakenLine)),
      lastLine_(lastLine),
      input_(input),
      wholeLines_(input.wholeLinesRequired()),
      rule_(rule),
      output_(output) {
  // A piece for each thread, one being read into, one being written out, and one more that the
  // reading aside fills meanwhile. Their storage is taken once and reused: a line of the data
  // file has some 256 characters, its output about as many. It lies in one block, input and
  // output, that the system may back with huge pages: its first use then costs a few page
  // faults instead of one for every 4 KiB, which on some machines cost more than the job's
  // work on the page.
  const int pieces = settings.threads + (settings.readAside ? 3 : 2);
  const std::size_t lines = settings.pieceBytes / 128 + 1;
  const std::size_t inputBytes = (settings.pieceBytes + kLongestTakenLine + 2 + 63) / 64 * 64;
  const std::size_t outputBytes = (settings.pieceBytes + settings.pieceBytes / 4 + 63) / 64 * 64;
  const std::size_t storageSize =
      ((inputBytes + outputBytes) * pieces + kHugePage - 1) / kHugePage * kHugePage;
  storage_.reset(static_cast<char*>(std::aligned_alloc(kHugePage, storageSize)));
  if (!storage_) throw std::bad_alloc();
  madvise(storage_.get(), storageSize, MADV_HUGEPAGE);  // a hint; without it, small pages
  for (int i = 0; i < pieces; ++i) {
    char* const at = storage_.get() + static_cast<std::size_t>(i) * (inputBytes + outputBytes);
    pool_.push_back(std::make_unique<Piece>(at));
    pool_.back()->out.Lend(at + inputBytes, outputBytes, lines);
    free_.push_back(pool_.back().get());
  }
  filling_ = free_.back();
  free_.pop_back();
}

void Pipeline::Close() {
  EndReading();
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
  }
  work_.notify_all();
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
}

void Pipeline::EndReading() {
  if (!reading_.joinable()) return;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    readingCut_ = true;
  }
  freed_.notify_all();
  reading_.join();
}

void Pipeline::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] { return closing_ || !queued_.empty() || readingDone_; });
    // Once the reading aside has handed over every piece and none waits, there is nothing
    // more to run: the thread ends while the last pieces are written, not after.
    if (closing_ || queued_.empty()) return;
    // A pending stop is the reading's to act on; the pieces left the writing thread runs
    // itself, once it is told that this thread takes no more.
    if (stop_signals::PendingSignal() != 0) {
      done_.notify_all();
      return;
    }
    RunFirstQueued(lock);
    done_.notify_all();
  }
}

void Pipeline::RunFirstQueued(std::unique_lock<std::mutex>& lock) {
  Piece* piece = queued_.front();
  queued_.pop_front();
  piece->state = Piece::State::kRunning;
  lock.unlock();
  piece->Run(rule_, width_, wholeLines_, lastLine_);
  lock.lock();
  piece->state = Piece::State::kDone;
}

JobEnd Pipeline::Run(long firstLine) {
  {
    // The threads start with the ending signals held back, and keep them so: they reach the
    // thread that writes. The reading starts first, so that the first piece is on its way
    // while the others start. This thread starts them all, one after the other, while it
    // waits for the first piece anyway: a chain of threads that each started the next made
    // the last one start later (a start takes some 25 us here, and the new thread runs some
    // 20 to 150 us after it), and the csv jobs 0.1 to 0.4 ms slower.
    const stop_signals::SignalsHeldBack heldBack;
    // The threads share the program's one heap. Each frees, as it ends, what its start was
    // handed in; with a heap of its own, made for that one free, it would make a few system
    // calls more before the joins at the end are done.
    mallopt(M_ARENA_MAX, 1);
    if (settings_.readAside) {
      aside_ = true;
      try {
        reading_ = std::thread([this, firstLine] { ReadAside(firstLine); });
      } catch (const std::system_error&) {
        aside_ = false;  // no thread for it: the reading takes turns with the writing
      }
    }
    threads_.reserve(static_cast<std::size_t>(settings_.threads));
    try {
      while (threads_.size() < static_cast<std::size_t>(settings_.threads)) {
        threads_.emplace_back([this] { Work(); });
      }
    } catch (const std::system_error&) {
      // Fewer threads: those that started take every piece; with none, the writing thread
      // runs the pieces that no other takes.
    }
  }
  return aside_ ? RunAside() : RunHere(firstLine);
}

JobEnd Pipeline::RunHere(long firstLine) {
  try {
    if (Read(firstLine)) WriteAll();
  } catch (const RunTimeError&) {
    // The reading went on past a line that the threads refused: the refusal came first.
    if (WriteTakenAfterAFailedRead()) throw;
  } catch (...) {
    WriteTakenAfterAFailedRead();
    throw;
  }
  return refused_;
}

void Pipeline::ReadAside(long firstLine) {
  std::exception_ptr end;
  try {
    Read(firstLine);
  } catch (...) {
    end = std::current_exception();
    // A line read in part is left out; so is one whose CR came last, its line end not yet
    // known to be whole.
    if (filling_ != nullptr) filling_->size = LastWholeLineEnd(filling_->bytes, filling_->size);
  }
  if (filling_ != nullptr && filling_->size > 0) Hand();
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    readingEnd_ = end;
    readingDone_ = true;
  }
  done_.notify_all();
  work_.notify_all();
}

JobEnd Pipeline::RunAside() {
  bool whole = true;
  try {
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return !taken_.empty() || readingDone_; });
        if (taken_.empty()) break;
      }
      if (!WriteOldest()) {
        whole = false;
        break;
      }
    }
  } catch (...) {
    EndReading();
    // The reading had failed already: the writing failed on the way out, and is no news.
    if (readingFailedFirst_) std::rethrow_exception(readingEnd_);
    throw;
  }
  EndReading();
  if (readingEnd_) {
    bool stopped = false;
    try {
      std::rethrow_exception(readingEnd_);
    } catch (const RunTimeError&) {
      // A line refused before the failed read ends the job instead, as it came first.
      if (whole) throw;
    } catch (...) {
      stopped = true;
    }
    if (stopped) std::rethrow_exception(readingEnd_);
  }
  return refused_;
}

std::size_t Pipeline::Target() const {
  constexpr std::size_t kFirstPieceBytes = 16 * 1024;
  const int doublings = static_cast<int>(std::min<long>(handed_, 8));
  return std::min(settings_.pieceBytes, kFirstPieceBytes << doublings);
}

bool Pipeline::Read(long firstLine) {
  long nextNumber = firstLine;
  for (;;) {
    Piece& piece = *filling_;
    piece.firstNumber = nextNumber;
    const std::size_t target = Target();
    // A piece of tiny pieces (in tests) may hold more than its size already: a line begun.
    const std::size_t wanted = piece.size < target ? target - piece.size : 1;
    const std::size_t read = input_.ReadBlock(piece.bytes + piece.size, wanted);
    piece.size += read;
    if (read == 0) {
      NoteEarlyEnd(piece, nextNumber);
      return (piece.size == 0 && piece.endFault.kind == LineFault::Kind::kNone) || Submit();
    }
    if (piece.size < target) continue;
    const std::size_t cut = LastWholeLineEnd(piece.bytes, piece.size);
    if (cut == 0) {
      // One line that is longer than a piece.
      piece.size = ShortenOpenLine(piece.bytes, piece.size, width_, wholeLines_);
      continue;
    }
    // The line begun goes on in the next piece.
    char open[kLongestTakenLine + 2];
    const std::size_t openSize =
        ShortenOpenLine(piece.bytes + cut, piece.size - cut, width_, wholeLines_);
    std::memcpy(open, piece.bytes + cut, openSize);
    piece.size = cut;
    nextNumber += CountLineEnds(piece.bytes, cut);
    // Every line to read has been: the rest of the input is no business of the job's.
    if (lastLine_ > 0 && nextNumber > lastLine_) return Submit();
    if (!Submit()) return false;
    std::memcpy(filling_->bytes, open, openSize);
    filling_->size = openSize;
  }
}

void Pipeline::NoteEarlyEnd(Piece& piece, long firstNumber) const {
  if (lastLine_ == 0 || !wholeLines_) return;
  long lines = firstNumber - 1 + CountLineEnds(piece.bytes, piece.size);
  // What follows the last line end: a last line cut short, which the piece finds itself.
  const void* cr = memrchr(piece.bytes, '\r', piece.size);
  std::size_t rest =
      cr == nullptr ? 0 : static_cast<std::size_t>(static_cast<const char*>(cr) - piece.bytes) + 1;
  if (rest < piece.size && cr != nullptr && piece.bytes[rest] == '\n') ++rest;
  if (rest < piece.size) return;
  if (lines < lastLine_) piece.endFault = {LineFault::Kind::kNoLineEnd, lines + 1};
}

void Pipeline::Hand() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    filling_->state = Piece::State::kQueued;
    queued_.push_back(filling_);
    taken_.push_back(filling_);
  }
  filling_ = nullptr;
  ++handed_;
  work_.notify_one();
  if (aside_) done_.notify_all();
}

bool Pipeline::Submit() {
  Hand();
  std::unique_lock<std::mutex> lock(mutex_);
  if (aside_) {
    freed_.wait(lock, [this] { return readingCut_ || !free_.empty(); });
    if (readingCut_) return false;
  } else if (free_.empty()) {
    lock.unlock();
    if (!WriteOldest()) return false;
    lock.lock();
  }
  filling_ = free_.back();
  free_.pop_back();
  return true;
}

bool Pipeline::WriteOldest() {
  Piece* piece;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    piece = taken_.front();
    taken_.pop_front();
    // The oldest piece, when no thread has taken it yet, runs here where this thread only
    // writes: it is the one to write next, so waiting for another thread to take it gains
    // nothing. Where this thread reads too, the others run the pieces, unless none will (none
    // started, or a stop is pending, at which they take no more).
    const auto runsHere = [this] {
      return aside_ || threads_.empty() || stop_signals::PendingSignal() != 0;
    };
    done_.wait(lock, [&] {
      return piece->state == Piece::State::kDone ||
             (piece->state == Piece::State::kQueued && runsHere());
    });
    // The oldest comes first from the queue too.
    if (piece->state == Piece::State::kQueued) RunFirstQueued(lock);
  }
  try {
    piece->out.WriteTo(output_);
  } catch (...) {
    writingEnded_ = true;
    const std::lock_guard<std::mutex> lock(mutex_);
    readingFailedFirst_ = readingEnd_ != nullptr;
    throw;
  }
  if (piece->fault.kind != LineFault::Kind::kNone) {
    writingEnded_ = true;
    // The input is the reading's until it has stopped.
    EndReading();
    input_.FailLine(piece->fault.kind, piece->fault.line);
  }
  linesWritten_ += piece->ran;
  const bool refused = !piece->end.done();
  if (refused) refused_ = std::move(piece->end);
  piece->Clear();
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    free_.push_back(piece);
  }
  freed_.notify_one();
  return !refused;
}

bool Pipeline::WriteAll() {
  if (filling_ != nullptr && filling_->size > 0 && !Submit()) return false;
  for (;;) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (taken_.empty()) return true;
    }
    if (!WriteOldest()) return false;
  }
}

bool Pipeline::WriteTakenAfterAFailedRead() {
  if (writingEnded_) return true;
  if (!refused_.done()) return false;
  // A line read in part is left out; so is one whose CR came last, its line end not yet known
  // to be whole.
  if (filling_ != nullptr) filling_->size = LastWholeLineEnd(filling_->bytes, filling_->size);
  try {
    return WriteAll();
  } catch (...) {
    // The output failed too, or the stop came while it waited: the reading's end stands.
    return true;
  }
}

}  // namespace

PieceSettings PiecesFor(const std::string& inputPath) {
  PieceSettings settings;
  if (const long bytes = FromEnvironment("ZEM56_PIECE_BYTES")) {
    // Never larger than the default, so that the memory a job takes stays as small.
    settings.pieceBytes = std::min(static_cast<std::size_t>(bytes), kPieceBytes);
  }
  const long threads = FromEnvironment("ZEM56_THREADS");
  settings.threads = threads >= 1 && threads <= kMostThreads
                         ? static_cast<int>(threads)
                         : std::min(CoresToRunOn(), kMostThreads);
  // A regular file of a few pieces is done before threads would have started to pay. Of a pipe
  // the size is not known.
  struct stat info {};
  const int found = inputPath == "-" ? file_system::FStat(STDIN_FILENO, &info)
                                     : file_system::Stat(inputPath.c_str(), &info);
  const bool regular = found == 0 && S_ISREG(info.st_mode);
  if (regular && static_cast<unsigned long long>(info.st_size) <= 2ull * settings.pieceBytes) {
    settings.threads = 1;
  }
  // Only a read of a regular file never waits: a pipe's or a terminal's may, and a stop must
  // then reach it. RunOnPieces asks the file it reads too.
  settings.readAside = settings.split() && regular;
  return settings;
}

JobEnd RunOnPieces(const PieceSettings& settings, TextFile& input, const LinesToRead& lines,
                   const PieceRule& rule, TextFile& output, long* linesRun) {
  // The file as opened decides, not a look by name that another file may have answered.
  PieceSettings mine = settings;
  mine.readAside = settings.readAside && input.kind() == TextFile::Kind::kRegular;
  Pipeline pipeline(mine, input, lines.width, lines.lastLine, rule, output);
  JobEnd end = pipeline.Run(lines.firstLine);
  if (linesRun != nullptr) *linesRun = pipeline.linesWritten();
  return end;
}
