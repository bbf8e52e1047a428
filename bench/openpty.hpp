// openpty and forkpty: each system declares them in its own header.
#pragma once

#if __has_include(<pty.h>)
#include <pty.h> // Linux
#elif __has_include(<util.h>)
#include <util.h> // macOS, NetBSD, OpenBSD
#else
#include <libutil.h> // FreeBSD
#endif
