/*
 * Works out page numbers in two passes over the slot buffer. The first goes through the markers in
 * order and fills two parallel lists, the slide number and the slide key of each page, while notes
 * take the page set by the latest slide, slide-number or revision marker. A revision marker sets
 * the lists aside and starts empty ones, which take over keys by slide number. The second pass
 * needs the finished lists and replaces the page of each slide slot, since a key can move after
 * its slide was first marked.
 */
#include "convert/powerpoint/page_order.h"

#include <algorithm>
#include <array>

namespace convert::powerpoint {

namespace {

constexpr int kListEntries = 500;  // pages of one slide list, from index 1
constexpr int kLastLookup = 499;
constexpr int kMinKey = 2;
constexpr int kMinFirstKey = 10;
constexpr int kClearedKeys = 9;

struct PageLists {
    std::array<int, kListEntries> slide{};  // page -> slide number
    std::array<int, kListEntries> key{};    // page -> slide key
};

// The index from 1 that holds `value`, or the first empty one; 499 at most.
int lookUp(const std::array<int, kListEntries>& list, int value) {
    // The loop ends at 499 without testing that entry, which keeps the subscript inside the array
    // when the list is full.
    int i = 1;
    while (i < kLastLookup && list[static_cast<std::size_t>(i)] != 0 && list[static_cast<std::size_t>(i)] != value) ++i;
    return i;
}

class PageOrder {
public:
    PageOrder(SlotBuffer& slots, bool slideNumberWritten) : m_slots(slots), m_page(slideNumberWritten ? -1 : 0) {}
    int run();

private:
    void mark(int slot, int page) {
        // Pages are capped at 254 because 255 is kNoPage, which pageOf would read back as -1.
        m_slots.set(slot, kPagePlane, page < 0 ? kNoPage : static_cast<std::uint8_t>(std::min(page, 254)));
        m_slots.set(slot, kRevisionPlane, static_cast<std::uint8_t>(std::min(m_revision, 254)));
    }
    int entries() const { return m_pageCounter - 1; }
    void pageEntry(int slot);
    void slide(int slot);
    void slideNumber();
    void revision();
    void placeSlidesFinally();

    SlotBuffer& m_slots;
    PageLists m_lists, m_saved;
    int m_pageCounter = 1;
    int m_page;
    int m_slides = 0;
    int m_revision = 0;
    bool m_ruleArmed = false;
};

int PageOrder::run() {
    // The last slot is left out, so a revision marker standing there does not empty the lists that
    // placeSlidesFinally and the returned count still need.
    for (int s = 0; s + 1 < m_slots.count(); ++s) {
        if (!m_slots.isMarker(s)) continue;
        switch (m_slots.at(s, 1)) {
        case kPageEntry: pageEntry(s); break;
        case kSlide: slide(s); break;
        case kSlideNumber: slideNumber(); break;
        case kRevision: revision(); break;
        case kNotes: mark(s, m_page); break;
        default: break;
        }
    }
    placeSlidesFinally();
    return entries();
}

void PageOrder::pageEntry(int slot) {
    const int page = m_pageCounter++;
    mark(slot, page);
    // Pages from 500 on are still counted and marked but have no place in the lists.
    if (page >= kListEntries) return;
    const int number = m_slots.at(slot, kNumberLowPlane) | m_slots.at(slot, kNumberHighPlane) << 8;
    m_lists.slide[static_cast<std::size_t>(page)] = number;
    for (int i = 1; i < kListEntries; ++i)
        if (m_saved.slide[static_cast<std::size_t>(i)] == number) {
            m_lists.key[static_cast<std::size_t>(page)] = m_saved.key[static_cast<std::size_t>(i)];
            break;
        }
}

// A slide with a small key is a master's: it gets no page and arms the
// rule that a slide-number placeholder restarts the pages.
void PageOrder::slide(int slot) {
    const int key = slideKey(m_slots, slot);
    auto& keys = m_lists.key;
    int page = 0;
    if (key < kMinKey || (key < kMinFirstKey && m_slides == 0)) {
        m_ruleArmed = true;
    } else {
        // Key 0 marks a free entry, and the test above keeps keys below 2 out of the list. A known
        // key keeps its page, a new one takes the first free page within the list. With three
        // pages holding keys 5, 6 and 7, key 8 finds only page 4 free, so before any revision the
        // keys move down to 6, 7, 8.
        const auto known = std::find(keys.begin() + 1, keys.end(), key);
        page = static_cast<int>(std::find(keys.begin() + 1, keys.end(), 0) - keys.begin());
        if (known != keys.end()) {
            page = static_cast<int>(known - keys.begin());
        } else if (page <= entries() && page < kListEntries) {
            keys[static_cast<std::size_t>(page)] = key;
        } else if (const int last = std::min(entries(), kListEntries - 1); last >= 1) {
            if (m_revision == 0) std::copy(keys.begin() + 2, keys.begin() + last + 1, keys.begin() + 1);
            keys[static_cast<std::size_t>(last)] = key;
        }
    }
    mark(slot, page);
    m_page = page;
    ++m_slides;
}

void PageOrder::slideNumber() {
    if (!m_ruleArmed) return;
    if (m_revision == 0) std::fill(m_lists.key.begin() + 1, m_lists.key.begin() + 1 + kClearedKeys, 0);
    m_page = 1;
    m_ruleArmed = false;
}

void PageOrder::revision() {
    ++m_revision;
    m_saved = m_lists;
    m_lists = PageLists{};
    m_pageCounter = 1;
    m_page = 1;
    m_slides = 0;
}

// With the lists complete, a slide's page is where its key's slide number
// stands in the page list.
void PageOrder::placeSlidesFinally() {
    for (int s = 0; s < m_slots.count(); ++s) {
        if (!m_slots.isMarker(s, kSlide)) continue;
        const int at = lookUp(m_lists.key, slideKey(m_slots, s));
        // Looking the slide number up again gives the first page that carries it, so pages
        // repeating a number share that first page.
        const int page = lookUp(m_lists.slide, m_lists.slide[static_cast<std::size_t>(at)]);
        m_slots.set(s, kPagePlane, static_cast<std::uint8_t>(std::min(page, 254)));
    }
}

}  // namespace

int pageOf(const SlotBuffer& slots, int slot) {
    const int page = slots.at(slot, kPagePlane);
    return page == kNoPage ? -1 : page;
}

int slideKey(const SlotBuffer& slots, int slot) {
    // The planes hold the second and third byte of the shape number; the missing lowest byte
    // cannot change the quotient. Number 0x0C05 is kept as 0C and 00, giving 3072 / 1024 = 3.
    return (slots.at(slot, kNumberLowPlane) << 8 | slots.at(slot, kNumberHighPlane) << 16) / 1024;
}

int orderPages(SlotBuffer& slots, bool slideNumberWritten) { return PageOrder(slots, slideNumberWritten).run(); }

}  // namespace convert::powerpoint
