#include "platform/ui/common_dialogs.h"

#include "platform/host_path.h"
#include "platform/ui/font_substitutes.h"
#include "platform/ui/qt_text.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>

namespace platform::ui {
namespace {

// Windows character sets and pitch and family bits.
constexpr BYTE kAnsiCharset = 0;
constexpr BYTE kShiftJisCharset = 128;
constexpr int kFixedPitch = 1;
constexpr int kVariablePitch = 2;
constexpr int kFamilyRoman = 0x10;
constexpr int kFamilySwiss = 0x20;
constexpr int kFamilyModern = 0x30;

// Fixed pitch as Windows counts it: every half-width letter equally wide.
// Qt calls the Japanese gothic faces proportional (their full-width
// letters are twice as wide), Windows calls them fixed.
bool isFixedPitch(const QFont& font) {
    const QFontMetrics metrics(font);
    return QFontInfo(font).fixedPitch() ||
           metrics.horizontalAdvance(QLatin1Char('i')) == metrics.horizontalAdvance(QLatin1Char('W'));
}

int pitchAndFamilyOf(const QFont& font) {
    const QFontInfo info(font);
    if (isFixedPitch(font)) return kFixedPitch | kFamilyModern;
    const bool serif = font.styleHint() == QFont::Serif || info.styleHint() == QFont::Serif ||
                       info.family().contains(QStringLiteral("Mincho"), Qt::CaseInsensitive) ||
                       info.family().contains(QStringLiteral("Serif"), Qt::CaseInsensitive);
    return kVariablePitch | (serif ? kFamilyRoman : kFamilySwiss);
}

BYTE charsetOf(const QString& family) {
    return QFontDatabase::writingSystems(family).contains(QFontDatabase::Japanese) ? kShiftJisCharset
                                                                                   : kAnsiCharset;
}

bool runFileDialog(QFileDialog& dialog, std::string& path) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    path = toSystemPath(dialog.selectedFiles().front().toStdString());
    return true;
}

void startAt(QFileDialog& dialog, const std::string& path) {
    if (path.empty()) return;
    const HostPath host = toHostPath(path);
    if (host) dialog.selectFile(QString::fromStdString(host.path));
}

}  // namespace

bool ChooseColour(QWidget* parent, COLORREF& colour) {
    QColorDialog dialog(QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)), parent);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted) return false;
    const QColor chosen = dialog.selectedColor();
    colour = RGB(chosen.red(), chosen.green(), chosen.blue());
    return true;
}

bool ChooseFont(QWidget* parent, FontChoice& font) {
    const QString windowsFace = toQString(font.face);
    const QString host = hostFamilyOf(windowsFace);
    QFont start(host.isEmpty() ? windowsFace : host);
    start.setPointSize(font.points > 0 ? font.points : 12);
    QFontDialog dialog(start, parent);
    // Qt's own filter of monospaced fonts would drop the Japanese fixed
    // faces (see isFixedPitch), so the fixed-pitch choice offers all fonts
    // and only starts on a fixed one.
    dialog.setOptions(QFontDialog::DontUseNativeDialog | QFontDialog::ScalableFonts | QFontDialog::NonScalableFonts);
    if (dialog.exec() != QDialog::Accepted) return false;
    const QFont chosen = dialog.selectedFont();
    const QString family = chosen.family();
    // The substitute of the face we started on stands for that face.
    font.face = !host.isEmpty() && family == host ? font.face : fromQString(family);
    font.charset = charsetOf(family);
    font.pitchAndFamily = pitchAndFamilyOf(chosen);
    return true;
}

bool GetOpenFileName(QWidget* parent, const std::string& caption, std::string& path, const std::string& filter) {
    QFileDialog dialog(parent, toQString(caption), QString(), toQString(filter));
    dialog.setFileMode(QFileDialog::ExistingFile);
    startAt(dialog, path);
    return runFileDialog(dialog, path);
}

bool GetSaveFileName(QWidget* parent, const std::string& caption, std::string& path, const std::string& filter) {
    QFileDialog dialog(parent, toQString(caption), QString(), toQString(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    startAt(dialog, path);
    return runFileDialog(dialog, path);
}

}  // namespace platform::ui
