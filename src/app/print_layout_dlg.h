#pragma once
// CPrintLayoutDlg (template 149 "印刷設定"): margins, header and footer
// texts, the page choice, the origin shift and the printer's paper. The
// step buttons change a number and rewrite its edit; "ﾌﾟﾘﾝﾀ設定" sends
// the printer-setup command to the main frame (the dialog's parent) and
// shows the paper again. Each data exchange refreshes the paper text.

#include "app/template_dialog.h"


class CPrintLayoutDlg : public TemplateDialog {
    Q_OBJECT
public:
    explicit CPrintLayoutDlg(QWidget* parent = nullptr);

    // The paper of the application's printer and its orientation: "A4 縦".
    static std::string GetPaperText();
    // The paper text of a Windows paper code: a name, or "No=<code>".
    static std::string PaperText(int paperCode, bool landscape);

    std::string m_headerCentre;  // 1020
    std::string m_headerLeft;    // 1028
    std::string m_headerRight;   // 1025
    std::string m_footerCentre;  // 1026
    std::string m_footerLeft;    // 1029
    std::string m_footerRight;   // 1027
    int m_top = 0;               // 1018, mm
    int m_bottom = 0;            // 1019
    int m_left = 0;              // 1016
    int m_right = 0;             // 1017, 0 to 999
    int m_footerHeight = 0;      // 1021
    int m_headerHeight = 0;      // 1022
    int m_fontSize = 0;          // 1023, points
    int m_pageX = 0;             // 1193
    int m_shiftX = 0;            // 1187, -49999 to 49999 dots
    int m_shiftY = 0;            // 1190
    int m_pageY = 0;             // 1191
    std::string m_paper;         // 1030, read-only

protected:
    void DoDataExchange(DataExchange& dx) override;
    void OnCommand(int id) override;

private:
    void Step(int id, int& value, int delta, bool atLeastOne);
};
