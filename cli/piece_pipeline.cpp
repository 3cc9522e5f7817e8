// Pieces of a job's input through its line rule on several threads, written in order.
#include "cli/piece_pipeline.h"

#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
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

// A piece of the input: whole lines, as read or as taken, then the rule's output for them.
struct Piece {
  enum class State { kFilling, kQueued, kRunning, kDone };

  explicit Piece(char* storage) : bytes(storage) {}

  // The lines by the text file's rules: each ends at a CR, and one LF right after the CR
  // belongs to its line end; what follows the last line end is a last line when it is not
  // empty. The rule runs on each, cut to width, up to the first one it refuses.
  // With whole lines required, a line that holds an LF, or the last one when it has no CR,
  // is a fault instead, as the text file's read of it would be.
  void Run(const PieceRule& rule, std::size_t width, bool wholeLines) {
    const char* const text = bytes;
    std::size_t at = 0;
    for (std::size_t i = 0; at < size; ++i) {
      const void* found = std::memchr(text + at, '\r', size - at);
      const std::size_t lineEnd =
          found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - text)
                           : size;
      const long number = numbers.empty() ? firstNumber + static_cast<long>(i) : numbers[i];
      if (wholeLines && std::memchr(text + at, '\n', lineEnd - at) != nullptr) {
        fault = {LineFault::Kind::kLoneLineFeed, number};
        return;
      }
      if (wholeLines && found == nullptr) {
        fault = {LineFault::Kind::kNoLineEnd, number};
        return;
      }
      end = rule(std::string_view(text + at, std::min(lineEnd - at, width)), number, out);
      if (!end.done()) return;
      at = lineEnd + 1;
      if (at < size && text[at] == '\n') ++at;
    }
  }

  void Clear() {
    size = 0;
    numbers.clear();
    out.Clear();
    end = {};
    fault = {};
    state = State::kFilling;
  }

  char* const bytes;  // in the pipeline's storage
  std::size_t size = 0;
  long firstNumber = 1;       // of the first line, when the numbers follow one another
  std::vector<long> numbers;  // else each line's own, for lines taken one by one
  HeldOutput out;
  JobEnd end;
  LineFault fault;  // a line that broke the rule of whole lines, which ends the reading
  State state = State::kFilling;
};

class Pipeline {
 public:
  // input: the file that Read reads, or none for lines that Take is given.
  Pipeline(const PieceSettings& settings, TextFile* input, std::size_t width, const PieceRule& rule,
           TextFile& output);
  ~Pipeline() { Close(); }
  Pipeline(const Pipeline&) = delete;
  Pipeline& operator=(const Pipeline&) = delete;

  // Runs read, which takes the input's lines (false at a refused line), and writes every piece
  // taken; gives back the end of the first refused line, or done.
  JobEnd Run(const std::function<bool()>& read);
  // One line taken from the job's own reading.
  bool Take(std::string_view line, long number);
  // Reads the input to its end, in blocks, its lines numbered from firstLine; false at a
  // refused line.
  bool Read(long firstLine);
  // Writes every piece taken and not yet written, in order; false at a refused line.
  bool WriteAll();
  // The same after the reading threw: the whole lines taken are written, unless the output has
  // failed already; a failure of this writing is left for the reading's end to report. False
  // when a line taken was refused, which then ends the job instead, as it came first.
  bool WriteTakenAfterAFailedRead();
  const JobEnd& refused() const { return refused_; }

 private:
  // Hands the filling piece to the threads and makes the next one the filling piece, writing
  // the oldest when none is free; false when that one held a refused line.
  bool Submit();
  // Waits for the oldest piece not yet written (running it here when no thread has taken it
  // yet), writes its output, and frees it. False when it held a refused line.
  bool WriteOldest();
  void Work();
  // Takes the first queued piece and runs it, the lock let go meanwhile.
  void RunFirstQueued(std::unique_lock<std::mutex>& lock);
  void Close();

  const PieceSettings settings_;
  const std::size_t width_;
  TextFile* const input_;  // the input the pipeline reads itself, if it does
  const bool wholeLines_;
  const PieceRule& rule_;
  TextFile& output_;
  struct Free {
    void operator()(char* block) const { std::free(block); }
  };
  std::unique_ptr<char, Free> storage_;
  std::vector<std::unique_ptr<Piece>> pool_;
  std::vector<Piece*> free_;
  std::deque<Piece*> taken_;   // submitted, not yet written, in the input's order
  std::deque<Piece*> queued_;  // submitted, not yet taken by a thread
  Piece* filling_ = nullptr;
  JobEnd refused_;
  // A write threw, or a line of the input broke the rule of whole lines: nothing more goes to
  // the output.
  bool writingEnded_ = false;

  std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable done_;
  bool closing_ = false;
  std::vector<std::thread> threads_;
};

Pipeline::Pipeline(const PieceSettings& settings, TextFile* input, std::size_t width,
                   const PieceRule& rule, TextFile& output)
    : settings_(settings),
      width_(std::min(width, kLongestTakenLine)),
      input_(input),
      wholeLines_(input != nullptr && input->wholeLinesRequired()),
      rule_(rule),
      output_(output) {
  // Two pieces beyond one for each thread: one being read into, one being written out. Their
  // storage is taken once and reused: a line of the data file has some 256 characters, its
  // output about as many. The pieces' input lies in one block that the system may back with
  // huge pages: its first use then costs a few page faults instead of one for every 4 KiB.
  const int pieces = settings.threads + 2;
  const std::size_t lines = settings.pieceBytes / 128 + 1;
  const std::size_t capacity = (settings.pieceBytes + kLongestTakenLine + 2 + 63) / 64 * 64;
  const std::size_t storageSize = (capacity * pieces + kHugePage - 1) / kHugePage * kHugePage;
  storage_.reset(static_cast<char*>(std::aligned_alloc(kHugePage, storageSize)));
  if (!storage_) throw std::bad_alloc();
  madvise(storage_.get(), storageSize, MADV_HUGEPAGE);  // a hint; without it, small pages
  for (int i = 0; i < pieces; ++i) {
    pool_.push_back(std::make_unique<Piece>(storage_.get() + i * capacity));
    pool_.back()->out.Reserve(settings.pieceBytes + settings.pieceBytes / 4, lines);
    free_.push_back(pool_.back().get());
  }
  filling_ = free_.back();
  free_.pop_back();
  // The threads start with the ending signals held back, and keep them so: they reach the
  // thread that reads.
  const stop_signals::SignalsHeldBack heldBack;
  try {
    for (int i = 0; i < settings.threads; ++i) threads_.emplace_back([this] { Work(); });
  } catch (const std::system_error&) {
    // Fewer threads, or none: the reading thread runs the pieces that no other takes.
  }
}

void Pipeline::Close() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
  }
  work_.notify_all();
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
}

void Pipeline::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] { return closing_ || !queued_.empty(); });
    if (closing_) return;
    // A pending stop is the reading thread's to act on; the pieces left it runs itself, once
    // it is told that this thread takes no more.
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
  piece->Run(rule_, width_, wholeLines_);
  lock.lock();
  piece->state = Piece::State::kDone;
}

JobEnd Pipeline::Run(const std::function<bool()>& read) {
  try {
    if (read()) WriteAll();
  } catch (const RunTimeError&) {
    // The reading went on past a line that the threads refused: the refusal came first.
    if (WriteTakenAfterAFailedRead()) throw;
  } catch (...) {
    WriteTakenAfterAFailedRead();
    throw;
  }
  return refused_;
}

bool Pipeline::Take(std::string_view line, long number) {
  line = line.substr(0, kLongestTakenLine);
  // As it is read from a file: the text, and a line end that the next line cannot run into.
  if (filling_->size + line.size() + 2 > settings_.pieceBytes && filling_->size > 0 && !Submit()) {
    return false;
  }
  Piece& piece = *filling_;
  std::memcpy(piece.bytes + piece.size, line.data(), line.size());
  piece.size += line.size();
  piece.bytes[piece.size++] = '\r';
  piece.bytes[piece.size++] = '\n';
  piece.numbers.push_back(number);
  return true;
}

bool Pipeline::Read(long firstLine) {
  long nextNumber = firstLine;
  for (;;) {
    Piece& piece = *filling_;
    piece.firstNumber = nextNumber;
    // A piece of tiny pieces (in tests) may hold more than its size already: a line begun.
    const std::size_t wanted =
        piece.size < settings_.pieceBytes ? settings_.pieceBytes - piece.size : 1;
    const std::size_t read = input_->ReadBlock(piece.bytes + piece.size, wanted);
    piece.size += read;
    if (read == 0) return piece.size == 0 || Submit();
    if (piece.size < settings_.pieceBytes) continue;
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
    if (!Submit()) return false;
    std::memcpy(filling_->bytes, open, openSize);
    filling_->size = openSize;
  }
}

bool Pipeline::Submit() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    filling_->state = Piece::State::kQueued;
    queued_.push_back(filling_);
  }
  taken_.push_back(filling_);
  filling_ = nullptr;
  work_.notify_one();
  if (free_.empty() && !WriteOldest()) return false;
  filling_ = free_.back();
  free_.pop_back();
  return true;
}

bool Pipeline::WriteOldest() {
  Piece* piece = taken_.front();
  taken_.pop_front();
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // The reading thread runs a piece only when no other thread will (none started, or a stop
    // is pending, at which they take no more): its own time is what the job takes.
    const auto nobodyElse = [this] { return threads_.empty() || stop_signals::PendingSignal(); };
    done_.wait(lock, [&] {
      return piece->state == Piece::State::kDone ||
             (piece->state == Piece::State::kQueued && nobodyElse());
    });
    // The oldest comes first from the queue too.
    if (piece->state == Piece::State::kQueued) RunFirstQueued(lock);
  }
  try {
    piece->out.WriteTo(output_);
  } catch (...) {
    writingEnded_ = true;
    throw;
  }
  if (piece->fault.kind != LineFault::Kind::kNone) {
    writingEnded_ = true;
    input_->FailLine(piece->fault.kind, piece->fault.line);
  }
  const bool refused = !piece->end.done();
  if (refused) refused_ = std::move(piece->end);
  piece->Clear();
  free_.push_back(piece);
  return !refused;
}

bool Pipeline::WriteAll() {
  if (filling_ != nullptr && filling_->size > 0 && !Submit()) return false;
  while (!taken_.empty()) {
    if (!WriteOldest()) return false;
  }
  return true;
}

bool Pipeline::WriteTakenAfterAFailedRead() {
  if (writingEnded_) return true;
  if (!refused_.done()) return false;
  // A line read in part is left out; so is one whose CR came last, its line end not yet known
  // to be whole.
  if (filling_ != nullptr && filling_->numbers.empty()) {
    filling_->size = LastWholeLineEnd(filling_->bytes, filling_->size);
  }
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
  if (found == 0 && S_ISREG(info.st_mode) &&
      static_cast<unsigned long long>(info.st_size) <= 2ull * settings.pieceBytes) {
    settings.threads = 1;
  }
  return settings;
}

JobEnd RunOnPieces(const PieceSettings& settings, const LineFeed& feed, const PieceRule& rule,
                   TextFile& output) {
  Pipeline pipeline(settings, nullptr, kLongestTakenLine, rule, output);
  return pipeline.Run([&pipeline, &feed] {
    feed([&pipeline](std::string_view line, long number) { return pipeline.Take(line, number); });
    return pipeline.refused().done();
  });
}

JobEnd RunOnPieces(const PieceSettings& settings, TextFile& input, std::size_t width,
                   long firstLine, const PieceRule& rule, TextFile& output) {
  Pipeline pipeline(settings, &input, width, rule, output);
  return pipeline.Run([&pipeline, firstLine] { return pipeline.Read(firstLine); });
}
