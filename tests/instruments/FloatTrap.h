#pragma once
// While alive, a division by zero or an invalid operation (which makes a NaN) stops the test with SIGFPE, so
// geometry on degenerate input shows at once where it divides by zero.
#include <cfenv>

class FloatTrap {
public:
    FloatTrap()
    {
        std::feclearexcept(FE_ALL_EXCEPT);
        const int enabled = feenableexcept(FE_DIVBYZERO | FE_INVALID);
        previous_ = enabled < 0 ? 0 : enabled;
    }
    ~FloatTrap()
    {
        fedisableexcept(FE_ALL_EXCEPT);
        feenableexcept(previous_);
        std::feclearexcept(FE_ALL_EXCEPT);
    }
    FloatTrap(const FloatTrap&) = delete;
    FloatTrap& operator=(const FloatTrap&) = delete;

private:
    int previous_ = 0;
};
