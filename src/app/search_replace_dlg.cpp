/*
 * Runs a modeless find and replace window that works on the text pane only through a stored
 * callback. OpenSearchDialog fills the members, loads the controls, shows the window and then
 * attaches the callback; from there each button reads the controls back and passes operation,
 * flags and texts on. OpenDialogFields lets the pane read the current entries while the window is
 * visible. The direction is held twice, in m_up and m_down, where 0 means selected, so both have
 * to change together.
 */
#include "app/search_replace_dlg.h"

#include "res/dialog_table.h"

#include <QLineEdit>
#include <QPoint>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int kFindEdit = 1102;
constexpr int kReplaceEdit = 1037;
constexpr int kUpRadio = 1100;
constexpr int kDownRadio = 1088;
constexpr int kFindUp = 33088;
constexpr int kFindDown = 33089;
constexpr int kReplaceNext = 3;
constexpr int kReplaceAll = 4;

// A radio button that is a group of its own: value 0 checks it.
void exchangeRadio(DataExchange& dx, TemplateDialog& dlg, int id, int& value) {
    // Saving yields 0 or -1, but loading checks the button only for 0, so any other value counts
    // as not selected.
    if (dx.saving()) value = dlg.IsDlgButtonChecked(id) ? 0 : -1;
    else dlg.CheckDlgButton(id, value == 0);
}

}  // namespace

// Looks up the controls once, after the base class has been given the template; the members are
// used later without null checks, so the template must contain every one of these ids with the
// expected widget type.
CSearchReplaceDlg::CSearchReplaceDlg(QWidget* parent)
    : TemplateDialog(res::kDlgSearchReplace, parent),
      m_replaceLabel(GetDlgItem(1194)),
      m_replaceEdit(qobject_cast<QLineEdit*>(GetDlgItem(kReplaceEdit))),
      m_findEdit(qobject_cast<QLineEdit*>(GetDlgItem(kFindEdit))),
      m_replaceAllButton(qobject_cast<QPushButton*>(GetDlgItem(kReplaceAll))),
      m_replaceNextButton(qobject_cast<QPushButton*>(GetDlgItem(kReplaceNext))),
      m_findDownButton(qobject_cast<QPushButton*>(GetDlgItem(kFindDown))),
      m_findUpButton(qobject_cast<QPushButton*>(GetDlgItem(kFindUp))),
      m_upRadio(qobject_cast<QRadioButton*>(GetDlgItem(kUpRadio))),
      m_downRadio(qobject_cast<QRadioButton*>(GetDlgItem(kDownRadio))) {
    setModal(false);
    // Each radio button is a group of its own, so checking one does not clear the other;
    // SelectDirection does that.
    connect(m_upRadio, &QRadioButton::clicked, this, [this] { SelectDirection(false); });
    connect(m_downRadio, &QRadioButton::clicked, this, [this] { SelectDirection(true); });
}

void CSearchReplaceDlg::AttachView(FindReplaceCall view) {
    m_view = std::move(view);
    // Reads m_replaceMode, which must therefore be set before this call.
    if (m_replaceMode) return;
    m_replaceLabel->hide();
    m_replaceEdit->hide();
    m_replaceNextButton->hide();
    m_replaceAllButton->hide();
}

void CSearchReplaceDlg::DoDataExchange(DataExchange& dx) {
    dx.Text(kFindEdit, m_findText);
    dx.MaxChars(kFindEdit, 255);
    dx.Text(kReplaceEdit, m_replaceText);
    dx.MaxChars(kReplaceEdit, 255);
    exchangeRadio(dx, *this, kUpRadio, m_up);
    exchangeRadio(dx, *this, kDownRadio, m_down);
    dx.Check(1105, m_wholeWords);
    dx.Check(1106, m_matchCase);
    dx.Check(1195, m_replaceMode);
    dx.Int(1038, m_lastOp);
    // Every exchange, including the one in RunOperation, forgets the chosen field, so a token
    // button does nothing until a field gets the focus again.
    m_lastFocus = 0;
}

void CSearchReplaceDlg::OnInitDialog() {
    m_findEdit->selectAll();
    m_findEdit->setFocus();
}

void CSearchReplaceDlg::OnSetFocusItem(int id) {
    if (id == kFindEdit) m_lastFocus = 1;
    else if (id == kReplaceEdit) m_lastFocus = 2;
}

void CSearchReplaceDlg::SelectDirection(bool downward) {
    m_up = downward ? -1 : 0;
    m_down = downward ? 0 : -1;
    CheckDlgButton(kUpRadio, !downward);
    CheckDlgButton(kDownRadio, downward);
}

void CSearchReplaceDlg::RunOperation(int operation) {
    UpdateData(true);
    // Matching case while searching downward gives 1 + 4 = 5; whole words upward gives 2.
    const int flags = (m_matchCase ? 1 : 0) + (m_wholeWords ? 2 : 0) + (m_down == 0 ? 4 : 0);
    // Set after UpdateData, because the exchange overwrites m_lastOp with the number in its edit.
    m_lastOp = operation;
    if (m_view) m_view(operation, flags, m_findText, m_replaceText);
}

void CSearchReplaceDlg::InsertToken(const char* token) {
    // Maps the remembered field to its edit, since clicking the token button may itself have moved
    // the focus.
    QLineEdit* edit = m_lastFocus == 1 ? m_findEdit : m_lastFocus == 2 ? m_replaceEdit : nullptr;
    if (!edit) return;
    edit->insert(QString::fromLatin1(token));
    edit->setFocus();
}

void CSearchReplaceDlg::OnCommand(int id) {
    switch (id) {
    // The direction is set first because RunOperation reads the radio buttons back from the
    // screen.
    case kFindUp: SelectDirection(false); RunOperation(1); break;
    case kFindDown: SelectDirection(true); RunOperation(1); break;
    case kReplaceNext: RunOperation(2); break;
    case kReplaceAll: RunOperation(3); break;
    case 1049: InsertToken("%"); break;
    case 1198: InsertToken("&"); break;
    case 1015: InsertToken("|"); break;
    case 1197: InsertToken("\\0n"); break;
    case 1199: InsertToken("\\0t"); break;
    default: break;
    }
}

void CSearchDialogs::OpenSearchDialog(const textview::SearchDialogFields& fields, textview::FindReplaceCall call) {
    auto* dlg = new CSearchReplaceDlg(m_pane);
    // Closing the window schedules its deletion, and the QPointer in search_dlg then turns null by
    // itself.
    QObject::connect(dlg, &QDialog::finished, dlg, &QObject::deleteLater);
    dlg->m_findText = fields.findText;
    dlg->m_replaceText = fields.replaceText;
    dlg->m_up = fields.down ? -1 : 0;
    dlg->m_down = fields.down ? 0 : -1;
    dlg->m_wholeWords = fields.wholeWords ? 1 : 0;
    dlg->m_matchCase = fields.matchCase ? 1 : 0;
    dlg->m_replaceMode = fields.replacePart ? 1 : 0;
    dlg->m_lastOp = fields.flagField;
    search_dlg = dlg;
    // The members have to be filled before this, as the controls take their first contents from
    // them.
    dlg->InitDialog();
    dlg->show();
    // A modeless dialog opened by a command takes the keyboard: the search
    // text typed next goes into its field, not into the pane.
    dlg->raise();
    dlg->activateWindow();
    dlg->AttachView(std::move(call));
    if (m_pane) {
        const int paneRight = m_pane->mapToGlobal(QPoint(m_pane->width(), 0)).x();
        // With the pane's right edge at 1500 and a window 400 wide, the left edge lands at 1500 -
        // 30 - 400 = 1070. A top of 350 then moves up to 200, while a top of exactly 200 stays.
        QPoint at(paneRight - 30 - dlg->frameGeometry().width(), dlg->frameGeometry().top());
        if (at.y() > 200) at.ry() -= 150;
        dlg->move(at);
    }
}

bool CSearchDialogs::OpenDialogFields(textview::SearchDialogFields* fields) const {
    // Visibility is tested too, since a closed window can exist until its deferred deletion runs.
    if (!search_dlg || !search_dlg->isVisible()) return false;
    // The exchange reads the hidden field back over the operation run last.
    const int lastMode = search_dlg->m_lastOp;
    search_dlg->UpdateData(true);
    search_dlg->m_lastOp = lastMode;
    fields->findText = search_dlg->m_findText;
    fields->replaceText = search_dlg->m_replaceText;
    fields->down = search_dlg->m_down == 0;
    fields->wholeWords = search_dlg->m_wholeWords != 0;
    fields->matchCase = search_dlg->m_matchCase != 0;
    fields->replacePart = search_dlg->m_replaceMode != 0;
    fields->lastMode = lastMode;
    return true;
}
