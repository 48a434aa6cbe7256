// The kinds' names carry the codes the classifier gives: a name with a
// wrong value would send a file down another kind's road.
#include "convert/file_kind.h"
#include "doc/pkd_doc.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

TEST(FileKindNames, EachNamedKindIsTheClassifiersCodeForItsExtension) {
    test::TempDir prog;
    test::ScopedEnv progEnv{"DUOPAN_HOME", prog.path()};
    CPkdDoc doc{nullptr, ""};
    using namespace convert;
    const struct {
        const char* name;
        int kind;
    } cases[] = {
        {"", kKindNone}, {"a.ppt", kKindPowerPoint}, {"a.doc", kKindWord}, {"a.xls", kKindExcel},
        {"a.rtf", kKindRichText}, {"a.lzh", kKindArchive}, {"a.htm", kKindHtml}, {"a.dll", kKindProgram},
        {"a.txt", kKindText}, {"a.txf", kKindFormattedText}, {"a.pdf", kKindPdf}, {"a.bmp", kKindBmp},
        {"a.jpg", kKindJpeg}, {"a.png", kKindPng}, {"a.gif", kKindGif}, {"a.tif", kKindTiff},
        {"a.bmz", kKindBmz}, {"a.wmf", kKindWmf}, {"a.emf", kKindEmf}, {"a.oft", kKindMail},
        {"a.csv", kKindCsv}, {"a.xml", kKindXml}, {"a.xlsx", kKindXlsx}, {"a.docx", kKindDocx},
        {"a.pptx", kKindPptx}, {"a.mid", kKindMidi}, {"a.wav", kKindWave}, {"a.avi", kKindVideo},
        {"a.mpg", kKindMpeg}, {"a.mp4", kKindMp4}, {"a.mp3", kKindAudioSummary}, {"a.rmc", kKindKeyMacro},
        {"a.asx", kKindUnknown},
    };
    for (const auto& c : cases) EXPECT_EQ(doc.FileTypeOfName(c.name), c.kind) << c.name;
}

}  // namespace
