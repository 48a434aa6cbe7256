#pragma once
// The dialog templates (dialog units, UTF-8 texts) of the dialog boxes:
// the rename, input, login, key-code, search-in-files, find-and-replace,
// remote-drive, print-layout and settings dialogs, by template id.

#include "platform/dialog_template.h"

namespace res {

enum DialogId : int {
    kDlgRename = 133,
    kDlgInput = 135,
    kDlgKeyCode = 136,
    kDlgPrintLayout = 149,
    kDlgRemoteSetup = 154,
    kDlgFindInFiles = 155,
    kDlgSearchReplace = 166,
    kDlgSettings = 171,
    kDlgNetLogin = 172,
};

// The control ids of the remote-drive dialog (template 154), row by row:
// three FTP rows, twelve network rows; the descriptions of the FTP rows
// come first, then those of the network rows.
inline constexpr int kRemoteFtpAddress[] = {1022, 1023, 1024};
inline constexpr int kRemoteFtpUser[] = {1025, 1026, 1027};
inline constexpr int kRemoteFtpPassword[] = {1028, 1029, 1030};
inline constexpr int kRemoteFtpDrive[] = {1032, 1033, 1034};
inline constexpr int kRemoteFtpPassive[] = {1102, 1103, 1104};
inline constexpr int kRemoteFtpLocalTime[] = {1105, 1106, 1107};
inline constexpr int kRemoteFtpFolder[] = {1079, 1080, 1081};
inline constexpr int kRemoteNetAddress[] = {1037, 1041, 1045, 1049, 1053, 1057, 1061, 1065, 1083, 1088, 1093, 1098};
inline constexpr int kRemoteNetDrive[] = {1036, 1040, 1044, 1048, 1052, 1056, 1060, 1064, 1082, 1087, 1092, 1097};
inline constexpr int kRemoteNetUser[] = {1038, 1042, 1046, 1050, 1054, 1058, 1062, 1066, 1084, 1089, 1094, 1099};
inline constexpr int kRemoteNetPassword[] = {1039, 1043, 1047, 1051, 1055, 1059, 1063, 1067, 1085, 1090, 1095, 1100};
inline constexpr int kRemoteDescription[] = {1068, 1069, 1070, 1071, 1072, 1073, 1074, 1075,
                                1076, 1077, 1078, 1086, 1091, 1096, 1101};

inline constexpr int kRemoteKeyCode = 1035;

// The colour items of the settings dialog (template 171): each button
// picks one colour and its sample edit shows it. The first thirteen are
// the list colours (ontitle, oftitle, onselct, ofselct, flback, pass1,
// pass2, normal, folder, hiden, system, rdonly, exefile), then txchar and
// the first text background.
struct ColourItemIds {
    int button;
    int sample;
};
inline constexpr ColourItemIds kSettingsColours[] = {
    {1121, 1056}, {1122, 1057}, {1055, 1058}, {1123, 1059}, {1130, 1066}, {1133, 1076}, {1134, 1077},
    {1124, 1060}, {1125, 1061}, {1126, 1062}, {1127, 1063}, {1128, 1064}, {1129, 1065},
    {1131, 1067}, {1132, 1079},
};
inline constexpr int kSettingsListColourCount = 13;

// The template of `id`; null for an id no template has.
const platform::DialogTemplate* findDialogTemplate(int id);

}  // namespace res
