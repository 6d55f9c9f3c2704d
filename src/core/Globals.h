#pragma once

#include <QString>

class MemoryBlock;

// Program-wide run state and small shared helpers.
namespace Globals {

// A shredding run is under way.
extern bool Shredding;
// The user pressed Stop during the run under way.
extern bool Aborted;

// The version as "major.minor", the minor number in at least two digits (1.05).
QString GetVersionStr();
QString GetVersionStr(int major, int minor);
// The latest year a random date starts from.
int MaxYear();
// Sets every byte of the block to the value, in one bulk operation.
void FillMB(MemoryBlock &block, int value);

} // namespace Globals
