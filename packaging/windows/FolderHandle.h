#pragma once

// What the setup program's folder helpers share: a folder name opened as
// itself (never the folder a junction or link points at), checked through that
// handle, and the one line each helper prints for the setup program's log.

#include "FolderSafety.h"

#include <windows.h>

#include <string>

namespace FolderHandle
{
enum ExitCode
{
    ready = 0,
    refused = 1,
    failed = 2
};

std::string narrow (const std::wstring& text);

// Prints "<folder>: <what>" (with the Windows error, when given) and returns code.
int report (ExitCode code, const std::wstring& folder, const std::string& what, DWORD error = 0);

// The account as DOMAIN\name, or its SID where it has no name.
std::wstring accountName (PSID sid);

// An owner no ordinary user can have given a folder: Administrators, SYSTEM,
// or the account this program runs as (the administrator who started the
// setup program, whose own programs may have made it).
bool isTrustedOwner (PSID owner);

// A SID in text form (S-1-5-…), empty if it cannot be written.
std::string sidText (PSID sid);

// The SID of the account this program runs as, in text form.
std::string thisAccountSid();

// A folder's owner and permission list as the decision reads them. An entry
// of a kind other than a plain grant or denial (a conditional or object entry)
// counts as a grant to someone who is not an administrator.
FolderSafety::Descriptor describeSecurity (PSECURITY_DESCRIPTOR descriptor, const std::string& thisAccount);

// A folder made with the security descriptor given in SDDL in one call, so
// there is no moment at which another program could swap it for something else.
bool createWithSecurity (const std::wstring& folder, const wchar_t* sddl, DWORD& error);

// An existing folder opened without following a junction or link, with the
// access asked for. On failure the handle is INVALID_HANDLE_VALUE and message
// says, for the log, why the folder was not opened (a link, a file, an
// unreadable name); the caller refuses it.
struct Opened
{
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::string message;
    DWORD error = 0;

    ~Opened();
};

void openAsItself (const std::wstring& folder, DWORD access, Opened& opened);
} // namespace FolderHandle
