/*
 * Turns Windows security information into UTF-8 text and plain records that the FolderSafety
 * checks can judge, and opens an existing folder only when it is a real directory rather than a
 * link or a file. narrow converts wide strings for the console lines of report and for sidText.
 * describeSecurity reads a descriptor's owner and access list into a FolderSafety::Descriptor,
 * comparing SIDs against the current account's SID string from thisAccountSid. createWithSecurity
 * makes a folder from SDDL text, and openAsItself fills an Opened whose destructor closes the
 * handle it holds.
 */
#include "FolderHandle.h"

#include <sddl.h>

#include <cstdio>

namespace FolderHandle
{
std::string narrow (const std::wstring& text)
{
    // The first call asks only for the size, which with -1 as length counts the terminating zero,
    // so L"ab" gives 3. On failure the size is 0 and a one-byte buffer is used, so the resize
    // below leaves an empty string instead of wrapping below zero.
    const auto size = WideCharToMultiByte (CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string result (static_cast<size_t> (size > 0 ? size : 1), '\0');
    WideCharToMultiByte (CP_UTF8, 0, text.c_str(), -1, result.data(), size, nullptr, nullptr);
    // Drops the terminating zero that the conversion wrote.
    result.resize (result.size() - 1);
    return result;
}

// Prints "folder: what" and, when error is nonzero, the Windows error code. It flushes so the line
// appears at once, and passes the ExitCode through as an int so callers can return it directly.
int report (ExitCode code, const std::wstring& folder, const std::string& what, DWORD error)
{
    std::printf ("%s: %s", narrow (folder).c_str(), what.c_str());

    if (error != 0)
        std::printf (" (Windows error %lu)", static_cast<unsigned long> (error));

    std::printf ("\n");
    std::fflush (stdout);
    return code;
}

std::wstring accountName (PSID sid)
{
    wchar_t name[256] = {}, domain[256] = {};
    DWORD nameSize = 256, domainSize = 256;
    SID_NAME_USE use;

    // Prefers DOMAIN\name, uses the bare name when there is no domain, and falls back to the SID's
    // string form when the lookup fails.
    if (LookupAccountSidW (nullptr, sid, name, &nameSize, domain, &domainSize, &use))
        return domainSize > 0 && domain[0] != 0 ? std::wstring (domain) + L"\\" + name : std::wstring (name);

    wchar_t* text = nullptr;

    if (! ConvertSidToStringSidW (sid, &text))
        return L"an unknown account";

    std::wstring result (text);
    LocalFree (text);
    return result;
}

namespace
{
// No other account can give a folder an owner other than itself, so a folder
// owned by this account was made by this administrator's own programs.
bool ownedByThisAccount (PSID owner)
{
    HANDLE token = nullptr;

    if (! OpenProcessToken (GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;

    // Holds the TOKEN_USER record plus the largest possible SID it points into, so a single
    // GetTokenInformation call is enough.
    alignas (TOKEN_USER) unsigned char buffer[SECURITY_MAX_SID_SIZE + sizeof (TOKEN_USER)];
    DWORD size = 0;
    const auto known = GetTokenInformation (token, TokenUser, buffer, sizeof (buffer), &size) != 0;
    CloseHandle (token);
    // Failing to open or read the token counts as not this account.
    return known && EqualSid (owner, reinterpret_cast<TOKEN_USER*> (buffer)->User.Sid) != 0;
}
} // namespace

bool isTrustedOwner (PSID owner)
{
    // A null owner is always refused. Administrators and LocalSystem are accepted by their
    // well-known SIDs before the process token is consulted.
    return owner != nullptr && (IsWellKnownSid (owner, WinBuiltinAdministratorsSid) || IsWellKnownSid (owner, WinLocalSystemSid) || ownedByThisAccount (owner));
}

std::string sidText (PSID sid)
{
    wchar_t* text = nullptr;

    // Returns an empty string for a null SID or one that cannot be converted.
    if (sid == nullptr || ! ConvertSidToStringSidW (sid, &text))
        return {};

    const auto result = narrow (text);
    LocalFree (text);
    return result;
}

std::string thisAccountSid()
{
    HANDLE token = nullptr;

    if (! OpenProcessToken (GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};

    alignas (TOKEN_USER) unsigned char buffer[SECURITY_MAX_SID_SIZE + sizeof (TOKEN_USER)];
    DWORD size = 0;
    const auto known = GetTokenInformation (token, TokenUser, buffer, sizeof (buffer), &size) != 0;
    CloseHandle (token);
    return known ? sidText (reinterpret_cast<TOKEN_USER*> (buffer)->User.Sid) : std::string();
}

FolderSafety::Descriptor describeSecurity (PSECURITY_DESCRIPTOR descriptor, const std::string& thisAccount)
{
    FolderSafety::Descriptor result;
    PSID owner = nullptr;
    BOOL defaulted = FALSE;
    // The owner counts as administrator only when the owner can be read and isAdministrator
    // accepts its string SID together with this account's.
    result.ownerIsAdministrator = GetSecurityDescriptorOwner (descriptor, &owner, &defaulted) && FolderSafety::isAdministrator (sidText (owner), thisAccount);

    BOOL present = FALSE;
    PACL list = nullptr;

    // A missing or null access list, or a failed read, is reported as hasList false with no
    // entries, leaving the judgement of that case to FolderSafety.
    if (! GetSecurityDescriptorDacl (descriptor, &present, &list, &defaulted) || ! present || list == nullptr)
    {
        result.hasList = false;
        return result;
    }

    for (DWORD index = 0; index < list->AceCount; ++index)
    {
        void* ace = nullptr;

        // As soon as one entry cannot be read, hasList becomes false, while the entries read so
        // far stay in the list.
        if (! GetAce (list, index, &ace))
        {
            result.hasList = false;
            return result;
        }

        const auto* header = static_cast<const ACE_HEADER*> (ace);
        FolderSafety::Entry entry;
        entry.inheritOnly = (header->AceFlags & INHERIT_ONLY_ACE) != 0;

        // Every kind of entry has its mask right after the header.
        entry.access = static_cast<const ACCESS_ALLOWED_ACE*> (ace)->Mask;

        // Only plain allow and deny entries have their SID examined. Object and callback kinds
        // count as allowing or not by their type alone, and their administrator field keeps its
        // default.
        if (header->AceType == ACCESS_ALLOWED_ACE_TYPE || header->AceType == ACCESS_DENIED_ACE_TYPE)
        {
            // Both kinds lay out their SID alike.
            const auto* plain = static_cast<const ACCESS_ALLOWED_ACE*> (ace);
            entry.allows = header->AceType == ACCESS_ALLOWED_ACE_TYPE;
            entry.administrator = FolderSafety::isAdministrator (sidText (const_cast<DWORD*> (&plain->SidStart)), thisAccount);
        }
        else
        {
            entry.allows = header->AceType == ACCESS_ALLOWED_OBJECT_ACE_TYPE || header->AceType == ACCESS_ALLOWED_CALLBACK_ACE_TYPE
                           || header->AceType == ACCESS_ALLOWED_CALLBACK_OBJECT_ACE_TYPE;
        }

        result.entries.push_back (entry);
    }

    return result;
}

bool createWithSecurity (const std::wstring& folder, const wchar_t* sddl, DWORD& error)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;

    if (! ConvertStringSecurityDescriptorToSecurityDescriptorW (sddl, SDDL_REVISION_1, &descriptor, nullptr))
    {
        error = GetLastError();
        return false;
    }

    SECURITY_ATTRIBUTES attributes { sizeof (attributes), descriptor, FALSE };
    // error becomes 0 on success and otherwise the code from CreateDirectoryW, for example when
    // the folder already exists. The descriptor is freed either way.
    const auto created = CreateDirectoryW (folder.c_str(), &attributes) != 0;
    error = created ? 0 : GetLastError();
    LocalFree (descriptor);
    return created;
}

namespace
{
// The entry in the folder's parent, looked at without following it. Windows
// also reports a junction or link through the handle; Wine reports its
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

constexpr const char* linkMessage = "is a junction or link, not a folder; left as it is. Remove it and run the setup program again";
} // namespace

Opened::~Opened()
{
    if (handle != INVALID_HANDLE_VALUE)
        CloseHandle (handle);
}

void openAsItself (const std::wstring& folder, DWORD access, Opened& opened)
{
    // This is checked before opening because Wine shows its symbolic links only in the parent's
    // listing.
    if (listedAsLink (folder))
    {
        opened.message = linkMessage;
        return;
    }

    // BACKUP_SEMANTICS lets CreateFileW open a directory, and OPEN_REPARSE_POINT opens a link
    // itself rather than its target, so the attribute checks below see the entry at this very
    // path.
    const auto handle = CreateFileW (folder.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);

    if (handle == INVALID_HANDLE_VALUE)
    {
        opened.error = GetLastError();
        opened.message = "exists but cannot be opened; left as it is";
        return;
    }

    BY_HANDLE_FILE_INFORMATION information {};

    if (! GetFileInformationByHandle (handle, &information))
    {
        opened.error = GetLastError();
        opened.message = "exists but cannot be examined; left as it is";
    }
    else if ((information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
    {
        opened.message = linkMessage;
    }
    else if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    {
        opened.message = "is a file, not a folder; left as it is. Remove it and run the setup program again";
    }
    else
    {
        // Only on this path does Opened take the handle. Every other outcome leaves the handle
        // unset and a message filled in, and closes the handle below.
        opened.handle = handle;
        return;
    }

    CloseHandle (handle);
}
} // namespace FolderHandle
