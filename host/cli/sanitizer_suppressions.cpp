// What ThreadSanitizer leaves unsaid when the command is built with it.

#if defined(__SANITIZE_THREAD__)

#include "platform/export.h"

/// Without TZ in the environment, each call of mktime, which libarchive makes for every date in a
/// zip, frees and copies the C library's note of the zone anew. The C library does so under a lock
/// of its own, which ThreadSanitizer cannot see, so calls on two threads look like a race. The
/// frame has its name only where the C library's symbols are installed.
extern "C" [[gnu::no_sanitize_thread]] PATHMOOR_EXPORT const char* __tsan_default_suppressions()
{
    return "race:tzset_internal\n";
}

#endif
