#pragma once
// What a package on disk is at one moment: the identity (device, inode, modification and change
// times, size) of its Info.plist for the folder form, of the file itself for the zipped and flat
// forms. Every save replaces the Info.plist, so another program's save changes the identity.
#include <QString>

#include <cstdint>

struct RVPackageIdentity {
    bool exists = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;
    int64_t size = 0;

    static RVPackageIdentity of(const QString& packagePath);
    bool operator==(const RVPackageIdentity&) const = default;
};
