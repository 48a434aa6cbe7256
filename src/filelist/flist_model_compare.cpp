// The list comparison: both lists sorted by name, the other list's names,
// sizes and times copied into the document's snapshot by its own rebuild,
// then one merge pass over the two name-ordered sequences marks each entry
// of both lists: alone, older, newer, identical, or the same file under
// another name. The same command switches the marks off.
//
// The merge meets each entry with one entry of the other list only, so two
// renamed copies are found only when the name order brings them together.
#include "filelist/flist_model.h"

#include "doc/pkd_doc.h"
#include "doc/update_mode.h"

#include <algorithm>
#include <climits>

namespace {

// The names compared as _stricmp does: bytes, ASCII letters as small ones.
int compareIgnoringAsciiCase(const char* a, const char* b) {
    const auto folded = [](char c) {
        const int u = static_cast<unsigned char>(c);
        return u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u;
    };
    for (;; ++a, ++b) {
        const int ca = folded(*a), cb = folded(*b);
        if (ca != cb || ca == 0) return ca - cb;
    }
}

int clampToInt(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); }

}  // namespace

void FlistModel::OnCompareLists() {
    if (m_doc.cmp_state > 0) {
        if (m_doc.cmp_state > 1) m_doc.cmp_names.clear();
        m_doc.cmp_state = 0;
        m_doc.update_mode = doc::kUpdateListRebuild;
        m_doc.UpdateAllViews();
        return;
    }
    std::fill(m_doc.cmp_mark_a.begin(), m_doc.cmp_mark_a.end(), 0);
    std::fill(m_doc.cmp_mark_b.begin(), m_doc.cmp_mark_b.end(), 0);
    m_doc.cmp_side = side;
    sort_mode = 5;
    ClearSelection(0);
    m_doc.update_mode = doc::kUpdateListRebuild;
    OnUpdate();
    m_doc.cmp_state = 1;
    m_doc.update_mode = doc::kUpdateListRebuild;
    m_doc.UpdateAllViews();
    // No other list took the snapshot (it shows the drive list, say): the
    // comparison does not start rather than stay armed with nothing to show.
    if (m_doc.cmp_state <= 1) {
        m_doc.cmp_state = 0;
        return;
    }
    MergeCompareMarks(std::min(entry_count, kCompareEntries));
    m_doc.update_mode = doc::kUpdateListRebuild;
    m_doc.UpdateAllViews();
}

void FlistModel::MergeCompareMarks(int n) {
    CPkdDoc::ZeroedInts& markA = m_doc.cmp_mark_a;
    CPkdDoc::ZeroedInts& markB = m_doc.cmp_mark_b;
    const int last = m_doc.cmp_state - 1;
    const auto slotB = [this](int j) { return m_doc.cmp_names.data() + static_cast<std::size_t>(j) * filelist::kSlotBytes; };
    int i = 0, j = 0;
    while (i < n - 1 && j < last) {
        const std::size_t a = static_cast<std::size_t>(i), b = static_cast<std::size_t>(j);
        if (entry_size[a] < 0) {
            ++i;
            continue;
        }
        if (m_doc.cmp_size[b] < 0) {
            ++j;
            continue;
        }
        const int order = compareIgnoringAsciiCase(slotB(j), name_slots_1.data() + a * filelist::kSlotBytes);
        const std::int64_t d = entry_extra[a] - m_doc.cmp_time[b];
        const bool sameSize = clampToInt(entry_size[a]) == m_doc.cmp_size[b];
        const bool sameSecond = sameSize && d >= -1 && d <= 1;
        if (order == 0) {
            if (sameSize && d >= -2 && d <= 2) markA[a] = markB[b] = 3;
            else if (d >= 3) markA[a] = 2, markB[b] = 1;
            else markA[a] = 1, markB[b] = 2;
            ++i, ++j;
        } else if (order < 0 && j < last) {
            if (sameSecond) markA[a] = markB[b] = 4;
            ++j;
        } else {
            if (sameSecond) markA[a] = markB[b] = 4;
            ++i;
        }
    }
}

void FlistModel::OnUpdateCompareLists(platform::CmdUI& ui) const { ui.SetCheck(m_doc.cmp_state != 0 ? 1 : 0); }
