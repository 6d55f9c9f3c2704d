/*
 * Defines the two run flags, both false at start, and helpers for version text and filling memory.
 */
#include "core/Globals.h"

#include "framework/MemoryBlock.h"

#include <cstring>

namespace Globals {

bool Shredding = false;
bool Aborted = false;

QString GetVersionStr(int major, int minor)
{
    return QString::number(major) + u'.' + QStringLiteral("%1").arg(minor, 2, 10, QLatin1Char('0'));
}

QString GetVersionStr()
{
    return GetVersionStr(TREVALLONIX_MAJOR_VERSION, TREVALLONIX_MINOR_VERSION);
}

int MaxYear()
{
    return 2040;
}

void FillMB(MemoryBlock &block, int value)
{
    // Just the low eight bits count: 256 fills with 0x00, -1 with 0xFF.
    std::memset(block.Data(), value & 0xFF, block.Size());
}

} // namespace Globals
