// The selection's font in the ruler pane: its size in points (tenths
// where they are not whole), then its weight and face, or its line
// spacing; a text shown by pages puts the page number in front.
#include "doc/pkd_doc.h"
#include "platform/status_pane.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "textview/text_pane_model.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kLineSpacingMode = 20;

std::string sizeText(int heightTwips) {
    const unsigned tenths = static_cast<unsigned>(std::abs(heightTwips) / 2);
    char text[24];
    if (tenths % 10 == 0) std::snprintf(text, sizeof text, "pt%3u  ", tenths / 10);
    else std::snprintf(text, sizeof text, "pt%3u.%u", tenths / 10, tenths % 10);
    return text;
}

// Single, one and a half and double spacing by name; other spacings in
// lines of 20 twips.
std::string spacingText(const textview::ParagraphFormat& format) {
    static const char* const kNamed[] = {",linespace 1.0L", ",linespace 1.5L", ",linespace 2.0L"};
    const int rule = format.lineSpacingRule;
    if (rule >= 0 && rule <= 2) return kNamed[rule];
    const int v = format.lineSpacingTwips;
    int fraction = v * 5 % 100;
    if (fraction == 50) fraction = 5;
    char text[40];
    std::snprintf(text, sizeof text, ", line space %d.%d%s", v / 20, fraction, v / 20 == 5 ? "L" : "");
    return text;
}

}  // namespace

void TextPaneModel::ShowFontStatus(int mode) {
    if (!m_doc.ui) return;
    const textview::CharFormat format = m_control.GetSelectionCharFormat();
    const std::string size = sizeText(format.heightTwips);
    std::string text;
    if (mode == kLineSpacingMode && m_doc.line_sp_lead) {
        text = "linespace " + size;
    } else if (mode == kLineSpacingMode) {
        long s = 0, e = 0;
        m_control.GetSel(s, e);
        text = size + spacingText(m_control.LineSpacingAt(s));
    } else {
        const bool mixed = format.face.empty() || format.face.starts_with("??");
        text = size + res::LoadString(format.bold ? res::kStrFontBold : res::kStrFontRegular) + (mixed ? "" : format.face);
    }
    if (paging == 1 && line_base >= 0) {
        char page[32];
        std::snprintf(page, sizeof page, "page%2d : ", page_step == 0 ? line_base : line_base / page_step + 1);
        text = page + text;
    }
    m_doc.ui->setStatusText(platform::kPaneRuler, text);
}
