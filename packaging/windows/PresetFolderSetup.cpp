// brumora-preset-folder: run by the setup program (as administrator) to make
// the preset folder every user of the machine saves into, e.g.
//
//     brumora-preset-folder.exe "C:\ProgramData\Brumora_presets"
//
// Any user can create a name in C:\ProgramData before the setup program runs,
// so the name is never trusted: it is created here with its grant in one step,
// or, when it already exists, opened without following a junction or link and
// checked through that handle. Every change goes through the handle, to that
// folder alone: nothing is ever applied by name, and nothing walks into what
// the folder holds. Prints one line for the setup program's log.
//
// Exit codes: 0 the folder is ready; 1 refused, nothing changed; 2 failed.

#include "FolderHandle.h"

#include <aclapi.h>
#include <sddl.h>

#include <cstdio>
#include <string>

using namespace FolderHandle;

namespace
{
// Read, write, create, rename and delete presets and sub-folders (the "Modify"
// of the permission dialog, without changing permissions or owner), for
// BUILTIN\Users, inherited by everything made inside the folder later.
constexpr DWORD modifyAccess = 0x1301bf;
constexpr wchar_t newFolderSecurity[] = L"O:BAD:(A;OICI;0x1301bf;;;BU)";

// An existing name, opened as itself: a junction or symbolic link is opened,
// never the folder it points at.
int verifyAndGrant (const std::wstring& folder)
{
    Opened opened;
    openAsItself (folder, READ_CONTROL | WRITE_DAC, opened);

    if (opened.handle == INVALID_HANDLE_VALUE)
        return report (refused, folder, opened.message, opened.error);

    const auto handle = opened.handle;
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR current = nullptr;
    const auto status = GetSecurityInfo (handle, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner, nullptr, &dacl,
                                         nullptr, &current);

    if (status != ERROR_SUCCESS)
        return report (refused, folder, "exists but its permissions cannot be read; left as it is", status);

    struct Freer
    {
        HLOCAL memory;
        ~Freer() { LocalFree (memory); }
    } freeCurrent { current };

    if (! isTrustedOwner (owner))
    {
        const auto message = "is owned by " + narrow (owner != nullptr ? accountName (owner) : L"nobody")
                             + ", not by Administrators, SYSTEM or this administrator; left as it is. Remove it and run the setup program again";
        return report (refused, folder, message);
    }

    // The folder's own list with the grant added (the inherited entries and
    // any others kept), written to this folder alone: the files and folders
    // inside are not walked, so a link planted in it leads nowhere.
    PSID users = nullptr;

    if (! ConvertStringSidToSidW (L"S-1-5-32-545", &users))
        return report (failed, folder, "could not name the Users group", GetLastError());

    Freer freeUsers { users };
    EXPLICIT_ACCESSW grant {};
    grant.grfAccessPermissions = modifyAccess;
    grant.grfAccessMode = GRANT_ACCESS;
    grant.grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
    grant.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    grant.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    grant.Trustee.ptstrName = static_cast<LPWSTR> (users);

    PACL granted = nullptr;

    if (const auto merged = SetEntriesInAclW (1, &grant, dacl, &granted); merged != ERROR_SUCCESS)
        return report (failed, folder, "could not add the grant for every user", merged);

    Freer freeGranted { granted };
    SECURITY_DESCRIPTOR descriptor;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl (current, &control, &revision);

    if (! InitializeSecurityDescriptor (&descriptor, SECURITY_DESCRIPTOR_REVISION) || ! SetSecurityDescriptorDacl (&descriptor, TRUE, granted, FALSE)
        || ! SetSecurityDescriptorControl (&descriptor, SE_DACL_AUTO_INHERITED | SE_DACL_PROTECTED,
                                           control & (SE_DACL_AUTO_INHERITED | SE_DACL_PROTECTED))
        || ! SetKernelObjectSecurity (handle, DACL_SECURITY_INFORMATION, &descriptor))
        return report (failed, folder, "could not give every user the right to save presets in it", GetLastError());

    return report (ready, folder, "kept (owned by " + narrow (accountName (owner)) + "); every user may save, replace and delete presets in it");
}
} // namespace

int wmain (int argc, wchar_t** argv)
{
    if (argc != 2 || argv[1][0] == 0)
    {
        std::printf ("usage: brumora-preset-folder FOLDER\n");
        return failed;
    }

    const std::wstring folder (argv[1]);
    DWORD error = 0;

    if (createWithSecurity (folder, newFolderSecurity, error))
        return report (ready, folder, "created; every user may save, replace and delete presets in it");

    if (error != ERROR_ALREADY_EXISTS)
        return report (failed, folder, "could not be created", error);

    return verifyAndGrant (folder);
}
