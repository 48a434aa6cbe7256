/*
 * Builds a modal dialog from a template and moves values between its controls and the members of a
 * derived class. One DoDataExchange serves both directions: UpdateData makes a DataExchange that
 * either loads the controls or saves from them, and its failure flag stops the later steps and
 * keeps OK from closing the dialog. Button clicks are routed by control id to the virtual
 * handlers, and an event filter on the controls tells a focus the user chose from one that merely
 * arrived. InitDialog has to run before the dialog is shown, as DoModal does.
 */
#include "app/template_dialog.h"

#include "platform/message_box.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/qt_ui_services.h"
#include "res/dialog_table.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

const platform::DialogTemplate& templateOf(int id) {
    const platform::DialogTemplate* tmpl = res::findDialogTemplate(id);
    if (!tmpl) std::abort();  // every dialog class names a template of the table
    return *tmpl;
}

// The search resumes behind the inserted value, so a value that contains the key is not replaced
// again. The key must not be empty, or the loop would not end.
std::string replaceAll(std::string text, const std::string& key, const std::string& value) {
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    return text;
}

// The integer a whole text spells (blanks around it allowed), as the
// framework's number exchange reads it.
std::optional<int> parseInt(const std::string& text) {
    // strtol leaves errno alone on success, so it is cleared first to make the ERANGE test
    // meaningful. The INT_MIN and INT_MAX tests matter where long is wider than int. "12 " gives
    // 12, while "", "12a" and "99999999999" give no value.
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    if (end == begin || errno == ERANGE || value < INT_MIN || value > INT_MAX) return std::nullopt;
    while (*end == ' ' || *end == '\t') ++end;
    if (*end != '\0') return std::nullopt;
    return static_cast<int>(value);
}

bool isKeyFocus(Qt::FocusReason reason) { return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason; }

}  // namespace

// The flag is set first, so the remaining steps of this run return at once. The focus moves after
// the message call returns, and a line edit gets its text selected so that typing replaces it.
void DataExchange::Fail(int id, const std::string& message) {
    m_failed = true;
    platform::ui::QtUiServices(&m_dialog).messageBox(message, "", platform::MB_OK | platform::MB_ICONEXCLAMATION);
    if (QWidget* w = m_dialog.GetDlgItem(id)) {
        w->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->selectAll();
    }
}

void DataExchange::Text(int id, std::string& value) {
    if (m_failed) return;
    if (m_save) value = m_dialog.GetDlgItemText(id);
    else m_dialog.SetDlgItemText(id, value);
}

// On a failed parse the member keeps its old value. Loading cannot fail, since it returns before
// the parse.
void DataExchange::Int(int id, int& value) {
    if (m_failed) return;
    if (!m_save) {
        m_dialog.SetDlgItemText(id, std::to_string(value));
        return;
    }
    const std::optional<int> parsed = parseInt(m_dialog.GetDlgItemText(id));
    if (!parsed) return Fail(id, res::LoadString(res::kStrParseInt));
    value = *parsed;
}

// Checks only while saving. Int has stored the number by then, so a value out of range is in the
// member even though the run fails.
void DataExchange::MinMax(int id, int value, int min, int max) {
    if (m_failed || !m_save || (value >= min && value <= max)) return;
    std::string message = replaceAll(res::LoadString(res::kStrParseIntRange), "%1", std::to_string(min));
    Fail(id, replaceAll(message, "%2", std::to_string(max)));
}

void DataExchange::Check(int id, int& value) {
    if (m_failed) return;
    if (m_save) value = m_dialog.IsDlgButtonChecked(id);
    else m_dialog.CheckDlgButton(id, value);
}

// Unlike the other steps this one ignores both direction and failure: the limit is set on each
// run, and a control that is no line edit is passed over.
void DataExchange::MaxChars(int id, int count) {
    if (auto* edit = qobject_cast<QLineEdit*>(m_dialog.GetDlgItem(id))) edit->setMaxLength(count);
}

TemplateDialog::TemplateDialog(int templateId, QWidget* parent)
    : QDialog(parent), m_layout(*this, templateOf(templateId)) {
    for (const auto& [id, widget] : m_layout.items()) {
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            // The handlers are virtual and looked up at the click, so overrides in derived classes
            // are reached although the connection is made in the base constructor. The id is
            // copied into the closure because the loop variable is gone by then.
            connect(button, &QPushButton::clicked, this, [this, id = id] {
                if (id == platform::IDOK) OnOK();
                else if (id == platform::IDCANCEL) OnCancel();
                else OnCommand(id);
            });
        }
        widget->installEventFilter(this);
    }
}

int TemplateDialog::DoModal() {
    InitDialog();
    return exec() == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
}

// Kept out of the constructor because DoDataExchange is pure virtual there and the derived members
// do not exist yet. Colours come last, so CtlColor sees whatever OnInitDialog has set up.
void TemplateDialog::InitDialog() {
    UpdateData(false);
    OnInitDialog();
    RefreshColours();
}

// Each run gets its own DataExchange, so a failure in an earlier attempt does not carry over to
// the next OK.
bool TemplateDialog::UpdateData(bool save) {
    DataExchange dx(*this, save);
    DoDataExchange(dx);
    return !dx.failed();
}

void TemplateDialog::OnOK() {
    if (UpdateData(true)) QDialog::accept();
}

// The qualified call is needed: the class's own reject() calls OnCancel, so a plain reject() here
// would recurse without end.
void TemplateDialog::OnCancel() { QDialog::reject(); }

// A null widget fails each cast and gives an empty text, as does a control of another kind.
std::string TemplateDialog::GetDlgItemText(int id) const {
    QWidget* w = GetDlgItem(id);
    if (auto* line = qobject_cast<QLineEdit*>(w)) return platform::ui::fromQString(line->text());
    if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) {
        // A multi-line edit gives its lines with CR LF, as the control does.
        return platform::ui::fromQString(edit->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return platform::ui::fromQString(button->text());
    if (auto* label = qobject_cast<QLabel*>(w)) return platform::ui::fromQString(label->text());
    return {};
}

void TemplateDialog::SetDlgItemText(int id, const std::string& text) {
    QWidget* w = GetDlgItem(id);
    QString q = platform::ui::toQString(text);
    if (auto* line = qobject_cast<QLineEdit*>(w)) line->setText(q);
    else if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) edit->setPlainText(q.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    else if (auto* button = qobject_cast<QAbstractButton*>(w)) button->setText(q);
    else if (auto* label = qobject_cast<QLabel*>(w)) label->setText(q);
}

int TemplateDialog::IsDlgButtonChecked(int id) const {
    auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id));
    return button && button->isChecked() ? 1 : 0;
}

void TemplateDialog::CheckDlgButton(int id, int checked) {
    if (auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(id))) {
        // Qt ignores setChecked on a button that is not checkable, so this has to come first.
        button->setCheckable(true);
        button->setChecked(checked != 0);
    }
}

void TemplateDialog::RefreshColours() {
    for (const auto& [id, widget] : m_layout.items()) {
        const ControlColours colours = CtlColor(id);
        // A control without colours from CtlColor keeps the palette it has now; a single given
        // colour changes only its own role.
        if (!colours.text && !colours.back) continue;
        QPalette palette = widget->palette();
        const auto qcolour = [](COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); };
        if (colours.text) palette.setColor(QPalette::Text, qcolour(*colours.text));
        if (colours.back) palette.setColor(QPalette::Base, qcolour(*colours.back));
        widget->setPalette(palette);
    }
}

bool TemplateDialog::eventFilter(QObject* watched, QEvent* event) {
    // Only a focus the user gave counts: a click, a shortcut, or Tab from
    // another control. The focus the dialog gets when it first shows comes
    // as a Tab too, but from no control of ours: no choice of a field.
    if (event->type() == QEvent::FocusOut && isKeyFocus(static_cast<QFocusEvent*>(event)->reason())) {
        m_tabbedAway = true;
    } else if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool chosen = reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason ||
                            (isKeyFocus(reason) && m_tabbedAway);
        // Cleared on each focus gain, after `chosen` has used it, so one Tab away counts for one
        // arrival only.
        m_tabbedAway = false;
        for (const auto& [id, widget] : m_layout.items())
            if (chosen && widget == watched && (qobject_cast<QLineEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget)))
                OnSetFocusItem(id);
    }
    // The event is only observed here and goes on to the base class, so the controls still handle
    // their focus themselves.
    return QDialog::eventFilter(watched, event);
}
