/*
 * Shows a file's name, attributes and time stamp for editing and hands the result back to the
 * caller. AskRename copies the caller's fields into the dialog, runs it modally, and copies them
 * back on OK; DoDataExchange moves the same members to and from the controls in between.
 */
#include "app/rename_dlg.h"

#include "platform/message_box.h"
#include "res/dialog_table.h"

CRenameDlg::CRenameDlg(QWidget* parent) : TemplateDialog(res::kDlgRename, parent) {}

void CRenameDlg::DoDataExchange(DataExchange& dx) {
    // Ties a control to the member it edits and to its upper limit; the lower limit is 0 for all
    // six, so 0 is accepted even for month and day.
    struct Number {
        int id;
        int CRenameDlg::*member;
        int max;
    };
    static constexpr Number kNumbers[] = {
        {1010, &CRenameDlg::m_day, 31},    {1012, &CRenameDlg::m_hour, 23},
        {1009, &CRenameDlg::m_month, 12},  {1013, &CRenameDlg::m_minute, 59},
        {1014, &CRenameDlg::m_second, 59}, {1011, &CRenameDlg::m_year, 3000},
    };
    dx.Text(1003, m_name);
    dx.Check(1005, m_archive);
    dx.Check(1006, m_hidden);
    dx.Check(1004, m_readOnly);
    dx.Check(1007, m_system);
    for (const Number& n : kNumbers) {
        dx.Int(n.id, this->*n.member);
        dx.MinMax(n.id, this->*n.member, 0, n.max);
    }
    dx.Check(1037, m_keepAttributes);
}

namespace {

// The dialog's members and the list's fields they carry.
struct FieldPair {
    int filelist::RenameFields::*field;
    int CRenameDlg::*member;
};
// One table drives the copying in both directions, so a new integer field needs a single row here;
// the name is a string and is copied separately.
constexpr FieldPair kFieldPairs[] = {
    {&filelist::RenameFields::read_only, &CRenameDlg::m_readOnly},
    {&filelist::RenameFields::hidden, &CRenameDlg::m_hidden},
    {&filelist::RenameFields::archive, &CRenameDlg::m_archive},
    {&filelist::RenameFields::system, &CRenameDlg::m_system},
    {&filelist::RenameFields::year, &CRenameDlg::m_year},
    {&filelist::RenameFields::month, &CRenameDlg::m_month},
    {&filelist::RenameFields::day, &CRenameDlg::m_day},
    {&filelist::RenameFields::hour, &CRenameDlg::m_hour},
    {&filelist::RenameFields::minute, &CRenameDlg::m_minute},
    {&filelist::RenameFields::second, &CRenameDlg::m_second},
    {&filelist::RenameFields::keep_attributes, &CRenameDlg::m_keepAttributes},
};

}  // namespace

bool CRenamePrompt::AskRename(filelist::RenameFields& fields) {
    CRenameDlg dlg(m_parent);
    dlg.m_name = fields.name;
    for (const FieldPair& p : kFieldPairs) dlg.*p.member = fields.*p.field;
    // Any result but OK returns before the copy back, so the caller's fields stay as they were.
    if (dlg.DoModal() != platform::IDOK) return false;
    fields.name = dlg.m_name;
    for (const FieldPair& p : kFieldPairs) fields.*p.field = dlg.*p.member;
    return true;
}
