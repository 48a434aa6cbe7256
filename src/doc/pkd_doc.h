#pragma once
// CPkdDoc: the one document of the program and the meeting point of all
// subsystems. It holds the settings, the current folder and file of each
// list, the active list, the type code of what is shown and the shared
// buffers; every pane reaches it through g_doc and uses its members by
// name. The class spreads over pkd_doc_*.cpp files by concern.
//
// The document is Qt-free: it reaches the user through platform::UiServices.

#include <string>

class CPkdDoc {
public:
    CPkdDoc();
    ~CPkdDoc();
    CPkdDoc(const CPkdDoc&) = delete;
    CPkdDoc& operator=(const CPkdDoc&) = delete;

    // --- File types and path helpers (pkd_doc_file_types.cpp) ---

    // The file-type code of a name or path: 0 for an empty name, else the
    // code its last four characters give (99 for anything unknown).
    int FileTypeOfName(std::string name) const;
    // 1, 2 or 3 when the path lies on the drive of a configured FTP slot.
    int FtpDriveOfPath(std::string path) const;
    // The path under which the text pane shows the active list's current
    // file: the work file "TMP\PelkadE<n>.<ext>" for marked and compressed
    // forms, else the path itself.
    std::string MarkedTempName(int n) const;
    // A part of a path by mode: 1 name, 2 name without extension, 3 folder,
    // 4 name without the extension's mark, 5 extension, 6 path without
    // extension. The extension is that of the file name, never of a folder.
    static std::string SplitPath(const std::string& path, int mode);
    // Changes the process's working folder; a failure is ignored.
    static void ChangeDirectory(const std::string& path);

    // --- Text decodings and file cipher (pkd_doc_decode.cpp, pkd_doc_cipher.cpp) ---

    // --- Members (Shift-JIS strings) ---

    std::string sys_val[60];       // system settings entries, by position
    std::string sys_tag[60];
    std::string picture_file[5];   // user picture extensions, 4 characters each
    std::string cur_path_1;        // current file of list 1
    std::string cur_path_2;        // current file of list 2
    std::string prog_dir;          // program folder, no trailing backslash
    int active_side = 0;           // 1 when list 1 is active
    int src_view = 0;              // 1 while a file is shown as source
    int doc_kind = 0;              // file-type code of what is shown
};

// The process's document, set by the constructor.
extern CPkdDoc* g_doc;

// System settings entries of the FTP pseudo-drive slots ("ftp1" to "ftp3").
constexpr int kSysFtp1 = 26;
