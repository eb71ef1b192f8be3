#pragma once

// Whether a folder on the way to the program's folder is out of reach of every
// user who is not an administrator: nobody else may delete it, rename it, or
// change its permissions or owner, and its parent lets nobody else delete what
// it holds. Written over a plain description of a folder's owner and
// permission list, so the decision builds and is tested on every system; the
// setup program's helper fills the description from Windows' own.

#include <cstdint>
#include <string>
#include <vector>

namespace FolderSafety
{
// Windows' access bits for a folder, as they appear in a permission entry.
namespace Access
{
constexpr std::uint32_t deleteChild = 0x40;
constexpr std::uint32_t remove = 0x10000;
constexpr std::uint32_t writeDac = 0x40000;
constexpr std::uint32_t writeOwner = 0x80000;
constexpr std::uint32_t maximumAllowed = 0x2000000;
constexpr std::uint32_t genericAll = 0x10000000;
} // namespace Access

// Administrators, SYSTEM, TrustedInstaller, or the account running the
// setup program (given as thisAccount): every SID in text form (S-1-5-…).
bool isAdministrator (const std::string& sid, const std::string& thisAccount);

struct Entry
{
    // An entry that denies is never counted on: it keeps nobody out whose
    // rights another entry grants through a group it does not name.
    bool allows = true;
    bool administrator = false;
    // Applies only to what is later made inside, not to the folder itself.
    bool inheritOnly = false;
    std::uint32_t access = 0;
};

struct Descriptor
{
    bool ownerIsAdministrator = false;
    // No permission list at all grants everyone everything.
    bool hasList = true;
    std::vector<Entry> entries;
};

enum class Verdict
{
    safe,
    noPermissionList,
    ownedByOther,
    othersMayDelete,
    othersMayChangePermissions,
    othersMayChangeOwner,
    parentLetsOthersDelete
};

// A folder below the volume root, with its parent; the root itself (which
// cannot be renamed or deleted) with parent nullptr.
Verdict judge (const Descriptor& folder, const Descriptor* parent);

// The existing program folder itself, which the setup program then gives the
// protected list through a handle that lets nobody delete it meanwhile: who
// may delete it until then does not matter, everything else does.
Verdict judgeBeforeProtecting (const Descriptor& folder, const Descriptor& parent);

// Words for the setup program's message: "<folder> <words>".
const char* describe (Verdict verdict);
} // namespace FolderSafety
