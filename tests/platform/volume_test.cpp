#include "platform/volume.h"
#include "file_services_fixture.h"

#include <unistd.h>

using namespace platform;

namespace {

TEST(VolumeTest, MountTableGivesTheDriveTypeOfAPath) {
    const char* mounts =
        "/dev/sda1 / ext4 rw 0 0\n"
        "//srv/share /mnt/share cifs rw 0 0\n"
        "/dev/sdb1 /media/u/USB\\040Stick vfat rw 0 0\n"
        "srv:/x /data nfs4 rw 0 0\n"
        "/dev/sr0 /media/cd iso9660 ro 0 0\n"
        "/dev/sdc1 /data ext4 rw 0 0\n";  // mounted over the NFS share
    std::vector<MountEntry> table = parseMounts(mounts);
    ASSERT_EQ(table.size(), 6u);
    EXPECT_EQ(table[2].mountPoint, "/media/u/USB Stick");
    struct Case { const char* path; const char* mountPoint; unsigned type; } cases[] = {
        {"/home/u", "/", DRIVE_FIXED},
        {"/mnt/share/docs", "/mnt/share", DRIVE_REMOTE},
        {"/media/u/USB Stick", "/media/u/USB Stick", DRIVE_REMOVABLE},
        {"/media/u/USB Stickers", "/", DRIVE_FIXED},  // a prefix of the name is not the folder
        {"/media/cd/a", "/media/cd", DRIVE_CDROM},
        {"/data/x", "/data", DRIVE_FIXED},
    };
    for (const Case& c : cases) {
        const MountEntry* m = mountOf(table, c.path);
        ASSERT_TRUE(m) << c.path;
        EXPECT_EQ(m->mountPoint, c.mountPoint) << c.path;
        EXPECT_EQ(driveTypeOf(*m), c.type) << c.path;
    }
}

TEST(VolumeTest, LabelComesFromTheLinkToTheDevice) {
    test::TempDir dev;
    test::writeHostFile(dev / "sda1", "");
    test::writeHostFile(dev / "sdb1", "");
    mkdir((dev / "by-label").c_str(), 0755);
    symlink("../sda1", (dev / "by-label/My\\x20Disk").c_str());
    EXPECT_EQ(labelOfDevice(dev / "sda1", dev / "by-label"), "My Disk");
    EXPECT_EQ(labelOfDevice(dev / "sdb1", dev / "by-label"), "");
    EXPECT_EQ(labelOfDevice("tmpfs", dev / "by-label"), "");
}

using VolumeDriveTest = test::DriveC;

TEST_F(VolumeDriveTest, DrivesReportSpaceTypeAndLabel) {
    DiskSpace space;
    ASSERT_EQ(getDiskFreeSpace(sys(""), space), 0);
    EXPECT_GT(space.total, 0u);
    EXPECT_LE(space.totalFree, space.total);
    EXPECT_LE(space.freeToCaller, space.totalFree);
    EXPECT_EQ(getDiskFreeSpace("X:\\", space), kErrorPathNotFound);

    EXPECT_NE(getDriveType(sys("")), DRIVE_NO_ROOT_DIR);
    EXPECT_EQ(getDriveType(sys("missing")), DRIVE_NO_ROOT_DIR);
    EXPECT_EQ(getDriveType("X:\\"), DRIVE_NO_ROOT_DIR);

    VolumeInfo info;
    ASSERT_EQ(getVolumeInformation(sys(""), info), 0);
    EXPECT_FALSE(info.fileSystem.empty());
    EXPECT_EQ(info.label, "") << "the home folder is no mount point";
    EXPECT_EQ(getVolumeInformation("X:\\", info), kErrorPathNotFound);

    EXPECT_EQ(setVolumeLabel(sys(""), "NEW"), kErrorAccessDenied);
    EXPECT_EQ(setVolumeLabel("X:\\", "NEW"), kErrorPathNotFound);
}

}  // namespace
