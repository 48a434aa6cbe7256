// What the text pane paints beside its text: the frame rectangle of the
// video area (shape_rect, which the media player sets), and the pictures a
// rich text names by markers. "#%Snn" marks the top-left corner of picture nn, "#%Enn"
// its bottom-right corner, "#%Pnn" the top-left corner of a picture shown
// at its own size. The first pass reads the markers (each becomes "    _"),
// turns the folder's IMAGEnn.jpg files into IMAGEnn.bmp and hands the
// pictures to the window, which paints them over the text from then on
// (and onto printed pages); later passes only repaint.
#include "codecs/image/bmp_reader.h"
#include "doc/view_request.h"
#include "platform/file.h"
#include "platform/file_ops.h"
#include "platform/sjis.h"
#include "textview/text_pane_model.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

constexpr int kMaxMarks = 200;
constexpr int kPictures = 100;
constexpr int kMinSide = 10;
constexpr const char kHiddenMark[] = "    _";

std::string numbered(const char* pattern, int n) {
    char name[32];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

}  // namespace

void TextPaneModel::PaintOverlays(int) {
    if (timer_base != m_doc.text_slot && image_state < 51) return;
    if (image_state == 0) PaintFrameRectangle();
    if (image_state <= 50 || view_sub_mode != 0) return;
    if (image_state < 60) {
        ScanPictureMarkers();
        const std::string folder = PictureFolder();
        ConvertMarkedJpegs(folder);
        PlaceMarkedPictures(folder);
        image_state = 60;
    }
}

void TextPaneModel::PaintFrameRectangle() {
    if (!m_imageWindow) return;
    if (shape_rect[2] < 0) {
        m_imageWindow->SetFrameMark(std::nullopt);
        return;
    }
    const auto [x1, x2] = std::minmax(shape_rect[0], shape_rect[2]);
    const auto [y1, y2] = std::minmax(shape_rect[1], shape_rect[3]);
    const POINT origin = m_control.PosFromChar(0);
    textview::FrameMark mark;
    mark.rect = {origin.x + x1, origin.y + y1, origin.x + x2, origin.y + y2};
    // The pane's own colours, where the document's have changed since.
    if (twin_colors[2] != m_doc.tx_back) mark.strip = twin_colors[2];
    if (twin_colors[3] != m_doc.txchar) mark.square = twin_colors[3];
    m_imageWindow->SetFrameMark(mark);
}

void TextPaneModel::ScanPictureMarkers() {
    m_markedPictures.assign(kPictures, MarkedPicture{});
    std::vector<long> finds;
    for (long from = 0; static_cast<int>(finds.size()) < kMaxMarks;) {
        long end = 0;
        const long at = m_control.FindText(from, -1, "#%", true, false, &end);
        if (at < 0) break;
        finds.push_back(at);
        from = at + 2;
    }
    const POINT origin = m_control.PosFromChar(0);
    const long length = m_control.GetTextLength();
    for (long at : finds) {
        const POINT p = m_control.PosFromChar(at);
        const int x = p.x - origin.x, y = p.y - origin.y;
        const std::string mark = m_control.GetTextRange(at, std::min(at + 5, length));
        const bool digits = mark.size() == 5 && std::isdigit(static_cast<unsigned char>(mark[3])) &&
                            std::isdigit(static_cast<unsigned char>(mark[4]));
        const int n = digits ? (mark[3] - '0') * 10 + (mark[4] - '0') : 0;
        if (n >= 1) {
            MarkedPicture& picture = m_markedPictures[static_cast<std::size_t>(n - 1)];
            if (mark[2] == 'S' || mark[2] == 'P') {
                picture.left = x;
                picture.top = y - 5;
                picture.ownSize = mark[2] == 'P';
            } else if (mark[2] == 'E') {
                picture.right = x + 34;
                picture.bottom = y + 13;
            }
        }
        m_control.SetSel(at, std::min(at + 5, length));
        m_control.ReplaceSel(std::string_view(kHiddenMark, mark.size()), false);
    }
    m_control.SetSel(0, 0);
    m_control.SetModify(false);
}

std::string TextPaneModel::PictureFolder() const {
    if (shown_path.size() <= 4) return ".";
    if (platform::endsWithIgnoringAsciiCase(shown_path, ".rtf")) return CPkdDoc::SplitPath(shown_path, 3);
    return m_doc.prog_dir + "\\TMP\\RTZX";
}

void TextPaneModel::ConvertMarkedJpegs(const std::string& folder) {
    for (int n = 1; n <= kPictures; ++n) {
        std::string bytes;
        if (platform::readWholeFile(folder + "\\" + numbered("IMAGE%02d.jpg", n), bytes) != 0) continue;
        if (m_doc.LoadJpeg(bytes) != 1) continue;
        const std::string bmp = folder + "\\" + numbered("IMAGE%02d.bmp", n);
        platform::deleteFile(bmp);
        m_doc.SaveImageAs(m_doc.img_bits, m_doc.img_info, bmp, doc::kPictureBmp);
    }
}

void TextPaneModel::PlaceMarkedPictures(const std::string& folder) {
    std::vector<textview::OverlayPicture> pictures;
    for (std::size_t i = 0; i < m_markedPictures.size(); ++i) {
        const MarkedPicture& marks = m_markedPictures[i];
        if (marks.left < 0) continue;
        std::string file;
        if (platform::readWholeFile(folder + "\\" + numbered("IMAGE%02d.bmp", static_cast<int>(i) + 1), file) != 0) continue;
        codecs::image::PictureLoad load = codecs::image::readBmp(file, {});
        if (!load.error.empty()) continue;
        const BITMAPINFOHEADER& h = load.picture.info.bmiHeader;
        const int width = marks.ownSize ? h.biWidth : std::max(marks.right - marks.left, kMinSide);
        const int height = marks.ownSize ? h.biHeight : std::max(marks.bottom - marks.top, kMinSide);
        pictures.push_back({RECT{marks.left, marks.top, marks.left + width, marks.top + height},
                            std::move(load.picture.bits), load.picture.info});
    }
    if (m_imageWindow) m_imageWindow->SetOverlayPictures(std::move(pictures));
}
