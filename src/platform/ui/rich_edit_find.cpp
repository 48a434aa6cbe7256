// Find over the control's text.
#include "platform/ui/rich_edit_ctrl.h"

#include "platform/ui/rich_edit_text.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstring>

namespace platform::ui {

namespace {

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

}  // namespace

// A needle without paragraph ends: QTextDocument::find walks the blocks,
// so a search near the caret does not copy the rest of a long text.
long CRichEditCtrl::findInBlocks(DWORD dwFlags, const QString& needle, long lo, long hi, FINDTEXTEX& ft) const {
    QTextDocument::FindFlags flags;
    if (dwFlags & FR_MATCHCASE) flags |= QTextDocument::FindCaseSensitively;
    if (dwFlags & FR_WHOLEWORD) flags |= QTextDocument::FindWholeWords;
    bool down = (dwFlags & FR_DOWN) != 0;
    if (!down) flags |= QTextDocument::FindBackward;
    int qtLo = toQtPos(lo), qtHi = toQtPos(hi);
    QTextCursor from(document());
    from.setPosition(down ? qtLo : qtHi);
    for (;;) {
        QTextCursor match = document()->find(needle, from, flags);
        if (match.isNull() || match.selectionStart() < qtLo) return -1;
        if (match.selectionEnd() <= qtHi) {
            ft.chrgText.cpMin = fromQtPos(match.selectionStart());
            ft.chrgText.cpMax = fromQtPos(match.selectionEnd());
            return ft.chrgText.cpMin;
        }
        // Downward, every later match ends later still; upward an earlier
        // one may fit.
        if (down || match.selectionStart() == 0) return -1;
        from.setPosition(match.selectionStart());
    }
}

long CRichEditCtrl::FindText(DWORD dwFlags, FINDTEXTEX& ft) const {
    ft.chrgText = CHARRANGE{-1, -1};
    if (!ft.lpstrText || !*ft.lpstrText) return -1;
    QString needle = rich_edit::textIn(ft.lpstrText);
    needle.replace(QChar(u'\n'), QChar::ParagraphSeparator);
    long len = textLength();
    bool down = (dwFlags & FR_DOWN) != 0;
    long start = std::clamp<long>(ft.chrg.cpMin, 0, len);
    long limit = ft.chrg.cpMax < 0 || ft.chrg.cpMax > len ? (down ? len : 0) : ft.chrg.cpMax;
    long lo = down ? start : limit;
    long hi = down ? limit : start;
    if (lo > hi) return -1;
    if (!needle.contains(QChar::ParagraphSeparator)) return findInBlocks(dwFlags, needle, lo, hi, ft);
    // Search the range's text: a match may span paragraph ends, which
    // QTextDocument::find cannot do.
    int qtLo = toQtPos(lo);
    QString hay = rangeText(qtLo, toQtPos(hi));
    Qt::CaseSensitivity cs = (dwFlags & FR_MATCHCASE) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    qsizetype at = down ? hay.indexOf(needle, 0, cs) : hay.lastIndexOf(needle, -1, cs);
    while (at >= 0 && (dwFlags & FR_WHOLEWORD)) {
        qsizetype end = at + needle.size();
        bool before = at > 0 && isWordChar(hay[at - 1]) && isWordChar(needle.front());
        bool after = end < hay.size() && isWordChar(hay[end]) && isWordChar(needle.back());
        if (!before && !after) break;
        if (down) at = hay.indexOf(needle, at + 1, cs);
        else at = at == 0 ? -1 : hay.lastIndexOf(needle, at - 1, cs);
    }
    if (at < 0) return -1;
    ft.chrgText.cpMin = fromQtPos(qtLo + static_cast<int>(at));
    ft.chrgText.cpMax = fromQtPos(qtLo + static_cast<int>(at + needle.size()));
    return ft.chrgText.cpMin;
}

}  // namespace platform::ui
