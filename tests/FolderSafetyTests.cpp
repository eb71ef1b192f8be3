// Which owners and permission lists the setup program accepts on the way to a
// custom program folder, and which it refuses. Each case is a folder and its
// parent written in Windows' security descriptor language: on every system a
// small reader below builds the description the decision reads; on Windows the
// same text also goes through Windows' own reader and the setup helper's
// conversion, which must come to the same verdict.

#include "FolderSafety.h"

#if defined(_WIN32)
    #include "FolderHandle.h"

    #include <sddl.h>
#endif

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

using FolderSafety::Verdict;

namespace
{
constexpr const char* thisAccount = "S-1-5-21-1-2-3-1001";

#define INSTALLER "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464"
#define OTHER_USER "S-1-5-21-1-2-3-1002"

// Owner and entries only, as far as the cases need: "O:<sid>D:<flags>(A;OICI;FA;;;BU)…".
FolderSafety::Descriptor read (const std::string& sddl)
{
    static const std::map<std::string, std::string> aliases { { "BA", "S-1-5-32-544" }, { "SY", "S-1-5-18" }, { "BU", "S-1-5-32-545" }, { "AU", "S-1-5-11" }, { "WD", "S-1-1-0" }, { "CO", "S-1-3-0" } };
    static const std::map<std::string, std::uint32_t> rights { { "FA", 0x1f01ff }, { "FR", 0x120089 }, { "FW", 0x120116 }, { "FX", 0x1200a0 }, { "GA", 0x10000000 }, { "GR", 0x80000000 }, { "GW", 0x40000000 }, { "GX", 0x20000000 }, { "SD", 0x10000 }, { "WD", 0x40000 }, { "WO", 0x80000 }, { "RC", 0x20000 } };
    const auto sid = [] (const std::string& text)
    {
        const auto alias = aliases.find (text);
        return alias != aliases.end() ? alias->second : text;
    };

    FolderSafety::Descriptor descriptor;
    const auto listAt = sddl.find ("D:");
    descriptor.ownerIsAdministrator = FolderSafety::isAdministrator (sid (sddl.substr (2, listAt - 2)), thisAccount);
    descriptor.hasList = sddl.find ("NO_ACCESS_CONTROL") == std::string::npos;

    for (auto open = sddl.find ('(', listAt); open != std::string::npos; open = sddl.find ('(', open + 1))
    {
        std::vector<std::string> fields (1);

        for (auto at = open + 1; sddl[at] != ')'; ++at)
        {
            if (sddl[at] == ';')
                fields.emplace_back();
            else
                fields.back() += sddl[at];
        }

        FolderSafety::Entry entry;
        entry.allows = fields[0] == "A";
        entry.inheritOnly = fields[1].find ("IO") != std::string::npos;

        if (fields[2].rfind ("0x", 0) == 0)
            entry.access = static_cast<std::uint32_t> (std::strtoul (fields[2].c_str(), nullptr, 16));
        else
            for (size_t at = 0; at + 1 < fields[2].size(); at += 2)
                entry.access |= rights.at (fields[2].substr (at, 2));

        entry.administrator = FolderSafety::isAdministrator (sid (fields[5]), thisAccount);
        descriptor.entries.push_back (entry);
    }

    return descriptor;
}

#if defined(_WIN32)
FolderSafety::Descriptor readOnWindows (const std::string& sddl)
{
    PSECURITY_DESCRIPTOR built = nullptr;
    const std::wstring wide (sddl.begin(), sddl.end());
    EXPECT_TRUE (ConvertStringSecurityDescriptorToSecurityDescriptorW (wide.c_str(), SDDL_REVISION_1, &built, nullptr)) << "Windows cannot read " << sddl;
    auto descriptor = FolderHandle::describeSecurity (built, thisAccount);

    // Wine reads NO_ACCESS_CONTROL as an empty list, which lets nobody in;
    // Windows as no list. The same owner with no list is built by hand.
    if (sddl.find ("NO_ACCESS_CONTROL") != std::string::npos)
    {
        SECURITY_DESCRIPTOR withoutList;
        PSID owner = nullptr;
        BOOL defaulted = FALSE;
        EXPECT_TRUE (InitializeSecurityDescriptor (&withoutList, SECURITY_DESCRIPTOR_REVISION) && GetSecurityDescriptorOwner (built, &owner, &defaulted)
                     && SetSecurityDescriptorOwner (&withoutList, owner, FALSE) && SetSecurityDescriptorDacl (&withoutList, TRUE, nullptr, FALSE));
        descriptor = FolderHandle::describeSecurity (&withoutList, thisAccount);
    }

    LocalFree (built);
    return descriptor;
}
#endif

// A volume root as Windows sets it up: every signed-in user may make folders
// in it, and may change what they make, but not delete what others made.
constexpr const char* systemDriveRoot = "O:" INSTALLER "D:PAI(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)(A;OICIIO;SDGXGWGR;;;AU)(A;;0x4;;;AU)";
// What a folder made by name under that root inherits.
constexpr const char* inheritsFromRoot = "O:BAD:AI(A;OICIID;FA;;;BA)(A;OICIID;FA;;;SY)(A;OICIID;0x1200a9;;;BU)(A;ID;0x1301bf;;;AU)(A;OICIIOID;SDGXGWGR;;;AU)";
constexpr const char* programFiles = "O:" INSTALLER "D:PAI(A;;FA;;;" INSTALLER ")(A;CIIO;GA;;;" INSTALLER ")(A;;0x1301bf;;;SY)(A;OICIIO;GA;;;SY)"
                                     "(A;;0x1301bf;;;BA)(A;OICIIO;GA;;;BA)(A;;0x1200a9;;;BU)(A;OICIIO;GXGR;;;BU)(A;OICIIO;GA;;;CO)";
// The list the setup program gives the folders it makes.
constexpr const char* protectedFolder = "O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)";

struct Case
{
    const char* name;
    const char* folder;
    const char* parent; // nullptr: the folder is a volume root
    Verdict expected;
};

const Case cases[] = {
    { "the system drive's root", systemDriveRoot, nullptr, Verdict::safe },
    { "Program Files under the root", programFiles, systemDriveRoot, Verdict::safe },
    { "a protected folder under Program Files", protectedFolder, programFiles, Verdict::safe },
    { "a protected folder under the root", protectedFolder, systemDriveRoot, Verdict::safe },
    { "a folder made by name under the root", inheritsFromRoot, systemDriveRoot, Verdict::othersMayDelete },
    // The parent may itself be renamed (its own row above), but lets nobody delete what it holds.
    { "a protected folder under a folder made by name", protectedFolder, inheritsFromRoot, Verdict::safe },
    { "owned by this administrator", "O:"
                                     "S-1-5-21-1-2-3-1001"
                                     "D:P(A;;FA;;;S-1-5-21-1-2-3-1001)(A;;0x1200a9;;;BU)",
      protectedFolder, Verdict::safe },
    { "owned by SYSTEM", "O:SYD:P(A;;FA;;;SY)(A;;0x1200a9;;;WD)", protectedFolder, Verdict::safe },
    { "owned by another user", "O:" OTHER_USER "D:P(A;;FA;;;BA)", protectedFolder, Verdict::ownedByOther },
    { "owned by the Users group", "O:BUD:P(A;;FA;;;BA)", protectedFolder, Verdict::ownedByOther },
    { "no permission list", "O:BAD:NO_ACCESS_CONTROL", protectedFolder, Verdict::noPermissionList },
    { "another user may delete it", "O:BAD:P(A;;FA;;;BA)(A;;0x1200a9;;;BU)(A;;SD;;;" OTHER_USER ")", protectedFolder, Verdict::othersMayDelete },
    { "users may change its permissions", "O:BAD:P(A;;FA;;;BA)(A;;0x1200a9;;;BU)(A;;WD;;;BU)", protectedFolder, Verdict::othersMayChangePermissions },
    { "users may take it over", "O:BAD:P(A;;FA;;;BA)(A;;0x1200a9;;;BU)(A;;WO;;;BU)", protectedFolder, Verdict::othersMayChangeOwner },
    { "everyone has generic full control", "O:BAD:P(A;;FA;;;BA)(A;;GA;;;WD)", protectedFolder, Verdict::othersMayDelete },
    { "users may write but not delete", "O:BAD:P(A;;FA;;;BA)(A;;FW;;;BU)(A;;GW;;;BU)", protectedFolder, Verdict::safe },
    { "full control for users only for what is made inside", "O:BAD:P(A;;FA;;;BA)(A;OICIIO;FA;;;BU)", protectedFolder, Verdict::safe },
    { "a denial does not undo a grant", "O:BAD:P(D;;SD;;;WD)(A;;FA;;;BA)(A;;0x1301bf;;;BU)", protectedFolder, Verdict::othersMayDelete },
    { "a denial alone", "O:BAD:P(A;;FA;;;BA)(D;;FA;;;BU)", protectedFolder, Verdict::safe },
    { "the parent lets authenticated users delete what it holds", protectedFolder, "O:BAD:P(A;;FA;;;BA)(A;;0x1200e9;;;AU)", Verdict::parentLetsOthersDelete },
    { "the parent grants deleting only to what is made inside", protectedFolder, "O:BAD:P(A;;FA;;;BA)(A;OICIIO;0x40;;;AU)", Verdict::safe },
    { "the parent has no permission list", protectedFolder, "O:BAD:NO_ACCESS_CONTROL", Verdict::parentLetsOthersDelete },
    { "a root users may delete but not change", "O:BAD:P(A;;FA;;;BA)(A;;0x1301bf;;;BU)", nullptr, Verdict::safe },
    { "a root users may change the permissions of", "O:BAD:P(A;;FA;;;BA)(A;;0x1f01ff;;;BU)", nullptr, Verdict::othersMayChangePermissions },
};

TEST (FolderSafety, ProgramFolderPathAcceptsOnlyWhatAdministratorsAloneCanChange)
{
    for (const auto& test : cases)
    {
        SCOPED_TRACE (test.name);
        const auto parent = test.parent != nullptr ? read (test.parent) : FolderSafety::Descriptor();
        EXPECT_EQ (FolderSafety::judge (read (test.folder), test.parent != nullptr ? &parent : nullptr), test.expected);

#if defined(_WIN32)
        const auto parentOnWindows = test.parent != nullptr ? readOnWindows (test.parent) : FolderSafety::Descriptor();
        EXPECT_EQ (FolderSafety::judge (readOnWindows (test.folder), test.parent != nullptr ? &parentOnWindows : nullptr), test.expected)
            << "through Windows' own reading of the descriptor";
#endif
    }
}

// An existing program folder, judged before the setup program gives it the
// protected list through a handle that lets nobody delete it meanwhile.
TEST (FolderSafety, ExistingProgramFolderMayOnlyLackProtectionFromDeleting)
{
    const Case beforeProtecting[] = {
        { "made by name directly under the root", inheritsFromRoot, systemDriveRoot, Verdict::safe },
        { "made by name under a protected folder", inheritsFromRoot, protectedFolder, Verdict::safe },
        { "under a parent that lets users delete what it holds", inheritsFromRoot, "O:BAD:P(A;;FA;;;BA)(A;;0x1200e9;;;AU)", Verdict::parentLetsOthersDelete },
        { "users may change its permissions", "O:BAD:P(A;;FA;;;BA)(A;;WD;;;BU)", protectedFolder, Verdict::othersMayChangePermissions },
        { "owned by another user", "O:" OTHER_USER "D:P(A;;FA;;;BA)", protectedFolder, Verdict::ownedByOther },
    };

    for (const auto& test : beforeProtecting)
    {
        SCOPED_TRACE (test.name);
        EXPECT_EQ (FolderSafety::judgeBeforeProtecting (read (test.folder), read (test.parent)), test.expected);
    }
}
} // namespace
