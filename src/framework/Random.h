#pragma once

#include <random>

// A source of uniformly distributed whole numbers. All sources of a thread draw from one
// engine, seeded once from the system's entropy: a new source costs nothing, where seeding
// each anew cost more than writing a small file's pass.
class Random {
public:
    // A number from low to high, both included.
    int InRange(int low, int high);
};
