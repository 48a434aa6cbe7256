/*
 * Sizes, allocates and frees the tables of a conversion. The sizes from workingTableSizes go to
 * allocateCellStore, which empties the store and draws the tables one after another from a single
 * Budget. Plane counts and sizes are recorded only after their allocation succeeds, so after a
 * failure they do not describe absent planes. The column widths are carried across both release
 * and reallocation.
 */
#include "convert/sheet/cell_store.h"

#include "convert/file_kind.h"

#include <algorithm>
#include <new>

namespace convert {

namespace {

constexpr int kPdfTextPlanes = 512;  // the PDF page grid is 512 columns wide
constexpr int kTextPlaneSpare = 10;
constexpr int kTextByteSpare = 290;
constexpr int kGridPlaneSpare = 6;
constexpr int kSmallGridBytes = 10;

// Plain text, key macros, unknown names and XML use no cells: their
// planes get one slot.
bool usesNoCells(int doc_kind) {
    return doc_kind == kKindText || doc_kind == kKindKeyMacro || doc_kind == kKindUnknown || doc_kind == kKindXml;
}

// Allocations against what is left of the limit; a refused one and the
// system's own memory failure look the same to the caller.
class Budget {
public:
    explicit Budget(std::size_t limit) : m_left(limit) {}

    template <typename T>
    bool take(ZeroedTable<T>& table, std::size_t count) {
        const std::size_t bytes = count * sizeof(T);
        // Checking before subtracting keeps m_left from wrapping: with a limit of 1000, a table of
        // 600 bytes leaves 400, and a following one of 500 is refused.
        if (bytes > m_left) return false;
        try {
            table = ZeroedTable<T>(count);
        } catch (const std::bad_alloc&) {
            return false;
        }
        m_left -= bytes;
        return true;
    }

private:
    std::size_t m_left;
};

// Both factors are widened before multiplying, since 70000 * 70000 would overflow an int; a
// negative factor counts as zero.
std::size_t product(int a, int b) { return static_cast<std::size_t>(std::max(a, 0)) * static_cast<std::size_t>(std::max(b, 0)); }

}  // namespace

TableSizes workingTableSizes(int doc_kind, int n_tbl, int n_char, int r_tbl) {
    n_tbl = std::max(n_tbl, 0);
    n_char = std::max(n_char, 0);
    const bool noCells = usesNoCells(doc_kind);
    TableSizes sizes;
    // For a workbook with n_tbl 5000, n_char 30 and r_tbl 400 this gives 40 text planes of 5290
    // bytes and 36 grid planes of 400. A kind without cells gets 291 and 10 bytes per plane, yet
    // n_tbl stays 5000, so it can exceed the plane size.
    sizes.textPlanes = (doc_kind == kKindPdf ? kPdfTextPlanes : n_char) + kTextPlaneSpare;
    sizes.textBytes = (noCells ? 1 : n_tbl) + kTextByteSpare;
    sizes.gridPlanes = n_char + kGridPlaneSpare;
    sizes.gridBytes = noCells ? kSmallGridBytes : std::max(r_tbl, 0);
    sizes.n_tbl = n_tbl;
    return sizes;
}

TableFailure allocateCellStore(CellStore& store, const TableSizes& sizes, int n_char, int r_tbl, std::size_t byteLimit) {
    // Releasing first frees the old tables before new ones are requested and resets the counts.
    releaseCellStore(store);
    store.n_tbl = sizes.n_tbl;
    store.n_char = n_char;
    store.r_tbl = r_tbl;
    store.sheet_names = {};
    // A width table the store made earlier survives the release, so repeated allocations reuse it.
    if (!store.col_widths) {
        store.ownWidths = std::make_unique<ColumnWidths>();
        store.col_widths = store.ownWidths.get();
    }
    Budget budget(byteLimit);
    if (!budget.take(store.textPlanes, product(sizes.textPlanes, sizes.textBytes))) return TableFailure::TextPlanes;
    store.planeCount = sizes.textPlanes;
    store.planeSize = sizes.textBytes;
    if (!budget.take(store.gridPlanes, product(sizes.gridPlanes, sizes.gridBytes))) return TableFailure::LayoutGrid;
    store.gridCount = sizes.gridPlanes;
    store.gridSize = sizes.gridBytes;
    const std::size_t rows = product(sizes.n_tbl, 1);
    if (!budget.take(store.row_buf, rows)) return TableFailure::RowTables;
    // Each int table is charged separately, and a failure at any of them reports the same code as
    // row_buf.
    for (ZeroedTable<int>* table : {&store.cell_code, &store.cell_row, &store.cell_col, &store.cell_slot, &store.cell_sheet})
        if (!budget.take(*table, rows)) return TableFailure::RowTables;
    return TableFailure::None;
}

void releaseCellStore(CellStore& store) {
    ColumnWidths* widths = store.col_widths;
    // col_widths may point into ownWidths. Moving the owner out before the reset keeps the table
    // alive at the same address; otherwise the restored pointer would dangle.
    std::unique_ptr<ColumnWidths> own = std::move(store.ownWidths);
    store = CellStore{};
    store.col_widths = widths;
    store.ownWidths = std::move(own);
}

}  // namespace convert
