/*
 * Runs a pane's drive list against a fake set of volumes, so the rows don't depend on the
 * machine's disks; one test goes back to the host's drives. The fixture builds both panes, points
 * pane 1 at the fake and gives it C: alone. A test then adds drives or fills slots of the
 * document, runs a command on pane 1 and reads its rows. Drives and slots have to be set before
 * the command that reads them.
 */
#include "flist_fixture.h"

#include "platform/volume.h"
#include "res/string_table.h"

#include <map>

namespace {

using Names = std::vector<std::string>;
constexpr std::uint64_t kMB = 1048576;

struct FakeVolumes : filelist::VolumeSource {
    std::map<char, filelist::DriveVolume> drives;
    bool exists(char letter) const override { return drives.count(letter) != 0; }
    std::optional<filelist::DriveVolume> volume(char letter) const override {
        const auto it = drives.find(letter);
        if (it == drives.end()) return std::nullopt;
        return it->second;
    }
};

class DriveList : public test::ListFixture {
protected:
    // Pane 1 keeps this object's address. TearDown destroys the pane before the fixture's members
    // go, so the pointer outlives its user.
    FakeVolumes volumes;
    void SetUp() override {
        ListFixture::SetUp();
        makePanes();
        pane1->volumes = &volumes;
        // Given in bytes, expected in the rows as 2048 and 10240 MB.
        volumes.drives['C'] = {"", "ext4", platform::DRIVE_FIXED, 2048 * kMB, 10240 * kMB};
    }
    Names rows() const {
        Names out;
        for (int row = 0; row < pane1->entry_count; ++row) out.push_back(pane1->name(row));
        return out;
    }
    static Names withUserFolders(Names rows) {
        for (int id = 9702; id <= 9708; ++id) rows.push_back(res::LoadString(id));
        return rows;
    }
};

TEST_F(DriveList, OnlyCAndNoSlotsGivesTheFixedRows) {
    pane1->OnDriveList();
    EXPECT_EQ(rows(), withUserFolders({"..", "A:", "C: ", "NW:"}));
    EXPECT_EQ(pane1->GetNameSlot(pane1->name_slots_3, 2), "HD  [ext4]");
    EXPECT_EQ(pane1->entry_size[2], 2048);
    EXPECT_EQ(pane1->entry_extra[2], 10240);
    for (int row = 3; row < pane1->entry_count; ++row) EXPECT_EQ(pane1->entry_extra[row], -1) << row;  // no total column
    EXPECT_EQ(pane1->titles.back(), "Drive list");
    EXPECT_EQ(pane1->cur_dir, "");
    EXPECT_FALSE(pane1->OnUpdateFolderCommands());
    EXPECT_EQ(pane1->name(pane1->entry_count + 1), "");
}

TEST_F(DriveList, PseudoDriveSlotsGiveRowsOnlyWithALabel) {
    volumes.drives['J'] = {"vol", "cifs", platform::DRIVE_REMOTE, 0, 0};
    doc->sys_val[26] = "X:~1srv~/ftp://host;BASE=/pub;USER=u;PWRD=p";  // FTP, mode digit 1
    doc->sys_val[27] = "Y:/";                                          // not configured
    doc->sys_val[31] = "J:~Share~/\\\\nas\\data;USER=;PWRD=";          // mapped: its label wins
    doc->sys_val[32] = "K:~Docs~/\\\\nas\\docs;USER=;PWRD=";
    doc->sys_val[40] = "R:~a~/;USER=;PWRD=";                           // a one-character label
    pane1->OnDriveList();
    // Rows follow the drive letter, not the slot: X: from slot 26 comes after J: and K: from 31
    // and 32. J: has a volume and shows a space, K: has none and shows a plus sign.
    EXPECT_EQ(rows(), withUserFolders({"..", "A:", "C: ", "J: Share", "K:+Docs", "X:>srv", "NW:"}));
    EXPECT_EQ(pane1->GetNameSlot(pane1->name_slots_3, 3), "Net [cifs]");
    EXPECT_EQ(pane1->GetNameSlot(pane1->name_slots_3, 4), "Net");
    EXPECT_EQ(pane1->GetNameSlot(pane1->name_slots_3, 5), "FTP");
    EXPECT_EQ(pane1->entry_size[5], -1);
}

TEST_F(DriveList, UpdateHandlersOnlyTestTheDriveAndNeverMoveTheCurrentFolder) {
    EXPECT_FALSE(pane1->OnUpdateDriveD());
    volumes.drives['D'] = {};
    EXPECT_TRUE(pane1->OnUpdateDriveD());

    pane1->volumes = nullptr;  // the host's drives: D: is "/"
    // The home folder is not "/", so a handler that changed into D: to test it would be caught by
    // the getcwd below.
    ASSERT_EQ(::chdir(home.path().c_str()), 0);
    EXPECT_TRUE(pane1->OnUpdateDriveD());
    EXPECT_FALSE(pane1->OnUpdateDriveH());
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(std::string(cwd), home.path());
}

TEST_F(DriveList, TotalOfADriveUsesTheRowThatHoldsA) {
    pane1->OnDriveList();
    pane1->cursor_index = 1;
    pane1->OnTotalSize();  // no A: here: nothing is measured
    EXPECT_EQ(pane1->entry_size[1], -1);

    volumes.drives['A'] = {"", "vfat", platform::DRIVE_REMOVABLE, 3 * kMB, 10 * kMB};
    pane1->OnDriveList();
    // Row 0 is "..", so the command has to leave its size at -1.
    pane1->cursor_index = 0;
    pane1->OnTotalSize();
    EXPECT_EQ(pane1->entry_size[0], -1);
    pane1->cursor_index = 1;
    pane1->OnTotalSize();
    EXPECT_EQ(pane1->entry_size[1], 3);
    EXPECT_EQ(pane1->entry_extra[1], 10);
    EXPECT_EQ(pane1->name(0), "..");
}

TEST_F(DriveList, DriveCommandShowsTheDriveRootAndForgetsThePath) {
    file("x.txt");
    pane1->OnActivateView(TRUE);
    doc->cur_path_1 = "C:\\x.txt";
    pane1->rebuild_count = 2;
    pane1->OnDriveC();
    EXPECT_EQ(doc->cur_path_1, "");
    EXPECT_EQ(pane1->cur_dir, "C:");
    EXPECT_EQ(pane1->names(), Names{"x.txt"});
}

TEST_F(DriveList, NetworkRootListsTheServersOfTheNetworkMounts) {
    // The server nas is mounted twice, as cifs and as nfs4 with another spelling, but listed once;
    // the local ext4 line gives no server.
    pane1->mounts_text =
        "/dev/sda1 / ext4 rw 0 0\n"
        "//nas/data /mnt/data cifs rw 0 0\n"
        "nas:/export/docs /mnt/docs nfs4 rw 0 0\n"
        "//box/music /mnt/music cifs rw 0 0\n";
    pane1->OnActivateView(TRUE);
    pane1->rebuild_count = 2;
    pane1->OnNetwork();
    EXPECT_EQ(pane1->cur_dir, "NW:");
    EXPECT_EQ(pane1->names(), (Names{"nas", "box"}));  // the enumeration order
    // This array counts servers from 0, while the rows start with "..": nas is 0 here and row 1 in
    // entry_size.
    EXPECT_EQ(pane1->net_entry_remote[0], "\\\\nas");
    EXPECT_EQ(pane1->entry_size[1], -2);
}

}  // namespace
