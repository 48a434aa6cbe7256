/*
 * Puts an array's object references, or a single reference, on the page walk's return stack and
 * moves read_pos to the first object to read. PdfCollectRefArray skips leading filler, then
 * enterArray handles a bracket and followOne anything else, both through ReturnStack, a view over
 * the caller's two arrays. The new top exists only as the result, so the caller must carry it into
 * the next call.
 */
#include "convert/pdf/pdf_ref_array.h"

#include "convert/pdf/pdf_bytes.h"
#include "convert/pdf/pdf_object_ref.h"

#include <algorithm>
#include <string_view>

namespace convert::pdf {
namespace {

constexpr int kLeadReach = 10;
constexpr int kCloseReach = 24000;
constexpr int kLastEntry = kWalkStackSize - 1;

bool isLead(unsigned char b) { return b <= ' ' || b >= 0x80; }

class ReturnStack {
public:
    ReturnStack(int* pos, int* num, int top) : m_pos(pos), m_num(num), m_top(top) {}
    bool push(int pos, int num) {
        // The index is raised before the write, so a walk begun at top 0 leaves entry 0 unused.
        if (m_top >= kLastEntry) return false;
        ++m_top;
        m_pos[m_top] = pos;
        m_num[m_top] = num;
        return true;
    }
    // The position of the top entry, which is cleared.
    int pop() {
        const int pos = m_pos[m_top];
        m_pos[m_top] = m_num[m_top] = 0;
        --m_top;
        return pos;
    }
    int top() const { return m_top; }

private:
    int* m_pos;
    int* m_num;
    int m_top;
};

int enterArray(Conversion& c, ReturnStack& stack, const int* objOffset, int tag, int mode, int maxObj, char close) {
    const int open = c.read_pos;
    if (mode == 2) {
        int at = open + 1;
        while (at < c.read_size && isLineBlank(byteAt(c, at))) ++at;
        if (byteAt(c, at) == '/') return -1;
    }
    const std::string_view in(c.in_buf.data(), static_cast<std::size_t>(c.read_size));
    const std::size_t reach = std::min<std::size_t>(in.size(), static_cast<std::size_t>(open) + 1 + kCloseReach);
    const std::size_t closeAt = in.substr(0, reach).find(close, static_cast<std::size_t>(open) + 1);
    if (closeAt == std::string_view::npos) return stack.top();
    // The way back goes in first so that it is popped last. With top 5 and "[7 0 R 8 0 R]" it
    // takes entry 6; reading backward then puts object 8 in entry 7 and object 7 in entry 8, and
    // the pop leaves top at 7 with object 7 next to read.
    if (!stack.push(static_cast<int>(closeAt) + 1, tag)) return stack.top();
    c.read_pos = static_cast<int>(closeAt) - 1;
    for (;;) {
        const int n = PdfReadObjectRef(c, c.read_pos, kRefBackward);
        if (n <= 0) break;
        if (n < maxObj) stack.push(objOffset[n], n);
    }
    // If no reference was pushed, this takes the way back itself, and top is what it was on entry.
    c.read_pos = stack.pop();
    return stack.top();
}

int followOne(Conversion& c, ReturnStack& stack, const int* objOffset, int tag, int maxObj) {
    const unsigned char b = byteAt(c, c.read_pos);
    if (b == '<' || b == '/') return 0;
    const int n = PdfReadObjectRef(c, c.read_pos, kRefForward);
    if (n < 1 || n >= maxObj) return 0;
    if (!stack.push(c.read_pos, tag)) return stack.top();
    c.read_pos = objOffset[n];
    return stack.top();
}

}  // namespace

int PdfCollectRefArray(Conversion& c, int* posStack, int* numStack, const int* objOffset, int top, int tag, int mode,
                       int maxObj) {
    if (c.read_pos > c.read_size) {
        c.read_pos = 0;
        return -1;
    }
    for (int n = 0; n < kLeadReach && c.read_pos < c.read_size && isLead(byteAt(c, c.read_pos)); ++n) ++c.read_pos;
    ReturnStack stack(posStack, numStack, top);
    const char open = mode >= 1 ? '[' : '<';
    const char close = mode >= 1 ? ']' : '>';
    if (byteAt(c, c.read_pos) == static_cast<unsigned char>(open))
        return enterArray(c, stack, objOffset, tag, mode, maxObj, close);
    return followOne(c, stack, objOffset, tag, maxObj);
}

}  // namespace convert::pdf
