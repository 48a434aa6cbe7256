#include "app/rename_dlg.h"

#include "platform/message_box.h"
#include "res/dialog_table.h"

CRenameDlg::CRenameDlg(QWidget* parent) : TemplateDialog(res::kDlgRename, parent) {}

void CRenameDlg::DoDataExchange(DataExchange& dx) {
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

bool CRenamePrompt::AskRename(filelist::RenameFields& fields) {
    CRenameDlg dlg(m_parent);
    dlg.m_name = fields.name;
    dlg.m_readOnly = fields.read_only, dlg.m_hidden = fields.hidden;
    dlg.m_archive = fields.archive, dlg.m_system = fields.system;
    dlg.m_year = fields.year, dlg.m_month = fields.month, dlg.m_day = fields.day;
    dlg.m_hour = fields.hour, dlg.m_minute = fields.minute, dlg.m_second = fields.second;
    dlg.m_keepAttributes = fields.keep_attributes;
    if (dlg.DoModal() != platform::IDOK) return false;
    fields.name = dlg.m_name;
    fields.read_only = dlg.m_readOnly, fields.hidden = dlg.m_hidden;
    fields.archive = dlg.m_archive, fields.system = dlg.m_system;
    fields.year = dlg.m_year, fields.month = dlg.m_month, fields.day = dlg.m_day;
    fields.hour = dlg.m_hour, fields.minute = dlg.m_minute, fields.second = dlg.m_second;
    fields.keep_attributes = dlg.m_keepAttributes;
    return true;
}
