// Every byte of a small presentation flipped, zeroed or cut off in turn:
// each damaged stream converts to a text that ends with its zero inside the
// output, under the sanitizers.
#include "convert/powerpoint/ppt_to_text.h"

#include "presentation_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace ppt_test;

class CorruptionSweep : public PresentationTest {};

TEST_F(CorruptionSweep, EveryDamagedByteStillGivesATerminatedText) {
    const std::string store = container(0xF000, {record(0x001F, 0xF001, pictureEntry(0x52, 100, 0))});
    const std::string slide = boxAnchor(10, 2, 60, 4) + textChars("題名") + pictureFrame(1, boxAnchor(20, 8, 70, 20)) +
                              container(0xF003, {boxAnchor(7, 4, 83, 9), childAnchor(420, 1000, 1920, 1500), textBytes("cell")});
    const std::string notes = container(0x03F0, {notesAtom(), boxAnchor(0, 0, 90, 40), textBytes("note")});
    const std::string stream = documentWithSlides(1, store) + slidesAfterMaster({slide}) + notes + userEdit();
    for (const bool sourceView : {false, true}) {
        c.settings.src_view = sourceView ? 2 : 0;
        for (std::size_t i = 0; i < stream.size(); ++i) {
            for (int damage = 0; damage < 3; ++damage) {
                std::string bad = stream;
                if (damage == 0) bad[i] = static_cast<char>(bad[i] ^ 0xFF);
                else if (damage == 1) bad[i] = 0;
                else bad.resize(i);
                c.out.pos = 0;
                c.pictures = {};
                load(bad);
                convert::powerpoint::convertPowerPointFile(c);
                ASSERT_LT(c.out.pos, buf.size()) << i << " " << damage;
                ASSERT_EQ(buf[c.out.pos], 0) << i << " " << damage;
            }
        }
    }
}

}  // namespace
