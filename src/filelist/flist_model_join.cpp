// The join command: the marked files, in the order they were marked, into
// one file, which the text pane then shows. Texts are joined with a line
// break between them, CSV files keep only the first file's header, rich
// texts become one document; pictures go one below the other, or side by
// side with Ctrl (flist_model_join_pictures.cpp). A first file whose name
// ends "_#addv" or "_#addh" is an earlier result: the others are appended
// to it.
//
// The output is written to a temporary beside it and reaches its name only
// when the whole join succeeded, so a failed join leaves no partial file,
// an input chosen as the output is read whole before it is replaced, and
// in append mode the earlier result is replaced only at the end.
#include "filelist/flist_model.h"

#include "convert/file_kind.h"
#include "doc/pkd_doc.h"
#include "doc/pkd_doc_save_dialogs.h"
#include "doc/update_mode.h"
#include "platform/file.h"
#include "platform/file_ops.h"
#include "platform/message_box.h"
#include "platform/sjis.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr std::size_t kReadBytes = 32768;
// The output's end that the joining rules may still change is held back
// in memory; older bytes go to the file.
constexpr std::size_t kHeldBack = 32768;
constexpr std::size_t kMostNulsDropped = 8;
constexpr std::size_t kRtfTagBytes = 6;

constexpr const char* kTextOpenFilter = "text,rtf,csv|*.txt; *.rtf; *.csv|All|*.*|| ";
constexpr const char* kPictureOpenFilter = "bmp,jpg,png,gif|*.bmp; *.jpg; *.jpeg; *.png; *.gif|All|*.*|| ";
constexpr const char* kPictureSaveFilter = "bmp,png(png1,4,8),jpg,jpeg|*.bmp; *.png; *.jpg; *.jpeg|All|*.*|| ";

bool endsWith(std::string_view s, std::string_view end) { return s.size() >= end.size() && s.substr(s.size() - end.size()) == end; }

// The output of a text join, its last kHeldBack bytes (at least) in `tail`.
class JoinedText {
public:
    explicit JoinedText(platform::AtomicFileWriter& out) : m_out(out) {}

    int append(std::string_view bytes) {
        tail.append(bytes);
        if (tail.size() < 2 * kHeldBack) return 0;
        const std::size_t flushed = tail.size() - kHeldBack;
        const int err = m_out.write(std::string_view(tail).substr(0, flushed));
        tail.erase(0, flushed);
        return err;
    }
    int finish() { return m_out.write(tail); }

    // Cuts the lines beginning with "~" at the output's end.
    void cutTrailingTildeLines() {
        const std::size_t floor = tail.size() > kHeldBack ? tail.size() - kHeldBack : 0;
        std::size_t cut = tail.size();
        while (cut > floor) {
            std::size_t end = cut;
            if (tail[end - 1] == '\n') --end;
            const std::size_t lf = end == 0 ? std::string::npos : tail.rfind('\n', end - 1);
            const std::size_t start = lf == std::string::npos ? 0 : lf + 1;
            if (start < floor || start >= tail.size() || tail[start] != '~') break;
            cut = start;
        }
        tail.resize(cut);
    }
    // Between two inputs: a few trailing NUL bytes are dropped, and a line
    // break ends the text unless it ends in one.
    int separate() {
        std::size_t nuls = 0;
        while (nuls < tail.size() && tail[tail.size() - 1 - nuls] == '\0') ++nuls;
        if (nuls > kMostNulsDropped) return 0;
        tail.resize(tail.size() - nuls);
        if (!tail.empty() && (tail.back() == '\r' || tail.back() == '\n')) return 0;
        return append("\r\n");
    }

    std::string tail;

private:
    platform::AtomicFileWriter& m_out;
};

// Skips a CSV file's leading "~" lines and the header line after them.
class CsvHeaderSkip {
public:
    // The part of `chunk` after what is skipped.
    std::string_view pass(std::string_view chunk) {
        while (!chunk.empty() && m_state != State::copying) {
            if (m_state == State::lineStart) m_state = chunk.front() == '~' ? State::tildeLine : State::headerLine;
            const std::size_t lf = chunk.find('\n');
            if (lf == std::string_view::npos) return {};
            chunk.remove_prefix(lf + 1);
            m_state = m_state == State::tildeLine ? State::lineStart : State::copying;
        }
        return chunk;
    }

private:
    enum class State { lineStart, tildeLine, headerLine, copying } m_state = State::lineStart;
};

}  // namespace

void FlistModel::OnJoinFiles() {
    const bool ctrl = ctrl_held != 0;
    ctrl_held = 0;
    // The inputs are read as local files: a server's are not joined.
    if (on_ftp) {
        RefuseOnFtp();
        return;
    }
    if (JoinFiles(ctrl) == -1 && m_doc.ui) m_doc.ui->messageBox(res::LoadStr(res::kStrJoinUnsupported), "", platform::MB_OK);
}

std::vector<std::string> FlistModel::JoinInputsInMarkingOrder() const {
    std::vector<std::string> inputs;
    for (int slot = 0; slot < click_count && slot < static_cast<int>(std::size(click_order)); ++slot) {
        const int row = click_order[slot];
        if (row <= 0 || row >= entry_count - 1 || entry_size[static_cast<std::size_t>(row)] == -2) continue;
        const std::string name = GetNameSlot(name_slots_1, row);
        if (name.empty() || name == "." || name == ".." || !entry_marked[static_cast<std::size_t>(row)]) continue;
        inputs.push_back(m_doc.SwitchCipheredName(EntryPath(row), 0));
    }
    return inputs;
}

int FlistModel::JoinFiles(bool ctrl) {
    if (cursor_index < 0 || cursor_index > entry_count || drive_list_shown) return 0;
    if ((m_doc.active_side != 1 && m_doc.active_side != 2) || click_count == 0) return 0;
    const int first = click_order[0];
    if (first <= 0 || first >= entry_count - 1 || GetNameSlot(name_slots_1, first).empty()) return 0;
    cursor_name = GetNameSlot(name_slots_1, first);
    const int kind = m_doc.FileTypeOfName(cursor_name);
    const bool picture = convert::isImageKind(kind);

    const std::size_t dot = platform::findLastChar(cursor_name, '.');
    const std::string base = cursor_name.substr(0, dot);
    const std::string suffix = ctrl ? "_#addh" : "_#addv";
    const bool append = endsWith(base, suffix);
    const char* extension = kind == convert::kKindCsv ? ".csv" : kind == convert::kKindRichText ? ".rtf" : picture ? ".bmp" : ".txt";
    const std::string folder = m_doc.active_side == 2 ? m_doc.cur_dir_2 : m_doc.cur_dir_1;
    std::string output = folder + "\\" + base + suffix + extension;

    std::vector<std::string> inputs = JoinInputsInMarkingOrder();
    if (inputs.empty()) return 0;
    doc::SaveDialogs* dialogs = m_doc.save_dialogs;
    int format = 0;
    if (inputs.size() == 1) {
        std::string added = inputs.front();
        if (!dialogs || !dialogs->AskOpenFileName(added, picture ? kPictureOpenFilter : kTextOpenFilter) || added.empty())
            return -2;
        inputs.push_back(added);
    } else if (!append) {
        if (!dialogs || !dialogs->AskSaveFileName(output, picture ? kPictureSaveFilter : kTextOpenFilter) || output.empty())
            return -2;
        if (picture) format = JoinedPictureFormat(output);
    }
    if (!append && platform::pathExists(output) && m_doc.ui &&
        m_doc.ui->messageBox(res::LoadStringWith(res::kStrOverwriteQuestion, output), "", platform::MB_OKCANCEL) !=
            platform::IDOK)
        return -2;

    MakeFolderCurrent(folder);
    all_confirmed = 0;
    transfer_state = 0;
    // In append mode the earlier result (the first input) takes the join.
    const std::string target = append ? inputs.front() : output;
    ShowWaitCursor(true);
    const int result = picture ? JoinPictures(inputs, target, ctrl, format) : JoinTexts(inputs, target);
    ShowWaitCursor(false);
    if (result != 0) return result;
    m_doc.ActivePath() = target;
    if (m_doc.services) m_doc.services->OpenFileByType(target, 0);
    m_doc.update_mode = doc::kUpdateListRebuild;
    OnUpdate();
    return 0;
}

int FlistModel::JoinTexts(const std::vector<std::string>& inputs, const std::string& target) {
    platform::AtomicFileWriter writer(target);
    if (writer.error() != 0) return -1;
    JoinedText out(writer);
    bool firstRtf = true;
    std::string chunk(kReadBytes, '\0');
    for (std::size_t k = 0; k < inputs.size() && transfer_state != 1; ++k) {
        const bool last = k + 1 == inputs.size();
        const bool csv = endsWith(inputs[k], "csv");
        platform::File in(inputs[k], platform::File::Mode::Read);
        if (!in.isOpen()) return -1;
        CsvHeaderSkip header;
        std::size_t written = 0;
        bool rtf = false;
        std::size_t got = 0;
        for (bool firstChunk = true; (got = in.read(chunk.data(), kReadBytes)) > 0; firstChunk = false) {
            std::string_view piece(chunk.data(), got);
            if (firstChunk && piece.starts_with("{\\rtf")) {
                rtf = true;
                // A later rich text loses its opening, so one document remains.
                if (!firstRtf) chunk.replace(0, std::min(kRtfTagBytes, got), std::min(kRtfTagBytes, got), ' ');
                firstRtf = false;
            }
            if (csv && k > 0) piece = header.pass(piece);
            if (out.append(piece) != 0) return -1;
            written += piece.size();
        }
        if (in.error() != 0) return -1;
        if (rtf && !last) {
            // ... and every rich text but the last its closing brace.
            const std::size_t from = out.tail.size() - std::min({kRtfTagBytes, written, out.tail.size()});
            const std::size_t brace = out.tail.rfind('}');
            if (brace != std::string::npos && brace >= from) out.tail[brace] = ' ';
        }
        if (last) break;
        if (csv) out.cutTrailingTildeLines();
        if (out.separate() != 0) return -1;
    }
    if (out.finish() != 0 || writer.commit() != 0) return -1;
    return 0;
}
