/*
 * Decides whether a folder's owner and permission list keep it out of reach of users who are not
 * administrators. grantedToOthers merges the rights that every allowing, non-administrator entry
 * gives the folder itself. judgeCounting checks the folder's list, its owner, those rights, and
 * then the parent's delete-child grant, and returns the first verdict that fails. judge and
 * judgeBeforeProtecting differ only in whether the folder's own delete right counts.
 */
#include "FolderSafety.h"

namespace FolderSafety
{
namespace
{
// Every right a folder has: what a generic-all or maximum-allowed entry grants.
constexpr std::uint32_t allRights = Access::deleteChild | Access::remove | Access::writeDac | Access::writeOwner;

// What the entries grant to anyone who is not an administrator, on the folder itself.
std::uint32_t grantedToOthers (const Descriptor& descriptor)
{
    // Only a parent reaches this, since judgeCounting rejects a folder with no list first; a
    // parent without a list then counts as granting delete-child.
    if (! descriptor.hasList)
        return allRights;

    std::uint32_t granted = 0;

    for (const auto& entry : descriptor.entries)
    {
        if (! entry.allows || entry.administrator || entry.inheritOnly)
            continue;

        granted |= entry.access;

        // An entry holding only 0x10000000 yields 0xD0040, all four rights, so it fails the checks
        // below.
        if ((entry.access & (Access::genericAll | Access::maximumAllowed)) != 0)
            granted |= allRights;
    }

    return granted;
}
} // namespace

bool isAdministrator (const std::string& sid, const std::string& thisAccount)
{
    // An empty thisAccount matches nothing, so it adds no administrator.
    return sid == "S-1-5-32-544" || sid == "S-1-5-18" || sid == "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464"
           || (! thisAccount.empty() && sid == thisAccount);
}

namespace
{
// The order picks the verdict: a folder owned by another user that also grants writeDac reports
// ownedByOther.
Verdict judgeCounting (const Descriptor& folder, const Descriptor* parent, bool countDelete)
{
    if (! folder.hasList)
        return Verdict::noPermissionList;

    if (! folder.ownerIsAdministrator)
        return Verdict::ownedByOther;

    const auto others = grantedToOthers (folder);

    // A root (parent nullptr) is never judged on delete.
    if (parent != nullptr && countDelete && (others & Access::remove) != 0)
        return Verdict::othersMayDelete;

    if ((others & Access::writeDac) != 0)
        return Verdict::othersMayChangePermissions;

    if ((others & Access::writeOwner) != 0)
        return Verdict::othersMayChangeOwner;

    // This is counted even when countDelete is false.
    if (parent != nullptr && (grantedToOthers (*parent) & Access::deleteChild) != 0)
        return Verdict::parentLetsOthersDelete;

    return Verdict::safe;
}
} // namespace

Verdict judge (const Descriptor& folder, const Descriptor* parent)
{
    return judgeCounting (folder, parent, true);
}

Verdict judgeBeforeProtecting (const Descriptor& folder, const Descriptor& parent)
{
    return judgeCounting (folder, &parent, false);
}

const char* describe (Verdict verdict)
{
    switch (verdict)
    {
        case Verdict::safe:
            return "can be changed by administrators only";
        case Verdict::noPermissionList:
            return "has no permissions at all (every user may rename or replace it)";
        case Verdict::ownedByOther:
            return "is owned by a user who is not an administrator";
        case Verdict::othersMayDelete:
            return "may be renamed or deleted by users who are not administrators";
        case Verdict::othersMayChangePermissions:
            return "lets users who are not administrators change its permissions";
        case Verdict::othersMayChangeOwner:
            return "lets users who are not administrators take it over as owner";
        case Verdict::parentLetsOthersDelete:
            return "may be renamed or deleted by users who are not administrators (its parent lets them delete what it holds)";
    }

    // Reached only by a value outside the enumerators.
    return "cannot be judged";
}
} // namespace FolderSafety
