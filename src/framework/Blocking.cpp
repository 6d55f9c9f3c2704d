/*
 * Clears O_NONBLOCK, answering true only if it was set and fcntl succeeded.
 */
#include "framework/Blocking.h"

#include <fcntl.h>

bool WaitFromNowOn(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_NONBLOCK) != 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}
