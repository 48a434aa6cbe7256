#include "platform/ui/font_substitutes.h"

#include <QFont>
#include <QStringList>

namespace platform::ui {
namespace {

struct Substitute {
    const char* windowsFace;  // UTF-8
    const char* families;     // installed families, first choice first, ";"-separated
};

// The IPA faces stand for the Japanese faces (P: proportional), DejaVu for
// the Western ones, by their look: serif for Century and Times, sans for
// Arial and Century Gothic, monospace for Courier and the terminal faces.
constexpr Substitute kSubstitutes[] = {
    {"ＭＳ ゴシック", "IPAGothic;Noto Sans Mono CJK JP"},
    {"ＭＳ Ｐゴシック", "IPAPGothic;Noto Sans CJK JP"},
    {"ＭＳ 明朝", "IPAMincho;Noto Serif CJK JP"},
    {"ＭＳ Ｐ明朝", "IPAPMincho;Noto Serif CJK JP"},
    {"MS UI Gothic", "IPAPGothic;Noto Sans CJK JP"},
    {"System", "IPAPGothic;DejaVu Sans"},
    {"Terminal", "IPAGothic;DejaVu Sans Mono"},
    {"Modern", "DejaVu Sans Mono"},
    {"Century", "DejaVu Serif"},
    {"Century Gothic", "DejaVu Sans"},
    {"Times New Roman", "DejaVu Serif"},
    {"Courier New", "DejaVu Sans Mono"},
    {"Arial", "DejaVu Sans"},
};

QStringList familiesOf(const Substitute& s) {
    return QString::fromUtf8(s.families).split(QLatin1Char(';'));
}

}  // namespace

void installWindowsFontSubstitutes() {
    for (const Substitute& s : kSubstitutes)
        QFont::insertSubstitutions(QString::fromUtf8(s.windowsFace), familiesOf(s));
}

QString hostFamilyOf(const QString& windowsFace) {
    for (const Substitute& s : kSubstitutes)
        if (windowsFace == QString::fromUtf8(s.windowsFace)) return familiesOf(s).front();
    return {};
}

}  // namespace platform::ui
