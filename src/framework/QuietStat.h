#pragma once

#include <cstdint>

struct stat;

// fstatat(2) as the checks around every pass over a file need it: type, permissions, number
// of names, identity (device and inode) and size, but not the times, which are left zero.
// Asking for a file's times makes the kernel stamp its next write afresh (fine-grained
// timestamps), and on ext4 a pass then costs the disk two requests more per file than its
// data: more than all the other work of a small file. With name "" and AT_EMPTY_PATH in
// flags, it looks at the descriptor itself. When mount is given, it receives the mount the
// item was reached through, which tells a bind mount of the same device apart (0 where the
// kernel does not tell). False (errno set) when the look fails.
bool QuietStat(int folderFd, const char *name, int flags, struct stat &st, std::uint64_t *mount = nullptr);
