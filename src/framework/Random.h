#pragma once

#include <random>

// A source of uniformly distributed whole numbers, seeded from the system's entropy.
class Random {
public:
    Random();
    // A number from low to high, both included.
    int InRange(int low, int high);

private:
    std::mt19937_64 m_engine;
};
