#include "convert/pdf/pdf_object_streams.h"

#include "convert/pdf/pdf_bytes.h"
#include "convert/pdf/pdf_inflate.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace convert::pdf {
namespace {

constexpr int kPairReach = 130;  // bytes after "/ObjSt" where the data may begin
constexpr int kAppendMargin = 1000;

struct PackedObject {
    int numberAt, numberLength;  // the object number as the header spells it
    int offset;                  // from the end of the header
};

struct Header {
    std::vector<PackedObject> objects;
    int end = 0;  // where the first object begins
};

// The header of decoded object-stream data: pairs of object number and
// offset, up to the first object ("[", "/" or "<<"). The /First entry of
// the dictionary is not needed: the objects follow the header directly.
Header readHeader(std::string_view d) {
    auto at = [&](std::size_t i) -> unsigned char { return i < d.size() ? static_cast<unsigned char>(d[i]) : 0; };
    Header h;
    std::size_t pos = 0;
    auto digits = [&](long long& value) {
        const std::size_t start = pos;
        value = 0;
        while (isDigit(at(pos))) value = std::min<long long>(value * 10 + (at(pos) - '0'), INT32_MAX), ++pos;
        ++pos;  // the byte that ends the number
        return start;
    };
    while (h.objects.size() < static_cast<std::size_t>(kObjectStreamPairs) && pos < d.size()) {
        const unsigned char b = at(pos);
        if (b == '[' || b == '/' || (b == '<' && at(pos + 1) == '<')) break;
        long long number = 0, offset = 0;
        const std::size_t numberAt = digits(number);
        const std::size_t numberEnd = pos;
        digits(offset);
        for (int i = 0; i < 2 && at(pos) == ' '; ++i) ++pos;
        h.objects.push_back({static_cast<int>(numberAt), static_cast<int>(numberEnd - numberAt),
                             static_cast<int>(offset)});
    }
    h.end = static_cast<int>(std::min(pos, d.size()));
    return h;
}

// Appends the packed objects as "n 0 obj ... endobj" blocks.
void appendObjects(std::string& text, std::string_view d, const Header& h, std::size_t room) {
    text += "\r\n";
    const long long size = static_cast<long long>(d.size());
    for (std::size_t k = 0; k < h.objects.size() && text.size() + kAppendMargin < room; ++k) {
        const PackedObject& o = h.objects[k];
        const long long from = std::min<long long>(std::int64_t{h.end} + o.offset, size);
        long long to = k + 1 < h.objects.size() ? std::int64_t{h.end} + h.objects[k + 1].offset : size;
        to = std::clamp(to, from, size);
        std::string_view body = d.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
        if (body.ends_with('\0')) body.remove_suffix(1);
        const std::size_t left = text.size() + kAppendMargin < room ? room - kAppendMargin - text.size() : 0;
        body = body.substr(0, std::min(body.size(), left));
        text.append(d.substr(static_cast<std::size_t>(o.numberAt), static_cast<std::size_t>(o.numberLength)));
        text += "0 obj ";
        text += body;
        text += "\r\nendobj\r\n";
        if (to >= size) break;
    }
}

// The stream data from `from` up to "ends" (the line end before it
// dropped), at most cfmax bytes; returns where the copy stopped.
int copyStreamData(Conversion& c, int from) {
    std::string& buf = c.pdf.stream_buf;
    buf.clear();
    int at = from;
    while (at < c.read_size && static_cast<int>(buf.size()) < c.pdf.cfmax && !bytesAre(c, at, "ends")) {
        buf += static_cast<char>(byteAt(c, at));
        ++at;
    }
    if (!buf.empty()) buf.pop_back();
    return at;
}

// One object stream whose "/ObjSt" is at `slash`; returns where the scan goes on.
int unpackOne(Conversion& c, int slash, std::size_t room) {
    int data = slash + kPairReach + 1;
    bool found = false;
    for (int i = slash + 1; i <= slash + kPairReach; ++i) {
        if (isDataStartPair(byteAt(c, i), byteAt(c, i + 1), false)) {
            data = i + 2;
            found = true;
            break;
        }
    }
    const int end = copyStreamData(c, data);
    if (!found) return end;
    std::string& buf = c.pdf.stream_buf;
    const int n = inflateInPlace(buf, static_cast<int>(buf.size()), c.pdf.cfmax, false);
    if (n <= 0) return end;
    const Header header = readHeader(buf);
    if (header.objects.empty()) return end;
    c.in_buf.resize(static_cast<std::size_t>(c.read_size));
    appendObjects(c.in_buf, buf, header, room);
    c.read_size = static_cast<int>(c.in_buf.size());
    return end;
}

}  // namespace

void PdfUnpackObjectStreams(Conversion& c) {
    const std::int64_t limit = std::max<std::int64_t>(c.readLimit, c.read_size);
    const std::size_t room = static_cast<std::size_t>(std::min<std::int64_t>(limit + kObjectStreamSpare, INT32_MAX));
    c.read_pos = 0;
    while (c.read_pos < c.read_size - 6) {
        const int at = c.read_pos;
        if (byteAt(c, at) == '/' && bytesAre(c, at + 1, "ObjSt") &&
            static_cast<std::size_t>(c.read_size) + kAppendMargin < room) {
            c.read_pos = std::max(unpackOne(c, at, room), at + 1);
        } else {
            ++c.read_pos;
        }
    }
    c.pdf.stream_buf.clear();
    c.read_pos = c.read_size;
}

}  // namespace convert::pdf
