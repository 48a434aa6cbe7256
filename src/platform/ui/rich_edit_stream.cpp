// Streaming the content in and out, as RTF or as text, through the
// caller's chunk callback.
#include "platform/ui/rich_edit_ctrl.h"

#include "platform/ui/rich_edit_text.h"
#include "platform/ui/rtf_reader.h"
#include "platform/ui/rtf_writer.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstring>
#include <string>

namespace platform::ui {

namespace {

constexpr long kChunk = 4096;

// Everything the callback gives, up to its first 0-byte read, a non-zero
// return or a NUL byte.
std::string readStream(EDITSTREAM& es) {
    std::string data;
    if (!es.pfnCallback) return data;
    BYTE buf[kChunk];
    for (;;) {
        long got = 0;
        DWORD rc = es.pfnCallback(es.dwCookie, buf, kChunk, &got);
        // The bytes of the failing call are dropped, those of earlier calls are kept and still
        // loaded.
        if (rc != 0) {
            es.dwError = rc;
            break;
        }
        if (got <= 0) break;
        // A callback may report more than it was offered; the limit keeps memchr and append inside
        // buf.
        got = std::min(got, kChunk);
        const void* nul = std::memchr(buf, 0, static_cast<std::size_t>(got));
        if (nul) {
            data.append(reinterpret_cast<const char*>(buf), static_cast<const BYTE*>(nul) - buf);
            break;
        }
        data.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(got));
    }
    return data;
}

// Offers the data in chunks and goes on from what the callback took: 10,000 bytes go out as 4096,
// 4096 and 1808, but if the first call takes only 1000, the next chunk starts at byte 1000.
// Returns the bytes taken, also when an error or a call that takes nothing ends the loop early.
long writeStream(EDITSTREAM& es, const std::string& data) {
    if (!es.pfnCallback) return 0;
    BYTE buf[kChunk];
    std::size_t done = 0;
    while (done < data.size()) {
        long n = static_cast<long>(std::min<std::size_t>(kChunk, data.size() - done));
        std::memcpy(buf, data.data() + done, static_cast<std::size_t>(n));
        long written = 0;
        DWORD rc = es.pfnCallback(es.dwCookie, buf, n, &written);
        if (rc != 0) {
            es.dwError = rc;
            break;
        }
        if (written <= 0) break;
        done += static_cast<std::size_t>(std::min(written, n));
    }
    return static_cast<long>(done);
}

}  // namespace

long CRichEditCtrl::StreamIn(unsigned nFormat, EDITSTREAM& es) {
    std::string data = readStream(es);
    bool selection = (nFormat & SFF_SELECTION) != 0;
    // Data asked for as RTF that does not look like RTF goes in as plain text.
    if ((nFormat & SF_RTF) && rtf::looksLikeRtf(data)) return streamInRtf(data, selection);
    return streamInText(data, selection);
}

long CRichEditCtrl::streamInRtf(const std::string& data, bool selection) {
    if (!selection) {
        // A whole load is built in a separate document, and the control takes it over only once it
        // is complete.
        QTextDocument* doc = newDocument();
        QTextCursor c(doc);
        rtf::readRtf(data, c, m_defaultChar, true);
        adoptDocument(doc);
        return textLength();
    }
    QTextCursor c = textCursor();
    // Joins the removal and the insertion into one undo step.
    c.beginEditBlock();
    c.removeSelectedText();
    // Read after the removal, which moves the cursor to the start of the old selection.
    int start = c.position();
    rtf::readRtf(data, c, m_defaultChar, false);
    c.endEditBlock();
    setTextCursor(c);
    // Counted in the control's positions, not Qt's, where a surrogate pair takes two.
    return fromQtPos(c.position()) - fromQtPos(start);
}

// A whole load lets go of the bytes once they are decoded, so that the
// bytes, the decoded text and the document are never held at once.
long CRichEditCtrl::streamInText(std::string& data, bool selection) {
    if (!selection) {
        const QString text = rich_edit::textIn(data);
        std::string().swap(data);
        loadText(text);
        return textLength();
    }
    long before = textLength();
    long selStart = 0, selEnd = 0;
    GetSel(selStart, selEnd);
    ReplaceSel(data, TRUE);
    // The growth plus what was replaced is the length put in: 100 characters with 10 selected that
    // become 94 took in 94 - 100 + 10 = 4.
    return textLength() - before + (selEnd - selStart);
}

long CRichEditCtrl::StreamOut(unsigned nFormat, EDITSTREAM& es) {
    QTextCursor c = textCursor();
    bool selection = (nFormat & SFF_SELECTION) != 0;
    int from = selection ? c.selectionStart() : 0;
    // characterCount includes the end of the last paragraph, which is not part of the text.
    int to = selection ? c.selectionEnd() : document()->characterCount() - 1;
    std::string data;
    if (nFormat & SF_RTF) {
        data = rtf::writeRtf(*document(), from, to, m_defaultChar);
    } else {
        std::string text = m_encoder.encode(rangeText(from, to));
        data.reserve(text.size() + text.size() / 16);
        for (char ch : text) {
            data += ch;
            // The encoder ends a paragraph with a lone CR; a text stream has CR LF. Adding it
            // after encoding is sound, as no second byte of a Shift-JIS character has the value of
            // CR.
            if (ch == '\r') data += '\n';
        }
    }
    return writeStream(es, data);
}

}  // namespace platform::ui
