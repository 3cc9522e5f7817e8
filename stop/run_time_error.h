// How the program stops early: a run-time error with its code, or an end with a given status.
//
// Both are thrown and caught in main, so that the stack unwinds and every open file is
// flushed and closed by its owner before the terminal is restored and the process ends.
#ifndef ZEM56_STOP_RUN_TIME_ERROR_H_
#define ZEM56_STOP_RUN_TIME_ERROR_H_

#include <cstdint>
#include <string>

// A failed console or file operation: "Runtime error NNN at XXXX:XXXX.", exit status NNN.
struct RunTimeError {
  int code;               // the I/O result, 1..255
  std::uint16_t segment;  // first group of the code location: which module
  std::uint16_t offset;   // second group: which operation in it

  // "Runtime error 002 at 0001:0004."
  std::string Message() const;
};

// An end of the program without a message of its own: Ctrl-Break (255), or the terminal
// going away or a termination request (128 + the signal's number).
struct ProgramEnd {
  int status;
  int signal = 0;  // the signal to re-raise once everything is restored, or 0
};

// Code locations: the segment names the module that failed.
enum ErrorSegment : std::uint16_t {
  kSegmentConsole = 0x0001,
  kSegmentTextFile = 0x0002,
};

#endif  // ZEM56_STOP_RUN_TIME_ERROR_H_
