#pragma once
// Interleaved timing of a case of ours against its peer: the two run
// alternately (A B A B ...), each time is kept, and the ratio of our time
// over the peer's is printed from the minimum and from the median of each.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

struct Samples {
    std::vector<double> seconds;
    double min() const { return *std::min_element(seconds.begin(), seconds.end()); }
    double median() const {
        std::vector<double> s = seconds;
        std::sort(s.begin(), s.end());
        const std::size_t n = s.size();
        return n % 2 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
    }
};

// Runs `ours` and `peer` alternately `rounds` times; each returns its seconds.
template <class Ours, class Peer>
void interleave(int rounds, Samples& a, Samples& b, Ours ours, Peer peer) {
    for (int i = 0; i < rounds; ++i) {
        a.seconds.push_back(ours());
        b.seconds.push_back(peer());
    }
}

// The seconds `body` takes; what it gives goes to `result`.
template <class Body, class Result>
double timed(Body body, Result& result) {
    const auto t0 = std::chrono::steady_clock::now();
    result = body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

inline void printRatio(const std::string& name, const Samples& ours, const Samples& peer) {
    std::printf("%-40s ours %8.2f ms  peer %8.2f ms  ratio min %.2f  median %.2f\n", name.c_str(), ours.min() * 1e3,
                peer.min() * 1e3, ours.min() / peer.min(), ours.median() / peer.median());
}

}  // namespace bench
