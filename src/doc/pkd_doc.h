#pragma once
// CPkdDoc: the one document of the program and the meeting point of all
// subsystems. It holds the settings, the current folder and file of each
// list, the active list, the type code of what is shown and the shared
// buffers; every pane reaches it through g_doc and uses its members by
// name. The class spreads over pkd_doc_*.cpp files by concern.
//
// The document is Qt-free: it reaches the user through platform::UiServices
// (`ui`), its panes through doc::DocView and its neighbours (file-open
// dispatcher and address opener) through
// doc::DocServices (`services`). Both pointers are set by whoever creates
// the document; while one is null its calls are skipped.

#include "codecs/archive/archive_path.h"
#include "codecs/archive/extract_target.h"
#include "codecs/cipher/cipher_codec.h"
#include "convert/char_convert.h"
#include "convert/sheet/cell_store.h"
#include "doc/cipher_key_prompt.h"
#include "doc/doc_services.h"
#include "doc/doc_view.h"
#include "doc/net_login_prompt.h"
#include "doc/pkd_doc_save_dialogs.h"
#include "doc/settings_ui.h"
#include "doc/web_save_prompt.h"
#include "codecs/image/picture.h"
#include "platform/background_copy.h"
#include "platform/bitmap_types.h"
#include "platform/clock.h"
#include "platform/command_target.h"
#include "platform/dynamic_library.h"
#include "platform/internet.h"
#include "platform/large_buffer.h"
#include "platform/process.h"
#include "platform/win_types.h"
#include "platform/zeroed_allocator.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class RunningCopies;
class SharedBlock;
class UiServices;
}  // namespace platform
namespace codecs::image {
struct Picture;
struct CropMargins;
}  // namespace codecs::image
namespace doc {
class SearchPattern;
}  // namespace doc

// The name of the instance block every running copy opens.
inline constexpr const char* kInstanceBlock = "pkddumy";

// The text pane's rich text as it streamed it out, under the program
// folder; a rich-text save copies it over the target.
inline constexpr const char* kRtfWorkFile = "\\TMP\\Pelkad_tmp.rtf";
// The shown picture as a JPEG, under the program folder, for the PDF
// writer to wrap.
inline constexpr const char* kJpegWorkFile = "\\TMP\\Pelkad1.jpg";

// The folder the work-folder option (use_tmp) makes archives in. Drive C:
// is the user's home folder, so this is "ARCHTMP" there.
inline constexpr const char* kArchiveStagingFolder = "C:\\ARCHTMP\\";

// Sizes of the fixed tables.
inline constexpr int kTextBufInitial = 90000;
inline constexpr int kTableRows = 2000;
inline constexpr int kTableCols = 100;
inline constexpr int kCompareEntries = 9000;
// mb_buf: a converted character, or the folder the LZH extraction wrote
// its last file into (its path as the archive gives it, cut to fit).
inline constexpr std::size_t kMbBufSize = 1024;

// The image display record the text pane keeps a twin of: the first int
// holds the record's own size (196 bytes).
struct ImageDisplayState {
    int size = 196;
    int mode = 0;      // 9: a fitted display mode the zoom commands leave
    int mode_arg = 0;  // companion of mode
    int rule = 0;      // rule switch of the image display (vertical rules)
    int fields[45] = {};
};
static_assert(sizeof(ImageDisplayState) == 196);

// The unzip library's entry "UnZip": window, command line, output buffer
// and its size; the library's result code.
using UnZipEntry = int (*)(void* window, const char* command, char* output, DWORD size);

class CPkdDoc : public platform::CommandTarget {
public:
    // Claims a slot in the instance block of this name ("" claims none and
    // leaves inst_no 0: tests pass a name of their own or "" so they never
    // touch a running program's block) and joins the copies running on the
    // program folder (WhileOnlyCopy). Reads no settings file. `ui`
    // receives the memory message when the text buffer cannot be had.
    explicit CPkdDoc(platform::UiServices* ui = nullptr, std::string instanceBlock = kInstanceBlock);
    // Marks the instance slot ended and, under the exit-time save condition
    // (settings loaded, no_autosave 0, window height above 50), writes
    // "Pelkad.sys" and "Pelkad.inf", each unless the last load found it
    // there but unreadable (sys_unreadable, inf_unreadable).
    ~CPkdDoc() override;
    CPkdDoc(const CPkdDoc&) = delete;
    CPkdDoc& operator=(const CPkdDoc&) = delete;

    // --- Document core (pkd_doc.cpp) ---

    // The framework's new-document step: empties the text buffer and the
    // active side's current path while a file is shown. Always TRUE.
    BOOL OnNewDocument();
    // The save query before the document closes: lets the text pane ask
    // about a changed text (save_query), then asks while the clock is
    // shifted. TRUE lets the document close.
    BOOL SaveModified();
    // update_mode 6 and a view update: list rebuild without a text reload.
    void RequestRedisplay();
    // Calls OnUpdate of every attached pane, in attach order.
    void UpdateAllViews();
    // Attaches a pane (list 1, list 2, text pane in that order); detaching
    // is needed only by panes that die before the document.
    void AddView(doc::DocView* view);
    void RemoveView(doc::DocView* view);
    // Grows text_buf to at least `capacity` bytes, keeping its content;
    // false (buffer unchanged) when memory runs out.
    bool GrowTextBuf(int capacity);
    // Opens again what is shown, with mode 0: img_tmp_path when set, else
    // the active side's current path.
    void ReloadDocument();
    // The active side's current path (cur_path_1 when active_side is 1).
    std::string& ActivePath();
    // Runs `work` when no other copy of the program runs on this settings
    // folder (the one the document found at its construction), so that
    // work on the shared work folder never pulls files from under another
    // copy; whether it ran.
    bool WhileOnlyCopy(const std::function<void()>& work) const;

    // --- Settings files (pkd_doc_settings_sys.cpp, pkd_doc_settings_inf.cpp,
    //     pkd_doc_timer_file.cpp) ---

    // Reads "Pelkad.sys", "Pelkad.tmr" and "Pelkad.inf" (creating missing
    // ones with their defaults) into the members. A file that is there but
    // cannot be read is left as it is and its defaults serve; when that is
    // newly so for "Pelkad.sys" or "Pelkad.inf", one message box through
    // `ui` names the files.
    void LoadSettings();
    // Runs LoadSettings on first use only; how 1 also switches list_split
    // to 3 (below 9), how 2 leaves settings_loaded 0.
    void EnsureSettingsLoaded(int how);
    // Writes "Pelkad.sys" (scrambled, owner-only) from sys_val and posi; a
    // posi value beyond what the file holds is written as the nearest one
    // it holds. A written file clears sys_unreadable.
    void SaveSysSettings();
    // Writes the default "Pelkad.tmr" and sets the thirty timed slots to it.
    void WriteDefaultTimerFile();
    // Parses a display settings text into the members.
    void ParseInfText(const char* text, int len);
    // Writes "Pelkad.inf" from the members, each number as the nearest
    // value its field holds. A written file clears inf_unreadable.
    void SaveInfSettings();
    // The display settings text SaveInfSettings writes.
    std::string InfSettingsText() const;
    // The plain (unscrambled) text SaveSysSettings writes; resets sys_tag.
    std::string SysSettingsText();
    // The font code's letters as (character set x 256) + family + pitch.
    int FontCodeToLogFont(char pitch, char charset, char family) const;
    // "[pcf]" for a character set and a pitch-and-family value.
    static std::string LogFontToFontCode(BYTE charset, int pitchAndFamily);
    // The font-size letter of the shown document, and its inverse.
    char FontSizeLetter() const;
    void SetFontSizeLetter(char c);

    // --- Option toggles (pkd_doc_toggles.cpp) ---
    // Each command flips or steps its member; the update handlers set the
    // enable and check state. All are registered in the command map under
    // their command ids (res/command_ids.h).

    void OnKeepFileDate();
    void OnUpdateKeepFileDate(platform::CmdUI& ui);
    void OnConfirmOverwrite();
    void OnUpdateConfirmOverwrite(platform::CmdUI& ui);
    void OnViewNoContent();
    void OnUpdateViewNoContent(platform::CmdUI& ui);
    void OnTextSjisFixed();
    void OnUpdateTextSjisFixed(platform::CmdUI& ui);
    void OnTextLatinFixed();
    void OnUpdateTextLatinFixed(platform::CmdUI& ui);
    void OnTextUtf8();
    void OnUpdateTextUtf8(platform::CmdUI& ui);
    void OnTextBase64();
    void OnUpdateTextBase64(platform::CmdUI& ui);
    void OnTextEuc();
    void OnUpdateTextEuc(platform::CmdUI& ui);
    void OnTextBinHex();
    void OnUpdateTextBinHex(platform::CmdUI& ui);
    void OnTextUnicode();
    void OnUpdateTextUnicode(platform::CmdUI& ui);
    void OnSpacesToTabs();
    void OnUpdateSpacesToTabs(platform::CmdUI& ui);
    void OnTabsToSpaces();
    void OnUpdateTabsToSpaces(platform::CmdUI& ui);
    void OnShowWideSpaces();
    void OnUpdateShowWideSpaces(platform::CmdUI& ui);
    void OnAutoColumnWidth();
    void OnUpdateAutoColumnWidth(platform::CmdUI& ui);
    void OnHeadOnly();
    void OnUpdateHeadOnly(platform::CmdUI& ui);
    void OnLineSpacingByIndent();
    void OnUpdateLineSpacingByIndent(platform::CmdUI& ui);
    void OnLineSpacingByTallest();
    void OnUpdateLineSpacingByTallest(platform::CmdUI& ui);
    void OnRuleDrawKeys();
    void OnUpdateRuleDrawKeys(platform::CmdUI& ui);
    void OnAccountControl();
    void OnUpdateAccountControl(platform::CmdUI& ui);
    void OnKeyNotSaved();
    void OnUpdateKeyNotSaved(platform::CmdUI& ui);
    void OnCipherFileNames();
    void OnUpdateCipherFileNames(platform::CmdUI& ui);
    void OnWrap();
    void OnUpdateWrap(platform::CmdUI& ui);
    void OnZoomIn();
    void OnUpdateZoomIn(platform::CmdUI& ui);
    void OnZoomOut();
    void OnUpdateZoomOut(platform::CmdUI& ui);
    void OnFontToggle();
    void OnUpdateFontToggle(platform::CmdUI& ui);
    void OnViewRichText();
    void OnUpdateViewRichText(platform::CmdUI& ui);
    void OnVerticalRules();
    void OnUpdateVerticalRules(platform::CmdUI& ui);
    // The list keys O, R and the image rotation of the font toggle.
    void ToggleImageOption();
    void ToggleMediaRepeat();
    void StepImageRotation();

    // --- Services of the image and archive codecs and of the converters ---
    // Short entries into the codecs/ and convert/ libraries, each in its own
    // pkd_doc_*.cpp; the ones not defined yet come with their codecs.

    // Reads a picture file into img_bits and img_info; 0, -1 failure, -3 a
    // file that is not a BMP above the bmpfile limit.
    int LoadImageFile(std::string path, int cmyk);
    // Writes the picture in the save format (a doc::PictureFormat); false
    // when nothing was written (the reason shown).
    bool SaveImageAs(std::span<const unsigned char> bits, const BitmapInfo& info,
                     const std::string& path, int format);
    // A picture file as a BMP file; 0 or -1.
    int ConvertImageToBmp(const std::string& source, const std::string& target);
    // Extracts a ZIP archive (mode 0 own decoder, 3 the library when
    // loaded); with no target, the first entry into `memory`. A count, a
    // negative failure, -9 out of memory. With `existingFile` (the list's
    // extraction into a folder the user sees) a file that is there is
    // replaced only as it answers, and the entries left out are reported
    // (ReportUnextracted).
    int ExtractZip(int mode, const std::string& archive, const std::string& target, int inputLen,
                   int outputLimit, std::vector<char>* memory,
                   const codecs::archive::ExistingFileQuestion& existingFile = {});
    // Mode 0 extracts an LZH archive into the folder, which becomes the
    // current folder (the own decoder's: the last file's folder in it);
    // mode 1 adds a name through the LZH library. 0 or the library's
    // result; -1 when the archive cannot be read, or for mode 1 without
    // the library. A damaged archive is reported in a box and gives 0.
    // `existingFile` and the report of what was left out as for ExtractZip.
    int RunLzhCommand(const std::string& archive, const std::string& target, int mode,
                      const codecs::archive::ExistingFileQuestion& existingFile = {});
    // A box naming the entries an extraction left out: names no file can
    // take, and later entries of a name the archive gives twice. Nothing
    // when both are empty.
    void ReportUnextracted(const std::vector<std::string>& refused, const std::vector<std::string>& duplicates);
    // Packs by kind and finishes the job (pkd_doc_compress.cpp): 0 the
    // active path (a file, or a folder's entries) into the path + ".zip",
    // which the active list then names and the views show; 10 the same
    // without the view update; 3 as 0 into the path with ".rtz" for its
    // last four characters; 2 the staged picture into "TMP\Pelkad1.bmz";
    // 4 the rich text staged as "TMP\" + name + ".rtf" for the ".rtz"
    // src_path, copied over it (a read-only target as the user answers),
    // the work files deleted; 5 the staging folder "TMP\ARCHTMP" into
    // "temp.zip" in it. With use_tmp, kinds 0 and 10 pack into
    // kArchiveStagingFolder. 1 done; 0 a missing path (no message), an
    // FTP pseudo-drive, a packing error or a refused copy (messages).
    int CompressToZip(int kind);
    // Packs `file` (a name in the working folder, or "*.*" for all its
    // entries) into exactly `archive`: through the ZIP archiver library
    // when it loads and `ownWriter` is 0 (0, 1 to 3 the entry that
    // refused), else through CreateArchive (0 or -1).
    int ZipWithLibrary(const std::string& archive, const std::string& file, int ownWriter);
    // Makes an archive (0 LZH, refused with string 355; 1 ZIP named after
    // the first input; 2 ZIP named `name`) of inputs[1...], names relative
    // to the working folder (inputs[0] is not an input). The archive is
    // written beside its name and replaces it only when whole. 0 (also
    // when there was nothing to pack) or -1: kind 0, a codec error (its
    // code shown even when `quiet`), or a stop with Esc. Symbolic links
    // are not followed nor stored; unless `quiet` a box names them.
    int CreateArchive(int kind, const std::vector<std::string>& inputs, const std::string& name, BOOL quiet);
    // The name CreateArchive gives the archive of these arguments.
    std::string CreatedArchiveName(int kind, const std::vector<std::string>& inputs, const std::string& name) const;
    // Renders a file as Shift-JIS text into aux_buf from out_pos; the length.
    int ConvertFileToText(std::string path, int ruled, int forceHtml);
    // convert::ConvertCharToSjis under the user's Shift-JIS-fixed switch,
    // the result in mb_buf's first two bytes.
    int ConvertCharToSjis(unsigned char c1, unsigned char c2, unsigned char c3, int code, int guard);
    // Fills cid_start, cid_sjis and cid_sym afresh.
    void BuildCidToSjisTable();
    // A character identifier (high * 256 + low) as its Shift-JIS code.
    void CidToSjis(unsigned char* high, unsigned char* low) const;

    // --- Archive paths, ZIP extraction and inflate (pkd_doc_zip.cpp) ---
    // Thin entries into codecs/archive: archive_path.h for the path
    // helpers, zip_extract.h and inflate.h for ExtractZip (declared above)
    // and InflateViaZip.
    static std::vector<unsigned char> DoubleByteMask(std::string_view text);
    static void AddZipEntries(std::string_view path, std::vector<codecs::archive::ZipEntryInfo>& entries,
                              std::vector<std::string>* links = nullptr);
    // Inflates the raw deflate data buf[0, len) in place: buf then holds
    // the n decoded bytes, n the result; at most outMax bytes, and for
    // mode 1 at most 256, for modes other than 1 and 2 at most 64 bytes per
    // input byte (plus 38). Negative for damaged data. buf must hold
    // outMax + 1 bytes.
    int InflateViaZip(BYTE* buf, int len, int outMax, int mode);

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

    // The copy step of the file-open dispatcher: copies the converted text
    // (aux_buf, text_len bytes and a zero byte) into text_buf from `start`
    // on, decoded by text_form (UTF-8, Base64, EUC, JIS, then UTF-16 when
    // 10 is added; with no form, the plain copy that tidies control bytes).
    // text_buf must already hold text_cap bytes; no write goes past them.
    // Returns the new text_len (start included); a zero byte follows.
    int CopyConvertedText(int start);

    // The other form of an enciphered name: direction 0 turns a shown name
    // (plain + "@Enc" before the dot) into its stored name ("#~$_" + the
    // enciphered part after the folder); any other direction the reverse.
    // A name without the form's marker, a name that cannot be enciphered
    // (256 bytes or more), a wrong key or no key give the name unchanged.
    std::string SwitchCipheredName(std::string name, int direction);
    // Direction 0: the enciphered text of a name part (a part of 256 bytes
    // or more comes back as it is); 1: the deciphered name with "@Enc"
    // appended. Without a usable key, "#~$_" followed by the input.
    std::string CipherFileName(std::string name, int direction);
    // Turns a marked file into its plain work file or a file into a marked
    // form, by mode (0 decipher for viewing, 1 encipher, 2 encipher the
    // document's text, 3 compress and encipher, 4 compress, 5 decipher into
    // `target`, 6 and 7 as 0 and 1 with cipher_fixed_key, 8 ".rtz", 11 and
    // above compress with sub-mode mode - 10). Returns 9 when the key code
    // was asked for and entered, 0 on success, -1 when the output cannot be
    // written (or an overwrite was refused), -2 without a usable key or a
    // name that does not qualify. On success src_path names the file made.
    int CipherFileContents(int mode, std::string path, std::string target);

    // The text search language (doc/text_search*.h, pkd_doc_search.cpp).
    // PrepareSearchPattern refuses a find or replacement text beyond the
    // search's work areas with a message and returns doc::kSearchTooLong;
    // SearchText returns it too and does nothing for such texts. SearchText
    // takes the prepared pattern and replacement compiled once
    // (doc::SearchPattern), as a caller that searches text after text with
    // them keeps it.
    static int DecodeSearchEscapes(std::string* text, int mode);
    int PrepareSearchPattern(std::string text, std::string* pattern, std::string* replacement,
                             char kind);
    static int SearchText(const char* text, char* out, const doc::SearchPattern& pattern, int* text_pos,
                          int* out_pos, int text_end, int out_cap, int* options, int* hit_pos, int* hit_len,
                          int max_hits, int scan_mode);

    doc::CipherKeyPrompt* key_prompt = nullptr;    // asks for a key code not stored
    // The parameter set of cipher modes 6 and 7, in the form of a key
    // entry; the same in every installation that exchanges such files.
    // Read from "Pelkad.fxk" in the program folder when present.
    std::string cipher_fixed_key{codecs::cipher::kFixedKeyEntry};
    int cipher_submode = 0;   // mode - 10 of the last compress-only call above 10

    // --- Settings commands (pkd_doc_settings_commands.cpp,
    //     pkd_doc_remote_settings.cpp) ---
    // Registered in the command map under their command ids; all are
    // always enabled. The dialogs come through settings_ui, which the
    // application sets; while it is null the dialog commands do nothing.

    // The settings dialog: OK writes the fonts, sizes and memory limits
    // back and saves "Pelkad.inf"; Cancel restores every colour the
    // dialog's buttons changed.
    void OnSettings();
    // The per-type programs (entries 1 to 9) and the jump records (11 to
    // 25, then the schedule file) in a message box.
    void OnShowAssociations();
    void OnShowJumps();
    // Opens "Pelkad.tmr" in the text pane for editing.
    void OnTimerSettings();
    // The FTP and network pseudo-drive slots and the key code in the
    // remote-drive dialog; OK rebuilds the slots and saves "Pelkad.sys".
    void OnRemoteSettings();
    // A field of a pseudo-drive slot: 0 host, 1 user, 2 password, 3 base
    // folder; "" for any other field.
    static std::string ParseFtpAddress(std::string_view slot, int field);
    // The server path of a pseudo-drive path (X:\dir\a) on a slot with
    // this base folder: "/" + base + "/dir/a", each backslash read as "/".
    static std::string FtpServerPath(std::string_view base, std::string_view path);
    // Whether a name from a server listing may be used as one path
    // component: not empty, "." or "..", at most 255 bytes, no separator
    // and no control byte.
    static bool IsSafeFtpName(std::string_view name);
    // The server path of a path on an FTP pseudo-drive: the slot's base
    // folder + the rest of the path with "/" separators.
    std::string FtpServerPathOf(const std::string& path) const;
    // The string that tells how a folder listing ended early: cut at its
    // bound or stopped by the user; 0 for a complete one.
    static int FtpListingEndString(platform::FtpListing::End end);
    // The bounds of the document's folder listings: those of a list of
    // `flist` rows (platform::rowBoundListLimits), Esc polled while one
    // arrives.
    platform::FtpListLimits FtpListBounds() const;
    // Whether `listing` is whole; else the frame title says why it is not.
    bool ListedWhole(const platform::FtpListing& listing);
    // A server folder's listing (`folder` a path on an FTP drive) within
    // FtpListBounds; empty and complete when the server refused it.
    platform::FtpListing ListFtpFolder(const std::string& folder);

    doc::SettingsUi* settings_ui = nullptr;
    // Asks for the user and password of a network share (the list rebuild).
    doc::NetLoginPrompt* login_prompt = nullptr;
    // The work-folder copy of a file on a share nothing has mounted, or ""
    // (the status bar says why) when it could not be copied.
    std::string CopyShareFile(const std::string& unc);

    // --- Members (Shift-JIS strings; construction values as given) ---

    platform::UiServices* ui = nullptr;      // questions and status texts
    doc::DocServices* services = nullptr;    // neighbours (dispatcher, ...)

    // Run flags
    BOOL esc_abort = 0;
    int xls_colmode = 0;
    int macro_start = 0;
    int redraw_lock = 0;
    int text_form = 0;   // units: 1 UTF-8, 2 Base64, 3 EUC, 4 JIS; +10 UTF-16
    BOOL list_utf8 = 0;
    BOOL open_busy = 0;

    // Options kept in the display settings file
    BOOL sclic = 1;
    BOOL fdrag = 0;
    BOOL reset_vmode = 0;
    BOOL fsover = 0;
    BOOL fshell = 1;

    // Image display state
    ImageDisplayState img_state;
    int img_zoom = 5;
    int jpeg_cmyk = 0;
    int img_rotate = 0;
    int img_turn = 0;
    int img_zoom_fine = 0;
    BOOL img_o_flag = 0;

    // Unzip library: both 0 while the library is absent
    platform::DynamicLibrary unzip_dll;  // "libunzip32.so" in the program folder, when there
    UnZipEntry unzip_proc = nullptr;

    // Folder-walk totals
    int walk_depth = 0;
    int walk_files = 0;
    int walk_wraps = 0;
    std::int64_t walk_bytes = 0;

    // --- Folder and file operations for the lists (pkd_doc_file_ops*.cpp) ---
    // Local paths are system paths; with `ftp` 1 a path on a configured FTP
    // pseudo-drive goes to the server of the open connection instead (the
    // removals and the tree delete also need ftp_connected). None of them
    // follows a symbolic link: a link is removed as a link, never entered.

    // Flips fdrag (dragging files copies them); checked while it is 1.
    void OnDragCopy();
    void OnUpdateDragCopy(platform::CmdUI& cmd);
    // Makes a folder current (a bare "C:" means its root): 0, -1 when it
    // cannot be entered, 1 and nothing done when `skip` is non-zero.
    int ChangeFolder(std::string path, int ftp, int skip);
    // Removes an empty folder: 0 or -1.
    int RemoveFolder(std::string path, int ftp);
    // Removes a file (mode 2: nothing, 0); a local one is first backed up
    // (BackupBeforeRemoval) and, in mode 1, made writable when it is
    // read-only and tried once more. 0 or -1.
    int RemoveFile(std::string path, int mode, int ftp);
    // A file or folder removed with the user's confirmations. mode: 0
    // normal (a non-empty folder is confirmed), 1 forced, 2 skip; ask_files
    // 0 asks "delete all?" for each file, 2 asks by name, any other value
    // asks nothing; `quiet` suppresses every box. `limit` bounds the
    // entries visited in one folder ("." and ".." counted).
    void DeleteEntry(std::string path, int is_folder, int mode, int ask_files, int quiet, int ftp, int limit);
    // Everything inside a folder (the folder itself stays for the caller):
    // 0 done, -1 not entered or not listed, -2 an FTP folder listed nothing.
    int DeleteFolderTree(std::string folder, int mode, int ask_files, int quiet, int ftp, int limit);
    // Adds the files below a folder to walk_files and walk_bytes (walk_wraps
    // counts the additions after which the total reads negative, or its
    // high half is zero and its low half went down); the caller resets the
    // counters. A level deeper than 30 is not entered. walk_depth is
    // back where it was when the call returns. 0 done, -1 not entered or
    // not listed, -2 stopped with Esc.
    int WalkFolderTree(std::string folder, int ftp);
    // The dated copy of a local file in the backup folder ("name_" + the
    // day's first free letter + MMDD + "~." + extension; the copy under the
    // next letter is removed). Within a tree delete only the first
    // kTreeBackupBytes are backed up, and the user is told once when the
    // rest is not. Files in the backup folder itself are not copied.
    // 0 copied or not needed, else the copy's error.
    int BackupBeforeRemoval(const std::string& path);
    // Shows a text in the main window's title bar; set by the frame.
    std::function<void(const std::string&)> show_frame_title;
    static constexpr std::int64_t kTreeBackupBytes = 64ll << 20;

    // Tables that start as zeros untouched (platform::ZeroedAllocator): a
    // start that never uses them pays no page for them.
    using ZeroedInts = std::vector<int, platform::ZeroedAllocator<int>>;

    // List compare
    std::vector<char> cmp_names;
    ZeroedInts cmp_size = ZeroedInts(kCompareEntries);
    ZeroedInts cmp_time = ZeroedInts(kCompareEntries);
    ZeroedInts cmp_mark_a = ZeroedInts(kCompareEntries);
    ZeroedInts cmp_mark_b = ZeroedInts(kCompareEntries);
    int cmp_state = 0;
    int cmp_side = 0;

    // Pane exchange
    int wheel_req = 0;
    int page_lines = 1000;
    int screen_lines = 32;
    BOOL bar_table = 0;
    int img_src_w = 0;
    int img_src_h = 0;
    int f_list_d = 0;
    BOOL force_table = 0;

    // Archive memory input and output
    int zip_mem_len = 0;
    int unzip_mem_max = 0;
    int zip_entry_time = 0;
    // The attribute byte of the file entry being written into its central
    // header; 0 again after each file (pkd_doc_archive_create.cpp).
    unsigned zip_entry_attr = 0;
    int zip_in_end = 0;             // end of the memory input reached
    std::vector<char> zip_mem_out;  // the memory output buffer

    // Converter and image buffers' owners
    BOOL aux_buf_own = 0;
    int img_bits_owner = 0;  // 0 none, 1 heap, 2 local-memory handle

    // Media, keys and view commands
    BOOL auto_view = 0;
    int view_cmd = 0;
    int media_state = -1;
    BOOL recording = 0;
    int play_pos = 0;
    int play_len = 0;
    int play_unit = 0;
    BOOL shift_down = 0;
    BOOL ctrl_down = 0;

    // Display protocol
    int view_req = 0;     // text pane request, reset by the text pane
    int update_mode = 0;  // bit 0 text pane, bits 1 and 2 the lists
    int save_query = 0;
    static constexpr int kNothingShown = 0;
    int doc_state = kNothingShown;  // > 0 a file shown
    bool ShowsAFile() const { return doc_state != kNothingShown; }
    int doc_kind = 0;     // file-type code of what is shown

    // Converter switches
    int html_mode = 0;
    BOOL html_flag = 0;

    // Names and edit state
    std::string open_name;
    std::string block_clip;
    int block_width = -1;
    BOOL from_url = 0;
    int pane_mode = 0;
    int inst_no = 0;      // this copy's instance slot, 0 to 254
    BOOL line_sp_lead = 0;
    int nav_code = 0;
    int first_line = 0;
    BOOL text_cut = 0;    // a rich text was read only in part

    // Fonts and picture extensions
    std::string fnt[12];
    std::string picture_file[5];   // user picture extensions, 4 characters each

    // Paths
    std::string cur_path_1;        // current file of list 1
    std::string cur_path_2;        // current file of list 2
    std::string src_path;
    std::string aux_path;
    std::string media_path;
    std::string media_arg;
    std::string img_tmp_path;

    // Text buffers: text_buf.size() is the capacity, kept in text_cap;
    // text_len bytes used, then a zero byte.
    platform::LargeBuffer aux_buf;
    platform::LargeBuffer text_buf;
    std::vector<char> ins_buf;
    int text_len = 0;
    int text_cap = 0;

    // Memory settings
    int bmpdata = 0;
    int bmpfile = 0;
    int indata = 0;
    int outdata = 0;
    int n_tbl = 0;
    int r_tbl = 0;
    int n_char = 0;
    int n_tab = 8;
    int flist = 9001;
    int fhold = 19000;

    // Display switches
    BOOL vrule = 1;
    BOOL alt_font = 0;
    int wrap = 0;
    int rtf_reload = 0;
    int src_view = 0;          // 1 (or 2) while a file is shown as source
    int settings_loaded = 0;   // 9 once the settings files were read
    // The file was there but could not be read at the last load: the
    // defaults in memory must not replace what it holds (the cipher key
    // entry, the programs, the colours), so the exit-time save skips it.
    bool sys_unreadable = false;
    bool inf_unreadable = false;
    BOOL rtf_view = 1;
    BOOL table_rtf = 0;        // rich-text display of comma-separated tables
    int txtsiz = 0;
    int tblsiz = 0;
    int txtsiz_file = -1;
    int tblsiz_file = -1;
    int txt_height = 0;        // twips
    int tbl_height = 0;        // twips
    int show_opt = 0;

    // Run-time switches
    int list_sync = 0;
    int bk_color = 0;
    int pane_switch = 0;
    BOOL line_sp_max = 0;
    int read_seg = 0;
    BOOL use_tmp = 0;
    BOOL english = 0;
    int start_mode = 0;
    int list1_pane_id = 0;
    int list2_pane_id = 0;
    int browse_seq = 0;

    // Printing and streaming
    int prn_job = 0;
    int prn_prev = 0;
    // A text pane that can print is attached (its print commands are enabled).
    bool text_prints = false;
    int strm_pos = 0;
    int strm_mode = 0;
    int strm_end = 0;
    int hit_mark = 0;
    RECT list_area_rect;

    // Table grid: kTableRows x kTableCols cells, row-major. Clearing its
    // 800 KB cost every start 200 page faults.
    ZeroedInts table_grid = ZeroedInts(kTableRows * kTableCols);

    // The Adobe-Japan1 identifiers of PDF text to Shift-JIS (convert/char_convert.h)
    int cid_start[convert::kCidRows] = {};
    int cid_sjis[convert::kCidRows] = {};
    unsigned char cid_sym[convert::kCidSymbols] = {};

    // System settings entries
    std::string sys_val[60];       // system settings entries, by position
    std::string sys_tag[60];
    std::string web_hist[30];
    std::string cur_dir_1;
    std::string cur_dir_2;
    std::string prog_dir;          // program folder, no trailing backslash
    int active_side = 0;           // 1 when list 1 is active
    int focus_side = 0;
    int web_hist_pos = 0;
    int web_hist_top = 0;
    int web_hist_line[30] = {};

    // Colours (0x00BBGGRR)
    COLORREF normal = 0, hiden = 0, rdonly = 0, system = 0, folder = 0, exefile = 0;
    COLORREF onselct = 0, ofselct = 0, tx_back = 0, tx_color = 0, ontitle = 0;
    COLORREF oftitle = 0, flback = 0, txchar = 0;
    COLORREF mark_color = 0x7F7F01;
    COLORREF pass1 = 0, pass2 = 0;
    COLORREF back[7] = {};
    COLORREF clr[15] = {};
    std::string clr_codes;     // fifteen two-letter palette codes
    std::string clr_letters;   // their one-letter codes
    std::string clr_names;     // fixed-width name lists, 8 bytes a name
    std::string back_names;
    std::string item_names;

    // Fonts of the lists
    std::string profnt;
    std::string tblfnt;
    std::string btitle_name;
    std::string stitle_name;
    int btitle_size = 0;   // tenths of a point
    int stitle_size = 0;
    int bttlht = 18;
    int sttlht = 12;

    // View slots
    int list_img_state = 0;
    int text_slot = 0;
    int wheel_lock = 0;

    // Layout values: entries 1 to 12 are stored in "Pelkad.sys"
    int posi[13] = {};
    int& win_left = posi[2];
    int& win_top = posi[3];
    int& win_width = posi[4];
    int& win_height = posi[5];
    int& f_list_height = posi[6];
    int& txfmode = posi[7];

    // Timed entries: slot n (1 to 30) at index n - 1; time HHMM, 9999 empty
    int timer_time[30] = {};
    std::string timer_msg[30];

    // Frame and list state
    int list_split = 0;
    int no_autosave = 0;
    int side_view = 0;
    int sort_1 = 0;
    int sort_2 = 0;
    int dir_sort = 0;
    int auto_flag = 0;

    // Menu options
    BOOL space_to_tab = 0;
    BOOL tab_to_space = 0;
    BOOL show_wide_space = 0;
    int last_update_arg = 0;
    int table_mode = 0;
    BOOL no_display = 0;
    BOOL head_only = 0;
    BOOL text_browser = 0;
    BOOL sjis_fixed = 0;
    BOOL ascii_fixed = 0;
    BOOL html_conv = 1;        // the HTML converter switch
    BOOL keep_date = 0;
    BOOL key_nosave = 0;
    BOOL name_cipher = 0;
    BOOL toolbar_alt = 0;
    int col_width = 0;
    BOOL copy_newer = 0;
    int jump_target = 0;
    int jump_kind = 0;      // kind letter of a bracket reference followed
    std::string link_tail;  // what followed "::" in the link last followed
    BOOL rule_keys = 0;

    // Print and view exchange
    int prspace1 = 0;
    int prspace2 = 0;
    int prspace3 = 0;
    int meas_scale = 200;
    int link_flag = 0;
    int redraw_cnt = 0;
    int scroll_req = 0;
    int scroll_arg = 0;
    std::int64_t open_mtime = 0;   // seconds since 1970 of the file last opened
    RECT norm_rect;

    // Converter input
    std::vector<char> in_buf;                   // the file input buffer
    int read_size = 0;
    int read_aux = 0;
    int out_pos = 0;
    // The sheets' column widths, which the workbook readers and the sheet
    // output keep from one conversion to the next.
    platform::ZeroedPtr<convert::ColumnWidths> col_widths = platform::makeZeroed<convert::ColumnWidths>();
    unsigned char mb_buf[kMbBufSize] = {};

    // Document image
    codecs::image::PictureBits img_bits;
    int img_param = 0;
    int img_alloc_size = 0;
    int img_bits_size = 0;
    int img_hdr_size = 0;
    int sep_char = '0';
    BitmapInfo img_info;

    // Image marks and macro values
    int img_marks[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int macro_state = 0;
    int macro_vals[8] = {};
    int img_refresh = 0;

    // Internet: ftp_connected is 1 exactly while inet_session and
    // ftp_conn are open for the FTP slot ftp_slot (1 to 3).
    std::shared_ptr<platform::InternetSession> inet_session;
    std::shared_ptr<platform::FtpConnection> ftp_conn;
    std::shared_ptr<platform::HttpConnection> http_conn;
    BOOL ftp_connected = 0;
    int ftp_slot = 0;
    // The server's answer to the last command it refused (the connection's
    // message, with the server's reply line), for the user.
    std::string ftp_refusal;

    // --- Text pane exchange ---
    // 1: text_buf holds a rich-text file itself, streamed as RTF: set by
    // the file-open dispatcher when it reads one whole, cleared at each
    // opening; the table switch sets it for the grid style.
    int rtf_in_buf = 0;

    // --- Frame exchange (main frame and panes) ---
    // The process's command-line text: the arguments joined by blanks, as
    // the application read them; the frame empties it for a "$R" start.
    std::string cmd_line;

    // --- File-open dispatcher and the command-line argument
    //     (pkd_doc_open*.cpp; its FTP download and the address history
    //     are in the group of addresses and FTP access below) ---

    // The one road by which a file is shown or its text obtained. Modes: 0
    // and 3 to 8 show the file; 1 loads it without the final view update;
    // 2 shows it with the lists redisplayed; 9 and 10 collect its text for
    // the search in files (10 converts archives only); 12 gives the screen
    // text with a title line; 13 is 0 without reading the time stamp.
    // Returns 0 while an earlier call runs (nothing is changed) or when an
    // FTP download failed; else 1, also when nothing could be shown: the
    // reason is then the text. Problems with a file's content are written
    // into the text, never shown in a box.
    int OpenFileByType(std::string path, int mode);
    // The framework's open of the program's argument (and of a recent-file
    // entry once the settings are loaded): the start marks, an address, a
    // schedule or key-macro start file, a relative name taken from the
    // program folder, a file on an FTP pseudo-drive (frame timer 2).
    // Always TRUE.
    BOOL OnOpenDocument(const std::string& pathName);
    // Creates the hint file prog_dir + "\DUdumy.txt" when it is missing;
    // mode 2 does nothing while web_hist_line[0] is 0.
    void EnsureHintFile(int mode);
    // The hexadecimal-string pass over a PDF shown as source: rewrites the
    // text_len bytes of aux_buf in place, each "<hex>" string's byte pairs
    // as Shift-JIS characters (CidToSjis); text_len is the new length.
    void ConvertPdfHexStrings();

    // --- Saving the document and the save and open commands
    //     (pkd_doc_save*.cpp: backups, the writers, the file write, the
    //     save core, the commands) ---

    // The one save of what is shown: a dated backup of the old file, then
    // by the target's save kind a picture or rich-text hand-over, the
    // cipher, or the text buffer written by kind (text, CSV, rich-text
    // source); the FTP upload, the kept time stamp and the schedule
    // counter. Modes: 0 normal, 1 overwrite (text-like kinds only), 2 no
    // rich-text question, 3 rich text without questions, 11 bytes
    // unchanged, 99 the backup alone. 0 when saved, handed over or only
    // backed up; 1 when refused, cancelled or failed (the old file is then
    // whole). Every write goes to a temporary beside the target and is
    // renamed into place, keeping the target's permissions; a link's name
    // writes the file the link leads to, and a file with other hard links
    // is written in place, so all its names show the save.
    int SaveDocumentFile(std::string path, int mode);
    // Copies the rich text the text pane streamed out ("TMP\Pelkad_tmp.rtf")
    // over the target (mode 0 the path, 4 "TMP\TMP_<name>.rtf", 5
    // "TMP\<name>.rtf") and reopens it; 0, or -1 when the copy was refused.
    int SaveRichText(std::string path, int mode);
    // Saves and, on success, reopens the path as the active list's file
    // (mode 2); 1 when it was reopened, else 0.
    int SaveAndReopen(std::string path, int mode);
    // The overwrite question: 0 for an empty path, 1 when nothing of that
    // name exists, else string 218 with OK and Cancel (1 unless Cancel). A
    // file that exists but cannot be read is asked about too.
    BOOL ConfirmOverwrite(const std::string& path);
    // The name the shown text is saved under as screen text; may clear
    // src_view.
    std::string TextSaveName(std::string path);
    // Makes a marked (enciphered or compressed) file readable: the cipher's
    // work copy becomes "TMP\TMP_<name>" (owner-only, removed with the work
    // folder's cleaning) and src_path names the file to read. The cipher's
    // result.
    int OpenMarkedFile(std::string path);
    // The save kind of a target by its last four characters (1 ".bmp", 2
    // ".bmz", 3 ".rtf", 4 ".rtz", 6 ".csv", 7 ".png", 8 ".jpg", 9 "jpeg",
    // 10 ".xml", else 0 text).
    static int SaveKindOfName(const std::string& path);
    // The backup copy of a file for a letter and a date: the name without
    // extension, "_", a tag of the file's folder (so files of one name in
    // two folders keep their own copies), "_", the letter, month and day
    // ("%c%02d%02d"), "~." and the extension, in `backupFolder`.
    static std::string BackupName(const std::string& backupFolder, const std::string& path, char letter, int month,
                                  int day);
    // Copies the file to the first free backup letter of today (A to Z)
    // and deletes the copy of the letter after it; reports nothing. The
    // copy runs while the caller goes on (the file's content at the call);
    // it is complete when the result is destroyed.
    [[nodiscard]] platform::BackgroundCopy MakeBackupCopy(const std::string& path);
    // The bytes a save kind writes of a text (mode 11: unchanged; 6 CSV;
    // any other kind: byte 6 as ",", and kind 9 the rich-text source form).
    // They are the text itself (or its part before a NUL) when the form
    // changes no byte, else built in `storage`: a save of tens of
    // megabytes makes no copy of them.
    static std::string_view SavedTextBytes(std::string_view text, int saveKind, int mode, int srcView,
                                           std::string& storage);

    // The name the source copy proposes: "_A" before the extension, or
    // before "@Enc" in an enciphered name ("data@Enc.+txt" gives
    // "data_A@Enc.+txt").
    static std::string SourceCopyName(const std::string& path);

    // Commands (registered in the command map with their update handlers).
    void OnFileOpen();
    void OnSaveAs();
    void OnUpdateSaveAs(platform::CmdUI& cmd);
    void OnSaveScreenText();
    void OnUpdateSaveScreenText(platform::CmdUI& cmd);
    void OnSaveOverwrite();
    void OnUpdateSaveOverwrite(platform::CmdUI& cmd);
    void OnSaveSourceAs();

    // The file and input dialogs of the commands, set by the application;
    // while null the commands that need a dialog do nothing.
    doc::SaveDialogs* save_dialogs = nullptr;
    // The date of the backup names; tests set a clock of their own.
    platform::Clock* backup_clock = &m_systemClock;
    // The permission bits of an existing file (0644 for a new one).
    static unsigned KeptFileMode(const std::string& path);
    // The message of a write that failed with `error`: the disk's lack of
    // room, or a target that is read-only or in use.
    void ShowWriteFailure(int error, const std::string& target);

private:
    void RegisterSaveCommands();
    // String 378 and the size change ("\n    %d  -->  %d  ( - %d)").
    static std::string FormatSizeChange(std::uint64_t oldSize, std::uint64_t newSize);
    // A message box through `ui`; without one, OK for a notice and Cancel
    // for a question.
    int AskText(const std::string& text, unsigned flags);
    // The plain write of the text buffer (shrink and read-only questions,
    // the kind's bytes, the temporary-and-rename write); 0 or 1.
    int WriteSavedText(const std::string& target, int saveKind, int mode);
    // The rich-text kinds of the save core; may turn the local target and
    // the kind into the text save.
    int SaveRichTextKind(std::string& local, int& saveKind, int mode);
    // Copies a work file over a target, asking when it is read-only and
    // keeping its permissions; 0 or -1 (told).
    int CopyOverTarget(const std::string& source, const std::string& target);
    // The source copy: a plain copy asked about once when the target
    // exists, and the copy in the marked form the chosen name asks for.
    void CopySource(const std::string& source, const std::string& target);
    void CopySourceInMarkedForm(const std::string& source, const std::string& target);
    // The FTP upload of a save with its status text and refusal message.
    int UploadSavedFile(const std::string& path, const std::string& local);
    // Uploads the local target to the server path of an FTP pseudo-drive
    // path; false when there is no connection or the server refused it.
    bool PutFileOnFtpDrive(const std::string& path, const std::string& local);
    // The schedule counter and the settings reload after a save.
    void NoteSavedPath(const std::string& path);
    platform::SystemClock m_systemClock;

public:
    // --- end of the saving group ---

    // --- Document image: writing and the loader's steps ---
    // Writes rows as they are in a doc::PictureFormat, BMP to JPEG (the
    // JPEG codes bring other depths to 24 bits themselves) through the
    // atomic writer, so a failed write leaves the target as it was and
    // says why; an enciphered file's extension is refused with string 382.
    // False when nothing was written.
    [[nodiscard]] bool WriteImageFile(std::span<const unsigned char> rows, const BitmapInfo& info,
                                      const std::string& path, int format);
    // The bytes of a picture file through the atomic writer; a failure is
    // shown (ShowWriteFailure) and gives false.
    bool WriteImageBytes(const std::string& path, std::string_view bytes);
    // Wraps the JPEG file into a one-page PDF of width × height units
    // (codecs/image/pdf_writer.h) through the atomic writer. A PDF path
    // that does not end "pdf" is asked for in the save dialog first. A
    // missing JPEG, a size of 0 or below, a cancelled dialog or a refused
    // overwrite end it without a word; a write that fails or a picture too
    // large for the file's fields says so. The written PDF is then opened
    // and the active list shows it, unless the pane is busy with a view
    // request (it shows its result itself). False when nothing was written.
    bool SaveJpegAsPdf(std::string pdfPath, const std::string& jpegPath, int width, int height);
    // Frees the document image's block (owner 1) and leaves owner 0.
    void ReleaseImage();
    // Takes a decoded picture over as the document image, img_refresh 1.
    void TakeImage(codecs::image::Picture&& picture);
    // The margins a running key macro cuts from the picture (top, left,
    // bottom, right in units of 48 pixels).
    codecs::image::CropMargins MacroCrop() const;
    // Reads a whole picture file by the reader of its kind into the
    // document image and shows its status: 0, or -1 (string 152 in a box
    // when memory is short, 210 for a compressed bitmap beyond bmpdata, 237
    // appended to aux_buf when one cannot be extracted).
    int LoadPicture(int kind, std::string_view bytes);
    // --- end of the document image group ---

    // --- Addresses, web pages, FTP access, help and system information
    //     (pkd_doc_web*.cpp, pkd_doc_ftp*.cpp, pkd_doc_help*.cpp) ---
    // Network failures are caught around each call: the status pane says
    // what failed, a box shows libcurl's message (never a password), and
    // the connection is released.

    // 1, 2 or 3: the FTP slot ("ftp1" to "ftp3") whose drive begins the
    // path (compared over two characters), else 0.
    int FtpSlotOfPath(std::string_view path) const;
    // Makes the drive letters of the three FTP slots (X, Y, Z for a slot
    // without text) the process's FTP pseudo-drives.
    void ApplyFtpLetters() const;
    // Connects for the FTP slot of a pseudo-drive path: -1 no slot or no
    // host (no network call), 0 connected (already, to this very slot),
    // else what OpenInternetConnection gives. A connection of another
    // slot is closed first, so no caller reads or writes another server.
    int ConnectFtp(std::string path);
    // Opens the session and its connection: kind 2 FTP ("ftps://" before
    // the host asks for TLS; "host:port" a port of its own), any other
    // kind HTTP ("https://" TLS). 0 opened; -1 after the status text and
    // the error box.
    int OpenInternetConnection(std::string host, std::string user, std::string password, int kind, int passive);
    // Releases the FTP and HTTP connections and the session.
    void CloseInternet();
    // The server path of a pseudo-drive path (mode 0 and 1) or its bare
    // file name (mode 2); makes its folder (mode 1 the path itself, mode 0
    // by the look of the name) the connection's current folder, "/" when
    // the server refuses it.
    std::string EnterFtpFolder(std::string path, int mode);
    // The local copy "TMP\Pelkad_<name>" of a file on an FTP pseudo-drive,
    // or "" when nothing was downloaded (no bytes, Esc, a failure: then no
    // copy is left, never a short one). Connects to the path's slot when
    // the open connection is another's.
    std::string DownloadFtpFile(std::string path);
    // DownloadFtpFile over a connection of its own, closed afterwards: the
    // open connection (a list's, with its slot and current folder) is set
    // aside meanwhile and comes back untouched.
    std::string DownloadFtpFileApart(const std::string& path);

    // Appends an address to the browse history (30 entries, oldest dropped).
    void AddToHistory(std::string entry);
    // The position of an "adrs://" address (1,000,000 + position, seven
    // digits), -1 for a list ("%") or "file://" address, else 0.
    static int IsAddressText(std::string text);
    // Opens an address: "%<side><path>" in a list, "file://" in the list
    // that is not active, other addresses in the external browser or
    // fetched by the built-in one. A target other than a web or FTP
    // address is opened by the desktop only after the user confirms it.
    void OpenAddress(std::string address);
    // A "file://" address: the path shown through the file dispatcher in
    // the list that is not active.
    void OpenFileAddress(std::string address);
    // The system path a "file://" address names: the prefix and one
    // separator after it dropped, "/" turned into "\\".
    static std::string FileAddressPath(std::string address);
    // Fetches a page (kind 1 or 0: HTTP, 2: a file or folder on an FTP
    // server) into "TMP\Pelkadtmp.htm" and shows it as the second list's
    // current file, or offers a download for saving.
    void FetchWebPage(std::string host, std::string object, int kind, std::string user, std::string password);
    void OnTextBrowser();
    void OnUpdateTextBrowser(platform::CmdUI& ui);
    // Opens the help document in a second copy of the program: the ".rtzx"
    // form when there is one, else the ".rtz" one. The Japanese document
    // that the program carries is written as "DUOPAN.rtz" first when
    // neither is there; with no document (the English one is not shipped,
    // or the folder cannot be written) a box says so and nothing starts.
    void OnKeyHelp();
    // Shows SystemInfoText in a box.
    void OnSystemInfo();
    // Shows the release notes, "DUOPAN_NEWS.txt" of the program folder, in
    // the text pane; without the file a box names it.
    void OnReleaseNotes();
    // The version text, a blank line and the memory text of the memory
    // file (a /proc/meminfo text) and the os-release file given.
    static std::string SystemInfoText(const std::string& meminfoHostPath, const std::string& osReleaseHostPath);

    // The save-file dialog of a downloaded file; null: never saved, shown.
    doc::WebSavePrompt* web_save_prompt = nullptr;
    // The steady millisecond clock that times a page fetch's passes.
    std::function<std::int64_t()> steady_ms = platform::steadyMilliseconds;

private:
    void RegisterWebCommands();
    // The status text of a transfer: string 231 with the kilobytes so far.
    static std::string ReceivedText(std::int64_t bytes);
    // Steps of FetchWebPage: the page or download in the fetch target, or
    // false after the failure was told; `size` its bytes.
    bool FetchFromFtp(const std::string& object, const std::string& target, std::int64_t& size);
    bool FetchFromHttp(const std::string& object, const std::string& target, std::int64_t& size, bool& partial);
    // Offers the fetched file for saving: the path to show ("" shows
    // nothing, the fetch target the page itself).
    std::string OfferDownload(const std::string& target, std::int64_t size);
    // Shows a file as the second list's current file; the fetch target
    // is shown under the history page of the current position.
    void ShowFetchedPage(const std::string& file, bool asHistoryPage);

public:
    // --- JPEG reader (pkd_doc_image.cpp) ---
    // Decodes a JPEG file held whole into the document image as a 24-bit
    // picture: 1, or 0 on any failure (string 152 in a box when the
    // picture's own block cannot be had). A grey picture sets jpeg_cmyk 0.
    int LoadJpeg(std::string_view bytes);

private:
    // Steps of OpenFileByType (pkd_doc_open*.cpp).
    struct OpenCall;
    void ReadTimeStamp(const std::string& path, bool downloaded, OpenCall& call);
    void ClassifyAndReadTag(const std::string& path, OpenCall& call);
    void ShowOpenedFile(const std::string& path, const OpenCall& call);
    void ReadNameTag(const std::string& path);
    void ScanNameTags(const std::string& path, std::size_t from, std::size_t dot);
    void AllocateConversionBuffer(OpenCall& call);
    void FreeConversionBuffer();
    void SetMessageText(OpenCall& call, std::string_view text);
    void ApplyKindSettings(OpenCall& call);
    std::string PrepareMarkedFile(std::string path, OpenCall& call);
    void UnpackRichTextWithPictures(const std::string& path);
    bool ReadRichTextDirect(const std::string& path, OpenCall& call);
    void ReadByKind(const std::string& path, OpenCall& call);
    void AppendCapacityNote(const OpenCall& call);
    void AppendCollectTail(const std::string& path, const OpenCall& call);
    void CopyIntoTextBuffer(const std::string& path, OpenCall& call);
    void ApplyFontAndSizes(const OpenCall& call);
    void RunOpenViewUpdate(int mode);

public:
    // --- Starting other programs and the schedule counter
    //     (pkd_doc_programs.cpp) ---

    // The one way the system starts a program: verb "runas" when `elevate`
    // is 1 (which starts like "open": nothing is elevated), else "open";
    // `show` 1 hidden, 2 minimised, else plain. The shell's result: above 32
    // when it started.
    int RunProgram(std::string file, std::string parameters, std::string folder, int elevate, int show);
    // Opens a file with the program of its type (system settings entries 1
    // to 9) or its association. "prog.exe args" starts an existing program
    // with the arguments (their letter case kept). A marked file is opened
    // as its deciphered copy "TMP\TMP_<name>" (owner-only, read-only; the
    // work-folder cleaning removes it). -1 when the cipher could not make
    // the copy, -2 when the copy's name has no usable extension, else 1;
    // auto_flag is -1 after a failed start, which was reported.
    int OpenWithAssociatedApp(std::string path);
    // The start of the automatic placement (auto_flag above 0), without
    // the placement: nothing is looked for or moved, and the result, the
    // window found, is always none (0). Mode 1 opens an address (string 245
    // when it cannot); mode 4 a file ("file://" and quotes taken off) with
    // the program of its class, else its association (247 or 248 and the
    // path when it cannot; side_view 0 then).
    int OpenWithExternalApp(std::string target, int mode);
    // Opens the active side's current file with its program and, when it
    // started, asks the main window to close (post_close).
    void OpenWithAppAndExit();
    // Starts a second copy on the schedule file ("#R": at today's line).
    void OnEditSchedule();
    // Sets the per-type programs (entries 1 to 9) from the desktop's file
    // associations and the user's browser; an entry whose type has no
    // association stays as it was. Writes nothing (the command 33009 then
    // writes "Pelkad.sys").
    void OnAutoAssociations();
    // The program of the user's web browser, or "".
    static std::string DefaultBrowserCommand();
    // The table entry (1 to 9) of a file-type code, 0 for none.
    static int ProgramEntryOfKind(int kind);
    // Byte 255 of the instance block (the schedule saves), 0 without one.
    int ScheduleCounter() const;

    // Where programs start; tests put a recording starter here.
    platform::ProcessStarter* process_starter = &m_systemStarter;
    // Posts a close request to the main window (set by the frame).
    std::function<void()> post_close;
    // This program's executable (system path), for the second copies it
    // starts; set by the frame.
    std::string own_program;

private:
    void RegisterProgramCommands();
    platform::SystemProcessStarter m_systemStarter;

    void ClaimInstanceSlot(const std::string& blockName);
    // Media (kinds 51 to 59) and images (12 to 28, or PDF pages shown as
    // pictures) while not shown as source.
    bool IsMediaShown() const;
    bool IsImageShown() const;
    void Zoom(int step);
    void ZoomImageIn();
    void ZoomImageOut();
    void NormaliseLayoutForExit();
    void RegisterToggleCommands();
    void RegisterSettingsCommands();
    void RegisterFileOpCommands();
    // Steps of the folder operations (pkd_doc_file_ops*.cpp).
    bool OnFtpServer(const std::string& path, int ftp) const;
    void ShowFrameTitle(int stringId);
    void AddWalkFile(std::uint64_t length);
    // Runs one server command: false when the server refused it (the
    // connection's exception), its message then in ftp_refusal.
    bool ServerAccepts(const std::function<void()>& call);
    int WalkFtpFolder(const std::string& folder);
    int DeleteFtpTree(const std::string& folder, int mode, int ask_files, int quiet, int limit);
    void DeleteFileEntry(const std::string& path, int mode, int ask_files, int quiet, int ftp);
    // The backup allowance of the running tree delete (-1: none running),
    // the nesting of tree deletes, and whether the user was told that the
    // allowance ran out.
    std::int64_t m_backupLeft = -1;
    int m_treeDeleteDepth = 0;
    bool m_backupCapNoted = false;
    // The file steps of LoadSettings: 0, or the error of a file that is
    // there but could not be read.
    int LoadSysFile();
    int LoadInfSettings();
    void LoadTimerFile();
    void LoadSysEntries(std::string_view text);
    // Sets sys_unreadable and inf_unreadable from the load's errors and
    // tells the user of the files that became unreadable.
    void NoteUnreadableSettings(int sysError, int infError);
    void UnpackLayoutValues();

    std::unique_ptr<platform::SharedBlock> m_instanceBlock;
    std::unique_ptr<platform::RunningCopies> m_runningCopies;
    std::vector<doc::DocView*> m_views;
};

// The process's document, set by the constructor.
extern CPkdDoc* g_doc;

// System settings entries of the FTP pseudo-drive slots ("ftp1" to "ftp3").
constexpr int kSysFtp1 = 26;
// The system settings entry of the cipher key ("PWRD").
constexpr int kSysCipherKey = 29;
