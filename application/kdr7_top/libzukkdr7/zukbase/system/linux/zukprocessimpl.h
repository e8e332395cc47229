// Linux implementation object of ZUKProcess; holds nothing.
#pragma once

#include <cstdint>

class ZUKProcessImpl {
public:
    static uint64_t GetPid();
    static bool IsValid(uint64_t pid);
};
