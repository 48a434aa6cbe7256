// The kinds' names carry the codes that settings files and the panes
// store: a name given another value would send a stored kind down another
// kind's road. The classifier's own table is written with the names, so
// this is the one place the codes are written out.
#include "convert/file_kind.h"

#include <gtest/gtest.h>

namespace {

TEST(FileKindNames, EachNamedKindKeepsItsStoredCode) {
    using namespace convert;
    const struct {
        FileKind kind;
        int code;
    } cases[] = {
        {kKindNone, 0},        {kKindPowerPoint, 1},       {kKindWord, 2},
        {kKindExcel, 3},       {kKindRichText, 4},         {kKindArchive, 5},
        {kKindHtml, 6},        {kKindPlainReserved, 7},    {kKindProgram, 8},
        {kKindText, 9},        {kKindFormattedText, 10},   {kKindPdf, 11},
        {kKindBmp, 12},        {kKindJpeg, 13},            {kKindPng, 14},
        {kKindGif, 15},        {kKindTiff, 16},            {kKindUserPictureFirst, 17},
        {kKindUserPictureLast, 21}, {kKindBmz, 22},        {kKindWmf, 27},
        {kKindEmf, 28},        {kKindPictureSpare1, 29},   {kKindPictureSpare2, 30},
        {kKindMail, 32},       {kKindCsv, 33},             {kKindXml, 34},
        {kKindTable, 35},      {kKindXlsx, 36},            {kKindDocx, 37},
        {kKindPptx, 38},       {kKindRichTextWord, 42},    {kKindMidi, 51},
        {kKindWave, 52},       {kKindVideo, 53},           {kKindMpeg, 54},
        {kKindMp4, 55},        {kKindAudioSummary, 56},    {kKindNoOfficeSignature, 92},
        {kKindKeyMacro, 98},   {kKindUnknown, 99},
    };
    for (const auto& c : cases) EXPECT_EQ(static_cast<int>(c.kind), c.code);
}

TEST(FileKindNames, TheCodeBlocksKeepTheirBounds) {
    using namespace convert;
    for (int code = 0; code <= 100; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(isMediaBlockKind(code), code >= 50 && code <= 59);
        EXPECT_EQ(isMediaKind(code), code >= 51 && code <= 59);
        EXPECT_EQ(isDocumentBlockKind(code), code >= 31 && code <= 39);
        EXPECT_EQ(isImageKind(code), code >= 12 && code <= 28);
        EXPECT_EQ(isOtherTextKind(code), code >= 91);
    }
}

}  // namespace
