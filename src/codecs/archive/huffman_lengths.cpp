#include "codecs/archive/huffman_lengths.h"

#include "codecs/archive/zip_error.h"

#include <algorithm>

namespace codecs::archive {
namespace {

struct Node {
    std::uint64_t count;
    int left = -1, right = -1;  // children; -1 for a leaf
    int symbol = -1;
};

// The depth of every leaf below `node`, as (symbol, depth) into `depths`.
void collectDepths(const std::vector<Node>& nodes, int node, int depth, std::vector<int>& depths) {
    // The tree has at most 2 x 286 nodes, so the recursion stays shallow.
    if (nodes[node].left < 0) {
        depths[nodes[node].symbol] = depth;
        return;
    }
    collectDepths(nodes, nodes[node].left, depth + 1, depths);
    collectDepths(nodes, nodes[node].right, depth + 1, depths);
}

}  // namespace

std::vector<std::uint8_t> HuffmanLengths(const std::vector<std::uint32_t>& histogram, int limit) {
    std::vector<Node> nodes;
    for (std::size_t s = 0; s < histogram.size(); ++s)
        if (histogram[s] > 0) nodes.push_back({histogram[s], -1, -1, static_cast<int>(s)});
    std::vector<std::uint8_t> lengths(std::max<std::size_t>(histogram.size(), 1), 0);
    if (nodes.empty()) {
        lengths[0] = 1;
        return lengths;
    }
    if (nodes.size() == 1) {
        lengths[nodes[0].symbol] = 1;
        return lengths;
    }

    // The queue ordered by count; a new node goes after the equal ones.
    std::vector<int> queue(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) queue[i] = static_cast<int>(i);
    std::stable_sort(queue.begin(), queue.end(), [&](int a, int b) { return nodes[a].count < nodes[b].count; });
    std::vector<int> mergeOrder;  // leaf symbols in the order they were taken
    while (queue.size() > 1) {
        const int a = queue[0], b = queue[1];
        queue.erase(queue.begin(), queue.begin() + 2);
        for (int taken : {a, b})
            if (nodes[taken].left < 0) mergeOrder.push_back(nodes[taken].symbol);
        nodes.push_back({nodes[a].count + nodes[b].count, a, b, -1});
        const int parent = static_cast<int>(nodes.size()) - 1;
        const auto at = std::upper_bound(queue.begin(), queue.end(), parent,
                                         [&](int x, int y) { return nodes[x].count < nodes[y].count; });
        queue.insert(at, parent);
    }
    std::vector<int> depths(histogram.size(), 0);
    collectDepths(nodes, queue[0], 0, depths);

    // Leaves per length, those deeper than the limit counted at it.
    std::vector<std::int64_t> perLength(static_cast<std::size_t>(limit) + 1, 0);
    for (int symbol : mergeOrder) ++perLength[std::min(depths[symbol], limit)];
    std::int64_t overflow = -(std::int64_t{1} << limit);
    for (int len = 1; len <= limit; ++len) overflow += perLength[len] << (limit - len);
    // Each step removes one unit of 2^-limit from Kraft's sum: a leaf of
    // length len moves down one level and takes a leaf of the limit level
    // beside it.
    for (; overflow > 0; --overflow) {
        int len = limit - 3;
        while (len >= 1 && perLength[len] == 0) --len;
        if (len < 1 || perLength[limit] == 0) continue;  // the table check reports it
        --perLength[len];
        perLength[len + 1] += 2;
        --perLength[limit];
    }
    std::size_t next = 0;
    for (int len = limit; len >= 1; --len)
        for (std::int64_t k = 0; k < perLength[len] && next < mergeOrder.size(); ++k)
            lengths[mergeOrder[next++]] = static_cast<std::uint8_t>(len);
    return lengths;
}

HuffmanEncodeTable::HuffmanEncodeTable(std::vector<std::uint8_t> lengths_, int limit)
    : lengths(std::move(lengths_)), maxLength(limit), codes(lengths.size(), 0) {
    std::vector<std::uint32_t> perLength(static_cast<std::size_t>(limit) + 2, 0);
    for (std::uint8_t len : lengths) {
        if (len > limit) throw ZipError{kErrLengthOverLimit};
        ++perLength[len];
    }
    perLength[0] = 0;
    std::int64_t left = 1;
    bool any = false;
    for (int len = 1; len <= limit; ++len) {
        left = 2 * left - perLength[len];
        if (left < 0) throw ZipError{kErrOversubscribed};
        any = any || perLength[len] != 0;
    }
    if (!any) throw ZipError{kErrNoLengths};
    std::vector<std::uint32_t> nextCode(static_cast<std::size_t>(limit) + 2, 0);
    for (int len = 1; len <= limit; ++len) nextCode[len + 1] = (nextCode[len] + perLength[len]) << 1;
    for (std::size_t s = 0; s < lengths.size(); ++s) {
        const int len = lengths[s];
        if (len == 0) continue;
        std::uint32_t code = nextCode[len]++, reversed = 0;
        for (int i = 0; i < len; ++i, code >>= 1) reversed = reversed << 1 | (code & 1);
        codes[s] = static_cast<std::uint16_t>(reversed);
    }
}

}  // namespace codecs::archive
