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

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <cstdio>
#include <string>

namespace
{
// Read, write, create, rename and delete presets and sub-folders (the "Modify"
// of the permission dialog, without changing permissions or owner), for
// BUILTIN\Users, inherited by everything made inside the folder later.
constexpr DWORD modifyAccess = 0x1301bf;
constexpr wchar_t newFolderSecurity[] = L"O:BAD:(A;OICI;0x1301bf;;;BU)";

enum ExitCode
{
    ready = 0,
    refused = 1,
    failed = 2
};

std::string narrow (const std::wstring& text)
{
    const auto size = WideCharToMultiByte (CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string result (static_cast<size_t> (size > 0 ? size : 1), '\0');
    WideCharToMultiByte (CP_UTF8, 0, text.c_str(), -1, result.data(), size, nullptr, nullptr);
    result.resize (result.size() - 1);
    return result;
}

int report (ExitCode code, const std::wstring& folder, const std::string& what, DWORD error = 0)
{
    std::printf ("%s: %s", narrow (folder).c_str(), what.c_str());

    if (error != 0)
        std::printf (" (Windows error %lu)", static_cast<unsigned long> (error));

    std::printf ("\n");
    std::fflush (stdout);
    return code;
}

// The owner's account as DOMAIN\name, or its SID where it has no name.
std::wstring accountName (PSID sid)
{
    wchar_t name[256] = {}, domain[256] = {};
    DWORD nameSize = 256, domainSize = 256;
    SID_NAME_USE use;

    if (LookupAccountSidW (nullptr, sid, name, &nameSize, domain, &domainSize, &use))
        return domainSize > 0 && domain[0] != 0 ? std::wstring (domain) + L"\\" + name : std::wstring (name);

    wchar_t* text = nullptr;

    if (! ConvertSidToStringSidW (sid, &text))
        return L"an unknown account";

    std::wstring result (text);
    LocalFree (text);
    return result;
}

// A new folder: made with its owner (Administrators) and grant in one call, so
// there is no moment at which another program could swap it for something else.
bool createFolder (const std::wstring& folder, DWORD& error)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;

    if (! ConvertStringSecurityDescriptorToSecurityDescriptorW (newFolderSecurity, SDDL_REVISION_1, &descriptor, nullptr))
    {
        error = GetLastError();
        return false;
    }

    SECURITY_ATTRIBUTES attributes { sizeof (attributes), descriptor, FALSE };
    const auto created = CreateDirectoryW (folder.c_str(), &attributes) != 0;
    error = created ? 0 : GetLastError();
    LocalFree (descriptor);
    return created;
}

// Whether the account this program runs as (the administrator who started the
// setup program) is the owner: a folder that administrator's own programs
// made, such as the plug-in saving a first preset before the setup program
// ran. No other account can give a folder an owner other than itself.
bool ownedByThisAccount (PSID owner)
{
    HANDLE token = nullptr;

    if (! OpenProcessToken (GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;

    alignas (TOKEN_USER) unsigned char buffer[SECURITY_MAX_SID_SIZE + sizeof (TOKEN_USER)];
    DWORD size = 0;
    const auto known = GetTokenInformation (token, TokenUser, buffer, sizeof (buffer), &size) != 0;
    CloseHandle (token);
    return known && EqualSid (owner, reinterpret_cast<TOKEN_USER*> (buffer)->User.Sid) != 0;
}

bool isTrustedOwner (PSID owner)
{
    return owner != nullptr && (IsWellKnownSid (owner, WinBuiltinAdministratorsSid) || IsWellKnownSid (owner, WinLocalSystemSid) || ownedByThisAccount (owner));
}

// The entry in the folder's parent, looked at without following it. Windows
// also reports a junction or link through the handle below; Wine reports its
// symbolic links only here.
bool listedAsLink (const std::wstring& folder)
{
    WIN32_FIND_DATAW entry {};
    const auto search = FindFirstFileW (folder.c_str(), &entry);

    if (search == INVALID_HANDLE_VALUE)
        return false;

    FindClose (search);
    return (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// An existing name, opened as itself: a junction or symbolic link is opened,
// never the folder it points at.
int verifyAndGrant (const std::wstring& folder)
{
    if (listedAsLink (folder))
        return report (refused, folder, "is a junction or link, not a folder; left as it is. Remove it and run the setup program again");

    const auto handle = CreateFileW (folder.c_str(), READ_CONTROL | WRITE_DAC, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);

    if (handle == INVALID_HANDLE_VALUE)
        return report (refused, folder, "exists but cannot be opened; left as it is", GetLastError());

    struct Closer
    {
        HANDLE handle;
        ~Closer() { CloseHandle (handle); }
    } closer { handle };

    BY_HANDLE_FILE_INFORMATION information {};

    if (! GetFileInformationByHandle (handle, &information))
        return report (refused, folder, "exists but cannot be examined; left as it is", GetLastError());

    if ((information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return report (refused, folder, "is a junction or link, not a folder; left as it is. Remove it and run the setup program again");

    if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return report (refused, folder, "is a file, not a folder; left as it is. Remove it and run the setup program again");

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

    if (createFolder (folder, error))
        return report (ready, folder, "created; every user may save, replace and delete presets in it");

    if (error != ERROR_ALREADY_EXISTS)
        return report (failed, folder, "could not be created", error);

    return verifyAndGrant (folder);
}
