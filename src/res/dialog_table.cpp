// The dialog templates. Positions and sizes are dialog units; the few that
// the dialogs' behaviour depends on (the rename name edit at 16,82, the
// input prompt at 12,28 sized 163 by 18) are fixed, the rest is laid out
// to read top to bottom and left to right.
#include "res/dialog_table.h"

#include <vector>

namespace res {
namespace {

using platform::DialogItem;
using platform::DialogTemplate;
using K = DialogItem::Kind;
constexpr unsigned kPwd = DialogItem::kPassword;
// Stands for kRight and nothing else. The tables put it on the fields meant for numbers.
constexpr unsigned kNum = DialogItem::kRight;
// Serves check boxes as well as edits: a caption with a \n in it carries this flag and is given a
// height of 18 for its two lines.
constexpr unsigned kMulti = DialogItem::kMultiLine;

// Each row gives kind, control id, text, x, y, width, height and then flags. Ids 1 and 2 are the
// Windows OK and Cancel ids, and labels that need no id of their own take -1. The date edits stand
// under their labels at the same x, but their ids do not run with the columns: year is 1011, month
// 1009, day 1010, then hour, minute and second are 1012 to 1014.
constexpr DialogItem kRename[] = {
    {K::Check, 1004, "読出し専用", 7, 6, 56, 10},
    {K::Check, 1006, "隠しファイル", 66, 6, 58, 10},
    {K::Check, 1037, "属性を\n変えない", 126, 6, 40, 18, kMulti},
    {K::Check, 1005, "アーカイブ", 7, 18, 56, 10},
    {K::Check, 1007, "システムファイル", 66, 18, 60, 10},
    {K::Static, -1, "作成年", 7, 34, 28, 8},
    {K::Static, -1, "月", 39, 34, 16, 8},
    {K::Static, -1, "日", 59, 34, 16, 8},
    {K::Static, -1, "時", 79, 34, 16, 8},
    {K::Static, -1, "分", 99, 34, 16, 8},
    {K::Static, -1, "秒", 119, 34, 16, 8},
    {K::Edit, 1011, "", 7, 44, 28, 12, kNum},
    {K::Edit, 1009, "", 39, 44, 16, 12, kNum},
    {K::Edit, 1010, "", 59, 44, 16, 12, kNum},
    {K::Edit, 1012, "", 79, 44, 16, 12, kNum},
    {K::Edit, 1013, "", 99, 44, 16, 12, kNum},
    {K::Edit, 1014, "", 119, 44, 16, 12, kNum},
    {K::DefButton, 1, "OK", 150, 6, 46, 14},
    {K::Button, 2, "ｷｬﾝｾﾙ", 150, 24, 46, 14},
    {K::Static, -1, "ﾌｧｲﾙ名一括変換  ：検索語：置換語  | 語頭  % * 任意", 7, 62, 190, 8},
    {K::Static, -1, "ファイル名", 7, 72, 60, 8},
    {K::Edit, 1003, "", 16, 82, 180, 30, kMulti},
};

// The prompt, 1086, is an edit made to look like a label by being read-only and without a border;
// the answer is typed into 1010 below it. Id 1010 is also the day field of kRename, so a control
// id means something only together with its template.
constexpr DialogItem kInput[] = {
    {K::DefButton, 1, "OK", 75, 6, 50, 14},
    {K::Button, 2, "ｷｬﾝｾﾙ", 130, 6, 50, 14},
    {K::Edit, 1086, "", 12, 28, 163, 18, kMulti | DialogItem::kReadOnly | DialogItem::kNoBorder},
    {K::Edit, 1010, "", 12, 50, 163, 13},
};

// Only the second edit, 1090, masks its text. The user name edit shares id 1011 with the year of
// kRename and the key code of kKeyCode.
constexpr DialogItem kNetLogin[] = {
    {K::Static, -1, "ユーザー名", 10, 12, 50, 8},
    {K::Edit, 1011, "", 65, 10, 95, 12},
    {K::Static, -1, "パスワード", 10, 32, 50, 8},
    {K::Edit, 1090, "", 65, 30, 95, 12, kPwd},
    {K::DefButton, 1, "OK", 30, 60, 50, 14},
    {K::Button, 2, "ｷｬﾝｾﾙ", 95, 60, 50, 14},
};

constexpr DialogItem kKeyCode[] = {
    {K::Static, -1, "暗号化キーコードを入力してください", 10, 8, 167, 8},
    {K::Edit, 1011, "", 10, 22, 100, 12, kPwd},
    {K::DefButton, 1, "OK", 122, 20, 55, 14},
    {K::Button, 2, "ｷｬﾝｾﾙ", 122, 37, 55, 14},
};

// The two adjacent literals of the help text join into one string of five lines, which at 40 units
// high leaves 8 for each. The text starts at y 60 and so ends at 100, the full height of the
// template: another line needs both numbers raised. A doubled backslash in the source shows as
// one.
constexpr DialogItem kFindInFiles[] = {
    {K::Static, -1, "検索する文字列：  (中止:任意のｷｰ入力)", 7, 7, 200, 8},
    {K::Edit, 1036, "", 7, 18, 200, 12},
    {K::Check, 1037, "大文字と小文字を\n区別する", 7, 34, 62, 18, kMulti},
    {K::Check, 1038, "改行を超えて検索", 72, 34, 72, 9},
    {K::Check, 1039, "単語単位で探す", 72, 45, 72, 9},
    {K::Check, 1041, "途中で\n確認しない", 147, 34, 56, 18, kMulti},
    {K::Check, 1042, "ﾌｧｲﾙ名を\n検索する", 206, 42, 60, 18, kMulti},
    {K::Static, -1,
     "  %   : 任意の１文字\t\\% : %\n  *   : 任意の文字列\t\\* : *\n  #   : 除く文字の位置\t\\# : #\n"
     "   !   : 除く文字列開始\t\\!  : !\n  \\t  : ﾀﾌﾞ  \\r\\n : 改行\t\\\\ : \\",
     7, 60, 257, 40},
    {K::DefButton, 1, "OK", 214, 7, 50, 14},
    {K::Button, 2, "ｷｬﾝｾﾙ", 214, 24, 50, 14},
};

// Buttons 33088 and 33089 search up and down here, though the same numbers are kCmdRotationRight
// and kCmdRotationLeft among the command ids, so they must be read as controls of this dialog. The
// replacement label has an id, 1194, and can be addressed, unlike the labels with -1. Controls
// 1195 and 1038 exist but are hidden and have no size. The caption && shows a single &, since one
// alone marks an access key.
constexpr DialogItem kSearchReplace[] = {
    {K::Static, -1, "検索する文字列(&N):", 7, 7, 100, 8},
    {K::Edit, 1102, "", 7, 17, 120, 12},
    {K::Static, 1194, "置換後の文字列(&P):", 7, 33, 100, 8},
    {K::Edit, 1037, "", 7, 43, 120, 12},
    {K::Check, 1105, "単語単位で探す(&W):", 7, 60, 84, 10},
    {K::Check, 1106, "大小文字を区別する(&C):", 7, 72, 84, 10},
    {K::Radio, 1100, "上へ", 95, 60, 34, 10},
    {K::Radio, 1088, "下へ", 95, 72, 34, 10},
    {K::Button, 33088, "上向き検索(&U)", 133, 7, 52, 14},
    {K::DefButton, 33089, "下向き検索(&D)", 133, 24, 52, 14},
    {K::Button, 3, "置換して次に(&R)", 133, 41, 52, 14},
    {K::Button, 4, "すべて置換(&A)", 133, 58, 52, 14},
    {K::Button, 2, "終了", 133, 75, 52, 14},
    {K::Check, 1195, "", 0, 0, 0, 0, DialogItem::kHidden},
    {K::Edit, 1038, "", 0, 0, 0, 0, DialogItem::kHidden},
    {K::Button, 1049, "%", 7, 96, 24, 14},
    {K::Button, 1198, "&&", 44, 96, 24, 14},
    {K::Button, 1015, "|", 81, 96, 24, 14},
    {K::Button, 1197, "\\0n", 118, 96, 24, 14},
    {K::Button, 1199, "\\0t", 155, 96, 24, 14},
    {K::Static, -1, "任意文字", 3, 113, 36, 8},
    {K::Static, -1, "任意文字列", 38, 113, 38, 8},
    {K::Static, -1, "語頭/語尾", 77, 113, 36, 8},
    {K::Static, -1, "改行", 120, 113, 30, 8},
    {K::Static, -1, "ﾀﾌﾞ", 158, 113, 30, 8},
};

// The four margin edits form a cross: 1018 on top, 1016 left, 1017 right, 1019 at the bottom. The
// header and footer rows each have three text edits and a height, and their ids do not follow the
// columns (1028, 1020, 1025, then 1022), so go by position when matching them. Each arrow pair
// stands around or beside the edit it belongs to, such as 1185 and 1186 around 1193.
constexpr DialogItem kPrintLayout[] = {
    {K::Static, -1, "余白設定(単位mm)", 7, 4, 90, 8},
    {K::Edit, 1018, "", 40, 14, 26, 12, kNum},
    {K::Edit, 1016, "", 10, 30, 26, 12, kNum},
    {K::Edit, 1017, "", 70, 30, 26, 12, kNum},
    {K::Edit, 1019, "", 40, 46, 26, 12, kNum},
    {K::DefButton, 1, "OK", 130, 4, 50, 13},
    {K::Button, 2, "ｷｬﾝｾﾙ", 130, 19, 50, 13},
    {K::Button, 1184, "ﾌﾟﾘﾝﾀ設定", 130, 34, 50, 13},
    {K::Edit, 1030, "", 100, 50, 80, 12, DialogItem::kReadOnly},
    {K::Static, -1, "[高さ]", 154, 66, 28, 8},
    {K::Static, -1, "ﾍｯﾀﾞｰ", 7, 78, 22, 8},
    {K::Edit, 1028, "", 30, 76, 40, 12},
    {K::Edit, 1020, "", 72, 76, 40, 12},
    {K::Edit, 1025, "", 114, 76, 40, 12},
    {K::Edit, 1022, "", 156, 76, 24, 12, kNum},
    {K::Static, -1, "ﾌｯﾀｰ", 7, 94, 22, 8},
    {K::Edit, 1029, "", 30, 92, 40, 12},
    {K::Edit, 1026, "", 72, 92, 40, 12},
    {K::Edit, 1027, "", 114, 92, 40, 12},
    {K::Edit, 1021, "", 156, 92, 24, 12, kNum},
    {K::Static, -1, "＆n ：ﾍﾟｰｼﾞNo.", 30, 108, 80, 8},
    {K::Static, -1, "[ﾎﾟｲﾝﾄ]", 118, 108, 36, 8},
    {K::Edit, 1023, "", 156, 106, 24, 12, kNum},
    {K::Static, -1, "ﾍﾟｰｼﾞ指定", 7, 122, 60, 8},
    {K::Static, -1, "横", 7, 134, 10, 8},
    {K::Button, 1185, "＜", 18, 132, 14, 12},
    {K::Edit, 1193, "", 33, 132, 24, 12, kNum},
    {K::Button, 1186, "＞", 58, 132, 14, 12},
    {K::Static, -1, "縦", 7, 150, 10, 8},
    {K::Button, 1188, "∧", 18, 148, 14, 12},
    {K::Edit, 1191, "", 33, 148, 24, 12, kNum},
    {K::Button, 1189, "∨", 58, 148, 14, 12},
    {K::Static, -1, "原点ｼﾌﾄ(ﾄﾞｯﾄ)", 80, 122, 64, 8},
    {K::Button, 1201, "＜", 80, 132, 14, 12},
    {K::Edit, 1187, "", 95, 132, 34, 12, kNum},
    {K::Button, 1202, "＞", 130, 132, 14, 12},
    {K::Button, 1192, "∧", 80, 148, 14, 12},
    {K::Edit, 1190, "", 95, 148, 34, 12, kNum},
    {K::Button, 1196, "∨", 130, 148, 14, 12},
    {K::Button, 1200, "0", 150, 132, 16, 12},
    {K::Static, -1, "ｸﾘｱ", 150, 150, 24, 8},
};

// Returns the fixed controls followed by a button and a sample edit for each list colour. The
// colour rows are therefore last in item order, after OK and Cancel, although they stand at the
// top left.
std::vector<DialogItem> settingsItems() {
    constexpr unsigned kCentre = DialogItem::kCentre;
    // The memory sizes are typed like the other numbers: the title asks for
    // that, and no other control sets them.
    constexpr unsigned kMemory = DialogItem::kRight;
    // Entries 13 and 14 of kSettingsColours, the two text colours, are placed by hand with fixed
    // indices, while the loop below takes 0 to 12. A list colour added to the array moves these
    // two, so the indices and kSettingsListColourCount must change with it.
    std::vector<DialogItem> items = {
        {K::Group, -1, "ﾌｧｲﾙﾘｽﾄ表示色", 4, 4, 190, 118},
        {K::Group, -1, "ﾃｷｽﾄ表示色", 198, 4, 153, 34},
        {K::Button, kSettingsColours[13].button, "…", 202, 18, 14, 12},
        {K::Edit, kSettingsColours[13].sample, "", 217, 18, 56, 12, kCentre},
        {K::Button, kSettingsColours[14].button, "…", 277, 18, 14, 12},
        {K::Edit, kSettingsColours[14].sample, "", 292, 18, 56, 12, kCentre},
        {K::Static, -1, "ﾃｷｽﾄ等幅ﾌｫﾝﾄ", 198, 42, 100, 8},
        {K::Button, 1176, "…", 198, 52, 14, 12},
        {K::Edit, 1160, "", 214, 52, 137, 12},
        {K::Static, -1, "ﾃｷｽﾄﾌﾟﾛﾎﾟｰｼｮﾅﾙﾌｫﾝﾄ", 198, 68, 100, 8},
        {K::Button, 1178, "…", 198, 78, 14, 12},
        {K::Edit, 1159, "", 214, 78, 137, 12},
        {K::Static, -1, "標準ﾎﾟｲﾝﾄ   xls表示", 198, 96, 64, 8},
        {K::Edit, 1189, "", 262, 94, 24, 12, kNum},
        {K::Static, -1, "文章表示", 292, 96, 34, 8},
        {K::Edit, 1188, "", 327, 94, 24, 12, kNum},
        {K::Static, -1, "画像表示容量(MB)", 198, 114, 78, 8},
        {K::Edit, 1050, "", 278, 112, 32, 12, kMemory},
        {K::Static, -1, "画像ﾌｧｲﾙ容量(MB)", 198, 128, 78, 8},
        {K::Edit, 1049, "", 278, 126, 32, 12, kMemory},
        {K::Static, -1, "文書ﾌｧｲﾙ容量(100KB)", 198, 142, 78, 8},
        {K::Edit, 1074, "", 278, 140, 32, 12, kMemory},
        {K::Static, -1, "ﾃｷｽﾄ表示容量(MB)", 198, 156, 78, 8},
        {K::Edit, 1075, "", 278, 154, 32, 12, kMemory},
        {K::DefButton, 1, "OK", 316, 112, 35, 14},
        {K::Button, 2, "ｷｬﾝｾﾙ", 316, 130, 35, 14},
        {K::Static, -1, "ﾌｧｲﾙﾘｽﾄ標準ﾌｫﾝﾄ", 4, 126, 100, 8},
        {K::Button, 1175, "…", 4, 136, 14, 12},
        {K::Edit, 1157, "", 20, 136, 100, 12},
        {K::Static, -1, "ﾎﾟｲﾝﾄ", 124, 126, 26, 8},
        {K::Edit, 1068, "", 124, 136, 24, 12, kNum},
        {K::Static, -1, "行高", 152, 126, 26, 8},
        {K::Edit, 1185, "", 152, 136, 24, 12, kNum},
        {K::Static, -1, "ﾌｧｲﾙﾘｽﾄ縮小ﾌｫﾝﾄ", 4, 150, 100, 8},
        {K::Button, 1177, "…", 4, 160, 14, 12},
        {K::Edit, 1158, "", 20, 160, 100, 12},
        {K::Edit, 1186, "", 124, 160, 24, 12, kNum},
        {K::Edit, 1187, "", 152, 160, 24, 12, kNum},
    };
    // Two columns of list colours inside their group: seven, then six.
    for (int i = 0; i < kSettingsListColourCount; ++i) {
        // Entries 0 to 6 go in the left column and 7 to 12 in the right. Entry 9, for example,
        // gets x 100 and y 16 + 2 * 15 = 46.
        const short x = static_cast<short>(i < 7 ? 8 : 100);
        // The seventh row starts at 106 and ends at 118, just inside the group's lower edge at
        // 122; an eighth would fall outside it.
        const short y = static_cast<short>(16 + (i % 7) * 15);
        items.push_back({K::Button, kSettingsColours[i].button, "…", x, y, 14, 12});
        // The sample starts 16 units on, 2 past the 14-unit button. In the left column it ends at
        // 96, short of the right column at 100.
        items.push_back({K::Edit, kSettingsColours[i].sample, "", static_cast<short>(x + 16), y, 72, 12, kCentre});
    }
    return items;
}

// Builds 20 fixed controls, then 8 for each FTP row and 5 for each network row, taking their ids
// from the arrays in the header.
std::vector<DialogItem> remoteSetupItems() {
    constexpr unsigned kCentre = DialogItem::kCentre;
    // The key code edit is written here as 1035, the value of kRemoteKeyCode; the two must stay
    // equal.
    std::vector<DialogItem> items = {
        {K::Group, -1, "FTP", 4, 4, 371, 92},
        {K::Static, -1, "ﾄﾞﾗｲﾌﾞ", 6, 12, 24, 8},
        {K::Static, -1, "説  明", 28, 12, 56, 8},
        {K::Static, -1, "ｱ ﾄﾞ ﾚ ｽ", 90, 12, 90, 8},
        {K::Static, -1, "ﾌｫﾙﾀﾞ", 184, 12, 50, 8},
        {K::Static, -1, "ﾕｰｻﾞｰ名", 238, 12, 50, 8},
        {K::Static, -1, "ﾊﾟｽﾜｰﾄﾞ", 292, 12, 45, 8},
        {K::Static, -1, "P", 343, 12, 8, 8},
        {K::Static, -1, "L", 357, 12, 8, 8},
        {K::Static, -1, "P : Passive (Active)\nL : Local Time(GMT)", 8, 72, 120, 18},
        {K::Static, -1, "暗号化ｷｰｺｰﾄﾞ(4,6,8桁)", 170, 76, 86, 8},
        {K::Edit, 1035, "", 258, 74, 60, 12, kPwd},
        {K::Group, -1, "Network", 4, 100, 371, 240},
        {K::Static, -1, "ﾄﾞﾗｲﾌﾞ", 6, 108, 24, 8},
        {K::Static, -1, "説  明", 28, 108, 56, 8},
        {K::Static, -1, "ｱ ﾄﾞ ﾚ ｽ", 90, 108, 150, 8},
        {K::Static, -1, "I  D", 244, 108, 60, 8},
        {K::Static, -1, "ﾊﾟｽﾜｰﾄﾞ", 308, 108, 60, 8},
        {K::DefButton, 1, "OK", 260, 345, 50, 14},
        {K::Button, 2, "ｷｬﾝｾﾙ", 318, 345, 50, 14},
    };
    for (int i = 0; i < 3; ++i) {
        // Rows start at 22, 38 and 54, and the last ends at 66, above the legend at 72. A fourth
        // would run into it and would also read past the three-entry id arrays.
        const short y = static_cast<short>(22 + i * 16);
        items.push_back({K::Edit, kRemoteFtpDrive[i], "", 8, y, 16, 12, kCentre});
        items.push_back({K::Edit, kRemoteDescription[i], "", 28, y, 58, 12});
        items.push_back({K::Edit, kRemoteFtpAddress[i], "", 90, y, 90, 12});
        items.push_back({K::Edit, kRemoteFtpFolder[i], "", 184, y, 50, 12});
        items.push_back({K::Edit, kRemoteFtpUser[i], "", 238, y, 50, 12});
        items.push_back({K::Edit, kRemoteFtpPassword[i], "", 292, y, 45, 12, kPwd});
        // The box is 10 units high beside edits of 12, so one unit down centres it in the row.
        items.push_back({K::Check, kRemoteFtpPassive[i], "", 343, static_cast<short>(y + 1), 10, 10});
        items.push_back({K::Check, kRemoteFtpLocalTime[i], "", 357, static_cast<short>(y + 1), 10, 10});
    }
    for (int i = 0; i < 12; ++i) {
        // The twelfth row starts at 118 + 11 * 18 = 316 and ends at 328, inside the group, whose
        // lower edge is 340.
        const short y = static_cast<short>(118 + i * 18);
        items.push_back({K::Edit, kRemoteNetDrive[i], "", 8, y, 16, 12, kCentre});
        // The descriptions of both groups share one array, with the FTP rows in 0 to 2. The first
        // network row therefore takes entry 3, id 1071, and the last takes entry 14, id 1101.
        items.push_back({K::Edit, kRemoteDescription[3 + i], "", 28, y, 58, 12});
        // Network ids cannot be computed from the row: they step by 4 for the first eight rows,
        // jump from 1065 to 1083, then step by 5.
        items.push_back({K::Edit, kRemoteNetAddress[i], "", 90, y, 150, 12});
        items.push_back({K::Edit, kRemoteNetUser[i], "", 244, y, 60, 12});
        items.push_back({K::Edit, kRemoteNetPassword[i], "", 308, y, 62, 12, kPwd});
    }
    return items;
}

// Templates whose items are all constant. Each row gives id, title, width, height and items; the
// lookup compares ids, so the order of rows is free.
const DialogTemplate kTemplates[] = {
    {kDlgRename, "ファイル名・属性変更", 203, 120, kRename},
    {kDlgInput, "入力", 187, 75, kInput},
    {kDlgNetLogin, "ネットワーク設定", 173, 85, kNetLogin},
    {kDlgKeyCode, "暗号化キーコード入力", 187, 55, kKeyCode},
    {kDlgFindInFiles, "ファイルから検索", 271, 100, kFindInFiles},
    {kDlgSearchReplace, "検索・置換", 190, 133, kSearchReplace},
    {kDlgPrintLayout, "印刷設定", 186, 164, kPrintLayout},
};

}  // namespace

// Returns a pointer into static storage, which the caller must not free. The first call builds
// both generated templates whatever id it asks for, and later calls only search.
const platform::DialogTemplate* findDialogTemplate(int id) {
    // The two templates with generated rows are built once, on first use.
    static const std::vector<DialogItem> settings = settingsItems();
    static const std::vector<DialogItem> remote = remoteSetupItems();
    // The vectors are static and constant like this array and are built before it, so the items it
    // was given stay in place as long as the templates do.
    static const DialogTemplate generated[] = {
        {kDlgSettings, "設定    （ 色/ﾌｫﾝﾄはﾎﾞﾀﾝで選択、数字は直接記入して下さい ）", 355, 174, settings},
        {kDlgRemoteSetup, "FTP/NetworkDrive/ｷｰｺｰﾄﾞ登録", 379, 365, remote},
    };
    for (const DialogTemplate& t : kTemplates)
        if (t.id == id) return &t;
    // Reached only when no constant template matched: id 171, for example, passes all seven of
    // those and is found here first.
    for (const DialogTemplate& t : generated)
        if (t.id == id) return &t;
    return nullptr;
}

}  // namespace res
