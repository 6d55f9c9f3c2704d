#pragma once

// Files are opened without blocking, so that an item swapped for a FIFO cannot hang the
// program, and stay so: on a regular file it changes nothing, and clearing it costs two
// system calls per opening. Should a regular file ever answer EAGAIN all the same, this makes
// its descriptor wait from then on. False when it cannot, or when it waits already, so that
// a caller retrying on true never loops.
bool WaitFromNowOn(int fd);
