/*
 * Draws whole numbers from an engine that each thread seeds on its first use.
 */
#include "framework/Random.h"

namespace {

std::mt19937_64 &Engine()
{
    thread_local std::mt19937_64 engine = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    return engine;
}

} // namespace

int Random::InRange(int low, int high)
{
    // The distribution requires low <= high, so a reversed range answers low.
    if (high < low)
        return low;
    return std::uniform_int_distribution<int>(low, high)(Engine());
}
