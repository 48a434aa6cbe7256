#include "convert/mail/mail_to_text.h"

#include "codecs/text/code_point_sjis.h"
#include "convert/char_convert.h"
#include "convert/compound/compound_file.h"
#include "convert/compound/sector_cursor.h"
#include "platform/file.h"
#include "platform/file_ops.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

namespace convert::mail {

namespace {

using compound::kSectorBytes;

constexpr int kEntryBytes = 128;
constexpr int kMiniSectorBytes = 64;
constexpr int kMiniStreamCutoff = 4096;
constexpr int kSaveRaise = 100000;
constexpr int kMostStreams = 100;
constexpr std::size_t kNameRoom = 512;  // the longest attachment name kept
constexpr const char* kBodyRule = "\r\n-------------------------------------------------\r\n";
constexpr const char* kAttachmentRule = "------------------------------\r\n";

// One directory entry as the walk reads it: the low bytes of its name's
// characters, the property id and type digit, the stream's place and size.
struct Entry {
    std::string name;     // up to 50 characters, to the first zero
    std::string id;       // characters 13 to 16
    char typeDigit = 0;   // character 20
    int start = 0;
    int size = 0;

    bool isPropertyStream(bool sourceView) const {
        return name.size() >= 2 && name[0] == '_' && name[1] == '_' && (sourceView || (name.size() >= 3 && name[2] == 's'));
    }
    bool closesAttachment() const { return name.size() >= 3 && name.starts_with("__p"); }
    bool isWide() const { return typeDigit == 'F'; }  // a 16-bit string (type 001F)
    bool isWideBody() const { return id == "1000" && isWide(); }
};

// A 16-bit string as Shift-JIS, '?' for a character it lacks.
std::string sjisOfWide(std::string_view utf16) {
    std::string out;
    for (std::size_t i = 0; i + 1 < utf16.size(); i += 2) {
        const std::uint32_t unit = static_cast<unsigned char>(utf16[i]) | static_cast<unsigned char>(utf16[i + 1]) << 8;
        if (unit == 0) break;
        const std::uint16_t sjis = codecs::text::sjisOfCodePoint(unit);
        if (sjis == 0) out.push_back('?');
        else if (sjis > 0xFF) out += {static_cast<char>(sjis >> 8), static_cast<char>(sjis & 0xFF)};
        else out.push_back(static_cast<char>(sjis));
    }
    return out;
}

// The label written before a property's text, or null for a property that
// shows nothing.
const char* labelOf(const Entry& e, bool sourceView) {
    if (e.id == "0037") return "\r\nTITLE  : ";
    if (e.id == "0E04") return "\r\nTO     : ";
    if (e.id == "0E03") return "\r\nCC     : ";
    if (e.id == "0042") return "\r\nFROM   : ";
    if (e.id == "1000" && e.typeDigit == 'E') return kBodyRule;
    if (sourceView && e.id == "1013") return "\r\n--HTML-------------------------------------------\r\n";
    if (sourceView && e.id == "007D") return "\r\n--DATA--\r\n";
    return nullptr;
}

// Signatures of attachments that are listed but never shown as text.
bool isBinaryAttachment(std::string_view data) {
    for (const std::string_view mark : {std::string_view("\xD0\xCF\x11\xE0"), std::string_view("%PDF"), std::string_view("{\\rt"),
                                        std::string_view("<htm"), std::string_view("<!"), std::string_view("GIF8"),
                                        std::string_view("\xFF\xD8\xFF")})
        if (data.starts_with(mark)) return true;
    return false;
}

// The part of an attachment name after its last '\', '/' or ':' (a trail
// byte 0x5C belongs to its character), up to its first control byte.
std::string lastComponent(std::string_view name) {
    std::size_t from = 0;
    std::size_t end = 0;
    for (std::size_t i = 0; i < name.size() && static_cast<unsigned char>(name[i]) >= 0x20; ++i) {
        end = i + 1;
        if (IsSjisLeadByte(static_cast<unsigned char>(name[i])) && i + 1 < name.size()) {
            end = ++i + 1;
            continue;
        }
        if (name[i] == '\\' || name[i] == '/' || name[i] == ':') from = i + 1;
    }
    return std::string(name.substr(from, end > from ? end - from : 0));
}

class MailWalk {
public:
    explicit MailWalk(Conversion& c)
        : m_c(c), m_limit(static_cast<int>(std::min<std::int64_t>(c.readLimit, static_cast<std::int64_t>(c.in_buf.size())))),
          m_sourceView(c.settings.src_view >= 2), m_workFile(c.settings.prog_dir + "\\TMP\\TMP_msg.tmp") {}
    void run();

private:
    unsigned byteAt(int pos) const { return pos >= 0 && pos < m_limit ? static_cast<unsigned char>(m_c.in_buf[static_cast<std::size_t>(pos)]) : 0u; }
    Entry readEntry() const;
    void write(std::string_view text) {
        appendText(m_c.out, text);
        m_wrote = true;
    }
    // The stream's bytes through the sector cursor, from its first byte
    // to its size or the read limit.
    std::string streamBytes(const Entry& e);
    // The text rules of property streams; true when it ended on a zero pair.
    bool writeText(std::string_view bytes);
    void attachmentData(const Entry& e, const std::string& data);
    void closeAttachment();

    Conversion& m_c;
    const int m_limit;
    const bool m_sourceView;
    const std::string m_workFile;
    bool m_wrote = false;
    bool m_wroteBody = false;  // an 8-bit body was shown
    // A 16-bit body, shown at the end when the message has no 8-bit one.
    std::string m_wideBody;
    int m_attachment = 0;      // attachment data streams met, from 1
    int m_attachmentSize = 0;
    std::string m_attachmentName;
};

Entry MailWalk::readEntry() const {
    const int at = m_c.read_pos;
    Entry e;
    for (int k = 0; k < 50; ++k) {
        const unsigned b = byteAt(at + 2 * k);
        if (b == 0) break;
        e.name.push_back(static_cast<char>(b));
    }
    for (int k = 0; k < 4; ++k) e.id.push_back(static_cast<char>(byteAt(at + 0x18 + 2 * k)));
    e.typeDigit = static_cast<char>(byteAt(at + 0x26));
    e.start = static_cast<int>(byteAt(at + 0x74) | byteAt(at + 0x75) << 8);
    e.size = static_cast<int>(byteAt(at + 0x78) | byteAt(at + 0x79) << 8 | byteAt(at + 0x7A) << 16);
    return e;
}

std::string MailWalk::streamBytes(const Entry& e) {
    compound::CompoundFile& f = m_c.cfb;
    if (e.size < kMiniStreamCutoff) {
        compound::CfbSeek(m_c, e.start * kMiniSectorBytes, (f.rootStart + 1) * kSectorBytes);
    } else {
        m_c.read_pos = (e.start + 1) * kSectorBytes;
        f.cur_sector = e.start;
        f.sector_off = 0;
    }
    std::string bytes;
    if (m_c.read_pos >= m_limit) return bytes;
    // No stream holds more than the file: a size claiming more, over a
    // chain that loops, would otherwise read the same sectors on and on.
    const int size = std::min(e.size, m_limit);
    while (static_cast<int>(bytes.size()) < size && m_c.read_pos < m_limit) {
        bytes.push_back(static_cast<char>(byteAt(m_c.read_pos)));
        compound::CfbNextByte(m_c);
    }
    return bytes;
}

bool MailWalk::writeText(std::string_view bytes) {
    std::string text;
    bool zeroPair = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        const unsigned char next = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
        if (b == 0) {
            if (next == 0) {
                zeroPair = true;
                break;
            }
            continue;
        }
        if (b == 0x1E) {
            if (next == 'x') break;
            continue;
        }
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r') continue;
        text.push_back(static_cast<char>(b));
        if (b == '\r' && next != '\n') text.push_back('\n');
    }
    if (m_c.jump_target == 0) appendText(m_c.out, text);
    return zeroPair;
}

void MailWalk::attachmentData(const Entry& e, const std::string& data) {
    m_attachmentSize = e.size;
    if (!isBinaryAttachment(data) && m_c.jump_target == 0) {
        write(kAttachmentRule);
        writeText(data);
        write(std::string("\r\n") + kAttachmentRule);
    }
    if (++m_attachment != m_c.jump_target) return;
    // The work file is written whole or not at all; the viewer opens it
    // (or the name it is moved to) either way.
    (void)platform::writeFileAtomic(m_workFile, data);
    m_c.src_path = m_workFile;
    m_c.jump_target += kSaveRaise;
}

void MailWalk::closeAttachment() {
    if (!m_attachmentName.empty() && m_attachmentSize > 0 && m_attachment >= 1) {
        char head[64];
        std::snprintf(head, sizeof head, "\r\n[file_%d] vol=%d", m_attachment, m_attachmentSize);
        write(std::string(head) + " name= " + std::string(m_attachmentName.c_str()) + "\r\n");
        if (m_attachment == m_c.jump_target - kSaveRaise) {
            std::string name = lastComponent(m_attachmentName);
            const std::string target = m_c.settings.prog_dir + "\\TMP\\TMP_" + (name.empty() ? "msg.tmp" : name);
            (void)platform::deleteFile(target);
            (void)platform::moveFile(m_workFile, target);
            m_c.src_path = target;
        }
    }
    m_attachmentName.clear();
    m_attachmentSize = 0;
}

void MailWalk::run() {
    const int directory = compound::stream_pos(m_c.cells)[compound::kDataStream];
    if (directory >= m_limit) return;
    m_c.out.pos = 0;
    m_c.settings.wrap = 1;
    compound::CompoundFile& f = m_c.cfb;
    m_c.read_pos = directory + kEntryBytes;
    f.cur_sector = m_c.read_pos / kSectorBytes - 1;
    f.sector_off = m_c.read_pos % kSectorBytes;

    int handled = 0;
    int entries = 0;
    while (handled < kMostStreams && entries < kMostStreams && m_c.read_pos < m_limit) {
        const Entry e = readEntry();
        const bool attachmentStream = e.id == "3701" || (e.id == "3707" && !m_sourceView);
        if (e.isPropertyStream(m_sourceView) && e.size > 0) {
            bool wroteHead = false;
            if (m_sourceView) {
                char head[32];
                std::snprintf(head, sizeof head, "\r\n##%4d##", e.size);
                write(std::string(head) + e.name + " : ");
                wroteHead = true;
            }
            if (const char* label = labelOf(e, m_sourceView)) {
                write(label);
                wroteHead = true;
            }
            if (wroteHead || attachmentStream || e.isWideBody()) {
                const int entryPos = m_c.read_pos;
                const compound::CompoundFile cursor = f;
                const std::string data = streamBytes(e);
                bool zeroPair = false;
                if (e.id == "3701") attachmentData(e, data);
                else if (e.id == "3707" && !m_sourceView) {
                    const auto end = std::find_if(data.begin(), data.end(), [](char ch) { return static_cast<unsigned char>(ch) <= 0x1F; });
                    m_attachmentName.assign(data.begin(), end == data.end() ? end : end + 1);
                    if (m_attachmentName.size() > kNameRoom) m_attachmentName.resize(kNameRoom);
                }
                if (wroteHead) {
                    m_wroteBody |= e.id == "1000";
                    zeroPair = writeText(e.isWide() ? sjisOfWide(data) : data);
                } else if (e.isWideBody()) {
                    m_wideBody = sjisOfWide(data);
                }
                m_c.read_pos = entryPos;
                f.cur_sector = cursor.cur_sector;
                f.sector_off = cursor.sector_off;
                f.prev_sector = cursor.prev_sector;
                ++handled;
                entries = zeroPair ? 1 : 0;
            }
        }
        if (e.closesAttachment() || m_c.read_pos > m_limit - kEntryBytes - 1) closeAttachment();
        compound::CfbSkip(m_c, kEntryBytes);
        ++entries;
    }
    if (!m_wroteBody && !m_wideBody.empty()) {
        write(kBodyRule);
        writeText(m_wideBody);
    }
    if (!m_wrote) appendText(m_c.out, res::LoadString(res::kStrUnsupportedOffice));
    appendText(m_c.out, "\r\n--END--- ");
}

}  // namespace

void convertMailMessage(Conversion& c) { MailWalk(c).run(); }

}  // namespace convert::mail
