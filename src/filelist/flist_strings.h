#pragma once
// String-table ids of the file lists (res/strings/filelist.txt).

namespace filelist {

inline constexpr int kStrNameAsc = 108;         // " 名前 ↓"
inline constexpr int kStrNameDesc = 109;        // " 名前 ↑"
inline constexpr int kStrNameHead = 105;        // " 名前 n"
inline constexpr int kStrSizeHead = 106;        // "  容量 s"
inline constexpr int kStrDateHead = 107;        // " 日付 d   時間"
inline constexpr int kStrSizeAsc = 110;
inline constexpr int kStrSizeDesc = 111;
inline constexpr int kStrCannotOpenDrive = 143;   // "ドライブを開くことができません"
inline constexpr int kStrFetchingInfo = 144;      // "情報取り出し中"
inline constexpr int kStrCannotOpenFolder = 145;  // "フォルダを開くことができません"
inline constexpr int kStrDriveHead = 153;
inline constexpr int kStrKindHead = 154;          // "種類"
inline constexpr int kStrFreeHead = 155;
inline constexpr int kStrTotalHead = 156;
inline constexpr int kStrNotOnFtp = 159;          // "ftpサイトではできません"
inline constexpr int kStrExtAsc = 200;
inline constexpr int kStrExtDesc = 201;
inline constexpr int kStrStartFolderQuestion = 205;
inline constexpr int kStrStartFolderCaption = 206;
inline constexpr int kStrExitFolderQuestion = 207;
inline constexpr int kStrAbortQuestion = 330;     // "中止しますか？" (frame strings)
inline constexpr int kStrFolderHead = 356;
inline constexpr int kStrFolderDesc = 357;
inline constexpr int kStrFolderAsc = 358;
inline constexpr int kStrCompareLegend = 380;
inline constexpr int kStrFtpNameRefused = 9701;   // a server name refused as unsafe
inline constexpr int kStrFtpListingCut = 9709;     // a server listing cut at its size bound
inline constexpr int kStrFtpListingStopped = 9710; // a server listing stopped with Esc
// The user folders of the drive list.
inline constexpr int kStrDesktop = 9702;
inline constexpr int kStrOneDrive = 9703;
inline constexpr int kStrDocuments = 9704;
inline constexpr int kStrMusic = 9705;
inline constexpr int kStrPictures = 9706;
inline constexpr int kStrVideos = 9707;
inline constexpr int kStrDownloads = 9708;

}  // namespace filelist
