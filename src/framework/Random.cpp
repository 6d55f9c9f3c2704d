#include "framework/Random.h"

Random::Random()
{
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device()};
    m_engine.seed(seed);
}

int Random::InRange(int low, int high)
{
    if (high < low)
        return low;
    return std::uniform_int_distribution<int>(low, high)(m_engine);
}
