/*
 * Allocates a zero-filled block, of one byte when the size is 0.
 */
#include "framework/MemoryBlock.h"

MemoryBlock::MemoryBlock(std::size_t size)
    : m_size(size)
    , m_data(new std::uint8_t[size == 0 ? 1 : size]())
{
}
