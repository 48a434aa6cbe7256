/*
 * Edits the display settings: sample colours, fonts, row heights and memory sizes. Colours and the
 * other settings travel differently. A picked colour is written straight into the document and the
 * panes are repainted at once, whereas fonts and numbers stay in m_fields, which DoDataExchange
 * moves to and from the controls. CtlColor paints the samples from the document's current colours,
 * so a refresh after a pick is enough to show the new one.
 */
#include "app/settings_dlg.h"

#include "doc/pkd_doc.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/window.h"
#include "res/dialog_table.h"

namespace {

constexpr int kColourItems = static_cast<int>(std::size(res::kSettingsColours));
constexpr COLORREF kWhite = 0xFFFFFF;

// Items whose colour is a text colour (the others are backgrounds):
// normal, folder, hiden, system, rdonly, exefile and txchar.
bool isTextColour(int index) { return (index >= 7 && index <= 12) || index == 13; }
// The selection samples show white text on their colour.
bool isSelection(int index) { return index == 2 || index == 3; }

// Describes one font button: the edit showing the face, the fields for face and size, and the mode
// that tells PickFont whether to append a font code.
struct FontButton {
    int button;
    int edit;
    std::string doc::SettingsFields::*face;
    int doc::SettingsFields::*size;  // null: 12 points
    int mode;
};

constexpr FontButton kFontButtons[] = {
    {1175, 1157, &doc::SettingsFields::list_font, &doc::SettingsFields::list_font_size, 9},
    {1177, 1158, &doc::SettingsFields::reduced_font, &doc::SettingsFields::reduced_font_size, 9},
    {1176, 1160, &doc::SettingsFields::fixed_font, nullptr, 1},
    {1178, 1159, &doc::SettingsFields::prop_font, nullptr, 2},
};

}  // namespace

CSettingsDlg::CSettingsDlg(CPkdDoc& doc, QWidget* parent) : TemplateDialog(res::kDlgSettings, parent), m_doc(doc) {}

// Returns a reference into the document, so assigning to the result changes the document itself.
// The array order must match res::kSettingsColours, whose index is used here, in isTextColour and
// in isSelection.
COLORREF& CSettingsDlg::ColourOfItem(int index) const {
    CPkdDoc& d = m_doc;
    COLORREF* members[kColourItems] = {&d.ontitle, &d.oftitle, &d.onselct, &d.ofselct, &d.flback,
                                       &d.pass1,   &d.pass2,   &d.normal,  &d.folder,  &d.hiden,
                                       &d.system,  &d.rdonly,  &d.exefile, &d.txchar,  &d.back[0]};
    return *members[index];
}

COLORREF CSettingsDlg::PickColour(COLORREF colour, QWidget* parent) {
    // Values 0 to 2 open the dialog at black.
    COLORREF chosen = colour < 3 ? 0 : colour;
    const COLORREF start = chosen;
    if (!platform::ui::ChooseColour(parent, chosen)) chosen = start;
    // No result is below 3 except 2 itself: picking pure black gives 2, and so does cancelling
    // when the old value was 0 or 1.
    return chosen < 3 ? 2 : chosen;
}

// Strips the marker that may follow a face name: a single trailing '#', or five characters
// beginning with '['. A ten-character text with '[' at index 5 keeps its first five characters; a
// name with neither ending is only limited to 31.
std::string CSettingsDlg::FaceWithoutCode(const std::string& face) {
    std::string name = face.substr(0, 31);
    if (!name.empty() && name.back() == '#') name.pop_back();
    else if (name.size() >= 5 && name[name.size() - 5] == '[') name.resize(name.size() - 5);
    return name;
}

std::string CSettingsDlg::PickFont(const std::string& face, int points, int mode, QWidget* parent) {
    platform::ui::FontChoice font;
    font.face = FaceWithoutCode(face);
    font.points = points;
    // Cancelling returns the original text, its code included, not the stripped name.
    if (!platform::ui::ChooseFont(parent, font)) return face;
    // Mode 9 is used by the list and reduced fonts, which store the bare face; the other two store
    // the face with its code.
    if (mode == 9) return font.face;
    return font.face + CPkdDoc::LogFontToFontCode(font.charset, font.pitchAndFamily);
}

void CSettingsDlg::DoDataExchange(DataExchange& dx) {
    doc::SettingsFields& f = m_fields;
    for (int i = 0; i < kColourItems; ++i) dx.Text(res::kSettingsColours[i].sample, f.sample[i]);
    dx.Text(1159, f.prop_font);
    dx.Text(1158, f.reduced_font);
    dx.Text(1160, f.fixed_font);
    dx.Text(1157, f.list_font);
    struct Number {
        int id;
        int doc::SettingsFields::*member;
    };
    static constexpr Number kNumbers[] = {
        {1050, &doc::SettingsFields::image_memory},     {1049, &doc::SettingsFields::image_file_memory},
        {1074, &doc::SettingsFields::document_memory},  {1075, &doc::SettingsFields::text_memory},
        {1185, &doc::SettingsFields::list_row_height},  {1068, &doc::SettingsFields::list_font_size},
        {1187, &doc::SettingsFields::reduced_row_height}, {1186, &doc::SettingsFields::reduced_font_size},
        {1189, &doc::SettingsFields::table_size},       {1188, &doc::SettingsFields::document_size},
    };
    for (const Number& n : kNumbers) dx.Int(n.id, f.*n.member);
    // The memory sizes become byte counts of 32 bits, at least one unit.
    constexpr int kMostMegabytes = 2047;
    // 20971 units of 102400 bytes make 2147430400, just below 2^31; one more unit would pass it.
    // Likewise 2047 MB fits and 2048 MB does not.
    constexpr int kMostDocumentUnits = 20971;  // of 100 KB
    dx.MinMax(1050, f.image_memory, 1, kMostMegabytes);
    dx.MinMax(1049, f.image_file_memory, 1, kMostMegabytes);
    dx.MinMax(1074, f.document_memory, 1, kMostDocumentUnits);
    dx.MinMax(1075, f.text_memory, 1, kMostMegabytes);
}

void CSettingsDlg::OnCommand(int id) {
    // Colour buttons are looked up first and return when handled; an id found in neither table
    // does nothing.
    for (int i = 0; i < kColourItems; ++i) {
        if (res::kSettingsColours[i].button != id) continue;
        COLORREF& colour = ColourOfItem(i);
        colour = PickColour(colour, this);
        RefreshColours();
        RepaintPanes();
        return;
    }
    for (const FontButton& b : kFontButtons) {
        if (b.button != id) continue;
        // The face comes from the edit as it stands now, but the size from m_fields, as of the
        // last exchange; fonts without a size field open at 12 points.
        const int points = b.size ? m_fields.*b.size : 12;
        std::string& face = m_fields.*b.face;
        face = PickFont(GetDlgItemText(b.edit), points, b.mode, this);
        SetDlgItemText(b.edit, face);
        return;
    }
}

void CSettingsDlg::RepaintPanes() const {
    if (!parentWidget()) return;
    // The search is recursive, so panes nested inside other widgets are repainted as well.
    for (platform::ui::Window* pane : parentWidget()->findChildren<platform::ui::Window*>()) pane->Invalidate();
}

ControlColours CSettingsDlg::CtlColor(int id) const {
    for (int i = 0; i < kColourItems; ++i) {
        if (res::kSettingsColours[i].sample != id) continue;
        // The pair is text colour, then background, and an empty half sets no colour. Item 8
        // colours its text, item 2 shows white on its colour, and item 0 fills its background.
        const COLORREF colour = ColourOfItem(i);
        if (isTextColour(i)) return {colour, std::nullopt};
        if (isSelection(i)) return {kWhite, colour};
        return {std::nullopt, colour};
    }
    return {};
}
