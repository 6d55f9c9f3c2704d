#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// A block of raw bytes of a fixed size, filled in bulk and written to files.
class MemoryBlock {
public:
    // Throws std::bad_alloc when the memory cannot be had.
    explicit MemoryBlock(std::size_t size);
    std::size_t Size() const { return m_size; }
    std::uint8_t *Data() { return m_data.get(); }
    const std::uint8_t *Data() const { return m_data.get(); }
    std::uint8_t Byte(std::size_t offset) const { return m_data[offset]; }

private:
    std::size_t m_size;
    std::unique_ptr<std::uint8_t[]> m_data;
};
