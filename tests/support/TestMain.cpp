// The main of every test program: a sandboxed home and runtime folder, offscreen windows,
// and the framework's run time as the Qt application, so tests see the program's own
// event dispatch.
#include "framework/FrameworkRunTime.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

namespace {

bool ListingOnly(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (ListingOnly(argc, argv))
        return RUN_ALL_TESTS();

    // A death test's child runs this main again: it works in its parent's sandbox, which
    // the parent removes, since the child may end without returning here.
    const char *inherited = std::getenv("TREVALLONIX_TEST_ROOT");
    const bool ownsRoot = inherited == nullptr;
    char root[] = "/tmp/trevallonix-test-XXXXXX";
    if (ownsRoot && !::mkdtemp(root))
        return 2;
    const QByteArray base(ownsRoot ? root : inherited);
    for (const char *sub : {"/home", "/config", "/runtime", "/cache", "/data"})
        ::mkdir((base + sub).constData(), 0700);
    ::setenv("HOME", (base + "/home").constData(), 1);
    ::setenv("XDG_CONFIG_HOME", (base + "/config").constData(), 1);
    ::setenv("XDG_RUNTIME_DIR", (base + "/runtime").constData(), 1);
    ::setenv("XDG_CACHE_HOME", (base + "/cache").constData(), 1);
    ::setenv("XDG_DATA_HOME", (base + "/data").constData(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("TREVALLONIX_TEST_ROOT", base.constData(), 1);

    int result;
    {
        FrameworkRunTime runTime(argc, argv);
        result = RUN_ALL_TESTS();
    }
    if (ownsRoot)
        QDir(QFile::decodeName(base)).removeRecursively();
    return result;
}
