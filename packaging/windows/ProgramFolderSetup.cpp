// brumora-program-folder: run by the setup program (as administrator) before
// it puts anything into the program's folder, e.g.
//
//     brumora-program-folder.exe "C:\Brumora"
//
// A folder chosen outside Program Files inherits what its parent allows: under
// C:\ every signed-in user may change what it holds, so a program or an
// uninstaller in it could be replaced and later run as administrator. The
// folder gets the protection Program Files gives: owned by Administrators,
// full control for Administrators and SYSTEM, read and run for every user,
// nothing inherited from the parent. A new folder is created so in one step;
// an existing one is opened without following a junction or link, checked
// through that handle (a folder, owned by Administrators, SYSTEM or the
// administrator running the setup program: no other user can have made it)
// and protected through the handle alone; another user's folder is refused. Prints one
// line for the setup program's log.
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
// Owner Administrators; a protected list (P: nothing inherited from the
// parent): full control for SYSTEM and Administrators, read and run for
// BUILTIN\Users, each inherited by what is made inside.
constexpr wchar_t programFolderSecurity[] = L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)";

constexpr const char* protectedText = "owned by Administrators; every user may read and run what it holds, only administrators change it";

int verifyAndProtect (const std::wstring& folder)
{
    Opened opened;
    openAsItself (folder, READ_CONTROL | WRITE_DAC | WRITE_OWNER, opened);

    if (opened.handle == INVALID_HANDLE_VALUE)
        return report (refused, folder, opened.message, opened.error);

    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR current = nullptr;
    const auto status = GetSecurityInfo (opened.handle, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr, &current);

    if (status != ERROR_SUCCESS)
        return report (refused, folder, "exists but its owner cannot be read; left as it is", status);

    const auto ownerName = owner != nullptr ? narrow (accountName (owner)) : std::string ("nobody");
    const auto trusted = isTrustedOwner (owner);
    LocalFree (current);

    if (! trusted)
        return report (refused, folder, "is owned by " + ownerName + ", not by Administrators, SYSTEM or this administrator; left as it is. Choose another folder, or remove it and run the setup program again");

    PSECURITY_DESCRIPTOR descriptor = nullptr;

    if (! ConvertStringSecurityDescriptorToSecurityDescriptorW (programFolderSecurity, SDDL_REVISION_1, &descriptor, nullptr))
        return report (failed, folder, "could not describe the protection", GetLastError());

    // Owner and list together, to this folder alone: what it holds is not walked.
    const auto set = SetKernelObjectSecurity (opened.handle, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, descriptor) != 0;
    const auto error = set ? 0 : GetLastError();
    LocalFree (descriptor);

    if (! set)
        return report (failed, folder, "could not be protected", error);

    return report (ready, folder, std::string ("kept and protected: ") + protectedText);
}
} // namespace

int wmain (int argc, wchar_t** argv)
{
    if (argc != 2 || argv[1][0] == 0)
    {
        std::printf ("usage: brumora-program-folder FOLDER\n");
        return failed;
    }

    const std::wstring folder (argv[1]);
    DWORD error = 0;

    if (createWithSecurity (folder, programFolderSecurity, error))
        return report (ready, folder, std::string ("created: ") + protectedText);

    if (error != ERROR_ALREADY_EXISTS)
        return report (failed, folder, "could not be created", error);

    return verifyAndProtect (folder);
}
