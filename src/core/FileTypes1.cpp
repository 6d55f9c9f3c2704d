/*
 * Holds a single file type that Init must fill in before pAny hands it out.
 */
#include "core/FileTypes1.h"

using namespace Qt::Literals::StringLiterals;

namespace {
FileType g_any;
}

namespace FileTypes1 {

void Init()
{
    g_any.Name = u"special/any"_s;
    g_any.Extensions = QString();
    g_any.MacType = u"????"_s;
    g_any.MacCreator = u"????"_s;
}

const FileType &pAny()
{
    return g_any;
}

} // namespace FileTypes1
