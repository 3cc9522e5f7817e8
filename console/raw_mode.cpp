// The raw-mode terminal settings.
#include "console/raw_mode.h"

#include <unistd.h>

termios MakeRawTermios(const termios& saved) {
  termios raw = saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | BRKINT | ISTRIP);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cflag = (raw.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | CS8;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
  // Ctrl-C stays a signal, so that it is seen even while the program does not read keys; the
  // output queue must survive it, or the picture on the terminal would no longer be known.
  raw.c_lflag |= ISIG | NOFLSH;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  raw.c_cc[VINTR] = 3;
  raw.c_cc[VQUIT] = _POSIX_VDISABLE;
  raw.c_cc[VSUSP] = _POSIX_VDISABLE;
#ifdef VDSUSP
  raw.c_cc[VDSUSP] = _POSIX_VDISABLE;
#endif
#ifdef VLNEXT
  raw.c_cc[VLNEXT] = _POSIX_VDISABLE;
#endif
#ifdef VDISCARD
  raw.c_cc[VDISCARD] = _POSIX_VDISABLE;
#endif
#ifdef VSTATUS
  raw.c_cc[VSTATUS] = _POSIX_VDISABLE;
#endif
  return raw;
}
