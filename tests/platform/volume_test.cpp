/*
 * Checks how a path leads to its volume and what is then reported about it. The first tests feed
 * literal mount tables to the parsers, look up the entry for a path or device number and derive
 * the drive type from that entry, so their results don't depend on the machine. The later ones use
 * the drive fixture and ask the real file system through paths made by sys(), with "X:\" as the
 * drive that must not be found.
 */
#include "platform/volume.h"
#include "file_services_fixture.h"

#include <sys/mount.h>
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
    // The table writes a blank in a mount point as the octal escape \040 (4 * 8 = 32), which
    // parsing must undo before paths are compared.
    EXPECT_EQ(table[2].mountPoint, "/media/u/USB Stick");
    // The longest mount point that holds the path wins, so /mnt/share/docs goes to the share and
    // not to "/". Of two entries with the same mount point the later one wins: /data/x is fixed
    // although the nfs4 line also names /data.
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
    // The link target is relative to by-label, so it must be resolved from there to reach
    // dev/sda1; the \x20 in the link's name stands for the blank in the label.
    symlink("../sda1", (dev / "by-label/My\\x20Disk").c_str());
    EXPECT_EQ(labelOfDevice(dev / "sda1", dev / "by-label"), "My Disk");
    EXPECT_EQ(labelOfDevice(dev / "sdb1", dev / "by-label"), "");
    EXPECT_EQ(labelOfDevice("tmpfs", dev / "by-label"), "");
}

TEST(VolumeTest, VolumeIsFoundByDeviceNumberEvenWhenNoMountPointNamesThePath) {
    // As inside a chroot: the root volume is listed under the host's path,
    // so only the device number finds the volume of "/home/u".
    const char* info =
        "21 1 252:1 / /srv/host-root rw,relatime shared:1 - ext4 /dev/vda1 rw\n"
        "40 21 0:37 / /media/usb rw - vfat /dev/sdb1 rw\n"
        "41 21 0:38 / /mnt/share rw shared:5 master:2 - cifs //nas/share rw\n"
        "42 21 0:39 /sub /mnt/with\\040blank rw - tmpfs tmpfs rw\n"
        "43 21 252:1 /data /srv/data rw - ext4 /dev/vda1 rw\n"
        "broken line\n";
    // The lines carry none, one or two optional fields before the " - ", so the file system type
    // has no fixed column. The line without these parts is dropped, which leaves five entries.
    const std::vector<MountInfoEntry> table = parseMountInfo(info);
    ASSERT_EQ(table.size(), 5u);
    // Device 252:1 is listed twice. A path below one of its mount points picks that entry, as
    // /srv/host-root/x does, while /home/u lies below neither and gets the last.
    struct Case {
        unsigned major, minor;
        const char* path;
        const char* mountPoint;
        const char* type;
        unsigned driveType;
    } cases[] = {
        {252, 1, "/home/u", "/srv/data", "ext4", DRIVE_FIXED},  // no mount point holds it: the last entry
        {252, 1, "/srv/host-root/x", "/srv/host-root", "ext4", DRIVE_FIXED},
        {0, 37, "/media/usb/x", "/media/usb", "vfat", DRIVE_REMOVABLE},
        {0, 38, "/mnt/share", "/mnt/share", "cifs", DRIVE_REMOTE},
        {0, 39, "/mnt/with blank", "/mnt/with blank", "tmpfs", DRIVE_REMOVABLE},
    };
    for (const Case& c : cases) {
        const MountEntry* m = mountOfDevice(table, c.major, c.minor, c.path);
        ASSERT_TRUE(m) << c.path;
        EXPECT_EQ(m->mountPoint, c.mountPoint) << c.path;
        EXPECT_EQ(m->type, c.type) << c.path;
        EXPECT_EQ(driveTypeOf(*m), c.driveType) << c.path;
    }
    EXPECT_EQ(mountOfDevice(table, 8, 1, "/x"), nullptr);
    EXPECT_EQ(fileSystemName(0xEF53), "ext4");
    EXPECT_EQ(fileSystemName(0x01021994), "tmpfs");
    EXPECT_EQ(fileSystemName(0x12345678), "");
}

using VolumeDriveTest = test::DriveC;

TEST_F(VolumeDriveTest, DrivesReportSpaceTypeAndLabel) {
    DiskSpace space;
    ASSERT_EQ(getDiskFreeSpace(sys(""), space), 0);
    EXPECT_GT(space.total, 0u);
    // Only the order of the sizes is checked, as their values depend on the disk under the test
    // folder.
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

namespace {

TEST_F(VolumeDriveTest, AVolumeMountedBelowADriveIsFoundByItsDeviceNumber) {
    const std::string at = home / "vol";
    ::mkdir(at.c_str(), 0755);
    if (::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=64k") != 0) GTEST_SKIP() << "no tmpfs mount here";
    ::mkdir((at + "/inner").c_str(), 0755);
    VolumeInfo info;
    // EXPECT and not ASSERT from here on: an ASSERT that fails would leave the function before the
    // unmount and keep the tmpfs mounted in the test folder.
    EXPECT_EQ(getVolumeInformation(sys("vol"), info), 0);
    EXPECT_EQ(info.fileSystem, "tmpfs");
    EXPECT_EQ(getVolumeInformation(sys("vol\\inner"), info), 0);
    EXPECT_EQ(info.fileSystem, "tmpfs");
    // The table test counts a tmpfs at "/mnt/with blank" as removable, so the file system's name
    // alone doesn't decide the type.
    EXPECT_EQ(getDriveType(sys("vol")), DRIVE_FIXED);
    ::umount2(at.c_str(), MNT_DETACH);
}

}  // namespace
