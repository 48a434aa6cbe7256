// Picture 100 of a presentation, asked for by its label: the converter
// hands its bytes on from the Pictures stream, past the record header and
// the blip header of JPEG and PNG pictures, to the picture writer, and
// nothing else.
#include "convert/compound/compound_file.h"
#include "convert/powerpoint/picture_request.h"

#include "platform/file.h"
#include "platform/file_ops.h"
#include "platform/host_path.h"
#include "presentation_bytes.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace ppt_test;
using namespace std::string_literals;

class PictureRequest : public PresentationTest {
protected:
    const std::string jpeg = "\xFF\xD8\xFF\xE0 jpeg data\xFF\xD9"s;
    std::vector<std::string> saved;  // the work files the loader was handed
    test::TempDir work;

    // Pictures stream holding, after `before` bytes, one blip record of
    // `type` with `payload`; picture 100 is registered as that blip.
    void loadPicture(unsigned type, const std::string& payload, std::size_t before = 40, bool withStream = true) {
        const std::string blip = record(type, 0xF01D, payload);
        load(std::string(512, 'p') + std::string(before, 'q') + blip);
        c.pictures.pic_type[99] = static_cast<int>(type);
        c.pictures.pic_size[99] = static_cast<int>(payload.size());
        c.pictures.pic_pos[99] = static_cast<int>(before);
        if (withStream) convert::compound::stream_pos(c.cells)[convert::compound::kPictures] = 512 + 512;
        c.jump_target = convert::powerpoint::kSelfServedPicture;
        c.settings.prog_dir = platform::toSystemPath(work.path());
        platform::createFolder(c.settings.prog_dir + "\\TMP");
        c.loadImageFile = [this](const std::string& path, int) {
            std::string bytes;
            platform::readWholeFile(path, bytes);
            saved.push_back(bytes);
            return 0;
        };
    }
};

TEST_F(PictureRequest, AJpegOrPngPictureIsHandedOnFromItsOwnSignature) {
    const std::string uid(16, '\x11');
    for (const unsigned type : {0x52u, 0x62u}) {
        SCOPED_TRACE(type);
        saved.clear();
        loadPicture(type, uid + "\xFF"s + jpeg);
        ASSERT_TRUE(convert::powerpoint::handRequestedPicture(c));
        EXPECT_EQ(saved, std::vector<std::string>{jpeg});
    }
}

TEST_F(PictureRequest, AMetafileIsHandedOnWhole) {
    loadPicture(0x22, "metafile\xFF bytes"s);
    ASSERT_TRUE(convert::powerpoint::handRequestedPicture(c));
    EXPECT_EQ(saved, std::vector<std::string>{"metafile\xFF bytes"s});
}

TEST_F(PictureRequest, WithoutAPicturesStreamThePositionCountsFromTheMainStream) {
    loadPicture(0x22, "data", 40, false);
    c.pictures.pic_pos[99] = 512 + 40;  // the blip stands 512 + 40 bytes after the main stream's start
    ASSERT_TRUE(convert::powerpoint::handRequestedPicture(c));
    EXPECT_EQ(saved, std::vector<std::string>{"data"});
}

TEST_F(PictureRequest, OnlyARegisteredPictureAskedForWithinTheStreamsIsHandedOn) {
    const struct {
        const char* name;
        int jumpTarget, size, position;
        std::vector<std::string> expected;
    } cases[] = {
        {"another picture asked for", 99, 4, 40, {}},
        {"not registered", 100, 0, 40, {}},
        {"a position past the streams", 100, 4, 100000, {}},
        {"a size past the streams", 100, 0x7FFFFFF0, 40, {"data"}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        saved.clear();
        loadPicture(0x22, "data");
        c.jump_target = t.jumpTarget;
        c.pictures.pic_size[99] = t.size;
        c.pictures.pic_pos[99] = t.position;
        ASSERT_TRUE(convert::powerpoint::handRequestedPicture(c));
        EXPECT_EQ(saved, t.expected);
    }
}

}  // namespace
