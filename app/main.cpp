// The program's entry: with arguments a command-line job (or --help, --version); without, or
// with only the data set's folder (-d DIR), a terminal console, the main menu, and a clean
// end on every way out.
//
// Every early end (a run-time error, Ctrl-Break, the terminal going away, a termination
// request) arrives here as an exception, so the stack unwinds first and every file is written
// out and closed by its owner; then the terminal is given back, the commands that repeat the
// files the screens wrote go to standard error, and only then does the process end,
// re-raising a fatal signal so that the parent sees it. A terminal that cannot
// be taken over (no pipe for the signals to wake the program) is an error like any other.
#include <cstdio>
#include <memory>
#include <string>
#include <system_error>

#include "app/main_menu.h"
#include "cli/command_line.h"
#include "console/terminal.h"
#include "stop/run_time_error.h"
#include "stop/stop_signals.h"

int main(int argc, char** argv) {
  std::string folder;
  switch (ReadScreenArguments(argc, argv, folder)) {
    case ProgramStart::kCommandLine:
      return RunCommandLine(argc, argv);
    case ProgramStart::kRefused:
      return 2;
    case ProgramStart::kScreens:
      break;
  }
  if (!TerminalBackend::StdioAreTerminals()) {
    std::fputs("zem56: standard input and output must be a terminal\n", stderr);
    return 1;
  }
  int status = 0;
  int signal = 0;
  std::unique_ptr<TerminalBackend> terminal;
  try {
    // Before the terminal is taken over, so that no way out misses giving it back.
    stop_signals::Install(stop_signals::FrontEnd::kScreens);
    terminal = std::make_unique<TerminalBackend>();
  } catch (const std::system_error& error) {
    stop_signals::Remove();
    std::fprintf(stderr, "zem56: the terminal cannot be taken over: %s\n", error.what());
    return 1;
  }
  Console console(*terminal);
  stop_signals::SetStopCheck(&console);
  SessionLog session;
  try {
    AppContext app(console, session, folder);
    MainMenu(app);
  } catch (const RunTimeError& error) {
    // Straight onto the screen: the console's own writes would act on a stop again.
    console.screen().Write(error.Message());
    console.screen().NewLine();
    status = error.code;
  } catch (const ProgramEnd& end) {
    status = end.status;
    signal = end.signal;
  }
  stop_signals::SetStopCheck(nullptr);
  terminal->Restore(console.screen());
  // Still under the screens' handlers, so a reader of standard error that has gone away makes
  // the write fail rather than end the program with a status that is not its own.
  WriteSessionLog(session);
  // A stop signal that came while the log was written ends the process all the same.
  if (signal == 0) signal = stop_signals::PendingSignal();
  if (signal != 0) stop_signals::EndAs(signal);
  stop_signals::Remove();
  return status;
}
