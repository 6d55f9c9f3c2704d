#include "framework/QuietStat.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

bool QuietStat(int folderFd, const char *name, int flags, struct stat &st, std::uint64_t *mount)
{
    // The mount costs the kernel nothing: it knows it from the lookup.
    constexpr unsigned kWanted = STATX_TYPE | STATX_MODE | STATX_NLINK | STATX_INO | STATX_SIZE | STATX_MNT_ID;
    if (mount)
        *mount = 0;
    struct statx look;
    if (::statx(folderFd, name, flags, kWanted, &look) != 0) {
        // A kernel or sandbox without statx: the ordinary look, times and all.
        if (errno == ENOSYS || errno == EPERM)
            return ::fstatat(folderFd, name, &st, flags) == 0;
        return false;
    }
    std::memset(&st, 0, sizeof st);
    st.st_mode = look.stx_mode;
    st.st_nlink = look.stx_nlink;
    st.st_ino = look.stx_ino;
    st.st_size = static_cast<off_t>(look.stx_size);
    st.st_dev = makedev(look.stx_dev_major, look.stx_dev_minor);
    if (mount && (look.stx_mask & STATX_MNT_ID) != 0)
        *mount = look.stx_mnt_id;
    return true;
}
