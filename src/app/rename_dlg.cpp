#include "app/rename_dlg.h"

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
