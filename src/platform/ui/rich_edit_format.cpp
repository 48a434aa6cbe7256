// Character and paragraph formats of the selection, the insertion point,
// the whole text and the text set next.
#include "platform/ui/rich_edit_ctrl.h"

#include "platform/ui/rich_edit_format_map.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cstring>

namespace platform::ui {

using namespace rich_edit;

namespace {

// Calls fn with the format of every piece of text in Qt positions
// [from, to); false when the range holds no text (only paragraph ends).
template <typename Fn>
bool forEachFormat(const QTextDocument& doc, int from, int to, Fn fn) {
    // Returns true once one fragment has been passed to fn, so a caller can tell a range with text
    // from one holding only paragraph ends.
    bool any = false;
    for (QTextBlock b = doc.findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            QTextFragment frag = it.fragment();
            // Iteration starts at the block's beginning, so pieces outside the half-open range are
            // skipped here: with from 5, a fragment at 2 of length 3 ends at 5 and is left out.
            if (frag.position() + frag.length() <= from || frag.position() >= to) continue;
            fn(frag.charFormat());
            any = true;
        }
    }
    return any;
}

// Copies the CHARFORMAT part of the larger record but keeps the caller's cbSize, which the
// assignment would otherwise overwrite.
void copyFirstPart(const CHARFORMAT2& from, CHARFORMAT& to) {
    std::uint32_t size = to.cbSize;
    to = static_cast<const CHARFORMAT&>(from);
    to.cbSize = size;
}

}  // namespace

DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMAT2& cf) const {
    QTextCursor c = textCursor();
    // A fragment stores only the attributes set on it, so it is laid over m_defaultChar and
    // anything it lacks reads as the default.
    auto record = [this](const QTextCharFormat& fmt) {
        QTextCharFormat full = m_defaultChar;
        full.merge(fmt);
        CHARFORMAT2 r;
        fromQt(full, r);
        return r;
    };
    bool first = true;
    DWORD mixed = 0;
    CHARFORMAT2 base;
    if (c.hasSelection()) {
        forEachFormat(*document(), c.selectionStart(), c.selectionEnd(), [&](const QTextCharFormat& fmt) {
            CHARFORMAT2 r = record(fmt);
            // The first piece supplies the reported values; every later one is compared with it
            // and adds its differing bits to mixed.
            if (first) base = r;
            else mixed |= charDifference(base, r);
            first = false;
        });
    }
    // Still true when no fragment was visited: either nothing is selected, or the selection covers
    // only paragraph ends.
    if (first) base = record(c.hasSelection() ? c.charFormat() : currentCharFormat());
    std::uint32_t size = cf.cbSize;
    cf = base;
    cf.cbSize = size;
    cf.dwMask = kCharMaskAll & ~mixed;
    if (mixed & CFM_FACE) {
        std::memset(cf.szFaceName, 0, sizeof cf.szFaceName);
        std::memcpy(cf.szFaceName, "??", 2);
    }
    return cf.dwMask;
}

DWORD CRichEditCtrl::GetSelectionCharFormat(CHARFORMAT& cf) const {
    CHARFORMAT2 full;
    GetSelectionCharFormat(full);
    copyFirstPart(full, cf);
    // CHARFORMAT has no background colour field, so the mask must not claim one.
    cf.dwMask &= ~CFM_BACKCOLOR;
    return cf.dwMask;
}

BOOL CRichEditCtrl::SetSelectionCharFormat(const CHARFORMAT& cf) { return SetCharFormat(cf, SCF_SELECTION); }

BOOL CRichEditCtrl::SetCharFormat(const CHARFORMAT& cf, unsigned scf) {
    // SCF_DEFAULT is zero, so it has to be compared whole; a bit test would never match it.
    if (scf == SCF_DEFAULT) return SetDefaultCharFormat(cf);
    QTextCharFormat fmt = toQt(cf, cf.dwMask);
    QTextCursor c = textCursor();
    if (scf & SCF_ALL) {
        // A separate cursor spans the document, leaving the user's selection and caret alone. The
        // edit block makes both merges one undo step, and the block format reaches paragraphs
        // without text.
        QTextCursor all(document());
        all.beginEditBlock();
        all.select(QTextCursor::Document);
        all.mergeCharFormat(fmt);
        all.mergeBlockCharFormat(fmt);
        all.endEditBlock();
        mergeCurrentCharFormat(fmt);
    } else if (c.hasSelection()) {
        c.beginEditBlock();
        c.mergeCharFormat(fmt);
        c.endEditBlock();
    } else {
        mergeCurrentCharFormat(fmt);
    }
    if (textLength() == 0) mergeIntoPreset(fmt);
    return TRUE;
}

// Text already present is not reformatted; the new default shows through where a fragment lacks
// the attribute.
BOOL CRichEditCtrl::SetDefaultCharFormat(const CHARFORMAT& cf) {
    QTextCharFormat fmt = toQt(cf, cf.dwMask);
    m_defaultChar.merge(fmt);
    mergeIntoPreset(fmt);
    return TRUE;
}

DWORD CRichEditCtrl::GetDefaultCharFormat(CHARFORMAT2& cf) const {
    fromQt(m_defaultChar, cf);
    return cf.dwMask;
}

// Formats set while the control is empty are kept for the text set next;
// the empty paragraph takes them at once, so typing uses them too.
void CRichEditCtrl::mergeIntoPreset(const QTextCharFormat& fmt) {
    // Merged before the length test, so a default set while text is shown still reaches the
    // preset.
    m_presetChar.merge(fmt);
    if (textLength() != 0) return;
    QTextCursor c(document());
    c.mergeBlockCharFormat(fmt);
    mergeCurrentCharFormat(fmt);
}

DWORD CRichEditCtrl::GetParaFormat(PARAFORMAT2& pf) const {
    QTextCursor c = textCursor();
    QTextBlock first = document()->findBlock(c.selectionStart());
    // The paragraph holding the selection's end position counts: with "ab" and "cd" as paragraphs,
    // a selection from 0 to 3 includes both.
    QTextBlock last = document()->findBlock(c.selectionEnd());
    PARAFORMAT2 base;
    fromQt(first.blockFormat(), base);
    DWORD mixed = 0;
    for (QTextBlock b = first.next(); b.isValid() && b.blockNumber() <= last.blockNumber(); b = b.next()) {
        PARAFORMAT2 r;
        fromQt(b.blockFormat(), r);
        mixed |= paraDifference(base, r);
    }
    std::uint32_t size = pf.cbSize;
    pf = base;
    pf.cbSize = size;
    pf.dwMask = kParaMaskAll & ~mixed;
    return pf.dwMask;
}

DWORD CRichEditCtrl::GetParaFormat(PARAFORMAT& pf) const {
    PARAFORMAT2 full;
    GetParaFormat(full);
    std::uint32_t size = pf.cbSize;
    pf = static_cast<const PARAFORMAT&>(full);
    pf.cbSize = size;
    pf.dwMask &= ~(PFM_SPACEBEFORE | PFM_SPACEAFTER | PFM_LINESPACING);
    return pf.dwMask;
}

BOOL CRichEditCtrl::SetParaFormat(const PARAFORMAT& pf) {
    QTextCursor c = textCursor();
    QTextBlock first = document()->findBlock(c.selectionStart());
    QTextBlock last = document()->findBlock(c.selectionEnd());
    c.beginEditBlock();
    for (QTextBlock b = first; b.isValid() && b.blockNumber() <= last.blockNumber(); b = b.next()) {
        // setBlockFormat replaces the whole format, so each paragraph starts from its own and
        // keeps what pf does not mask.
        QTextBlockFormat fmt = b.blockFormat();
        mergeInto(fmt, pf);
        QTextCursor(b).setBlockFormat(fmt);
    }
    c.endEditBlock();
    if (textLength() == 0) mergeInto(m_presetBlock, pf);
    return TRUE;
}

}  // namespace platform::ui
