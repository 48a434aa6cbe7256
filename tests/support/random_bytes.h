#pragma once
// Incompressible test data: bytes of a seeded generator, the same on every run.

#include <cstddef>
#include <random>
#include <string>

namespace test {

inline std::string randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 gen(seed);
    std::string out(size, '\0');
    for (char& c : out) c = static_cast<char>(gen());
    return out;
}

}  // namespace test
