// brumora-program-folder: run by the setup program (as administrator) for the
// program's folder, e.g.
//
//     brumora-program-folder.exe check "D:\Apps\Brumora" [--ours]
//     brumora-program-folder.exe prepare "D:\Apps\Brumora" SETUP_PROCESS_ID RESULTS_FILE [--ours] [--consent]
//     brumora-program-folder.exe restore "D:\Apps\Brumora" SDDL
//
// A program folder outside Program Files is only as safe as every folder above
// it: whoever may rename D:\Apps can put a folder of their own in its place,
// with their own Uninstall.exe that Add/Remove Programs later runs as
// administrator. So every folder from the drive's root down is opened through
// its parent's handle, never following a junction or link, and judged by its
// owner and permission list (FolderSafety); a path with one folder that a user
// who is not an administrator may rename, delete, re-permit or take over is
// refused. A missing folder is made through its parent's handle with the
// protected list Program Files gives (owned by Administrators, full control for
// Administrators and SYSTEM, read and run for every user, nothing inherited).
// An existing program folder is used if it is empty or is the installed
// Brumora's (--ours); another one only with the user's consent (--consent).
// It is then given the protected list, and prepare writes its earlier list to
// RESULTS_FILE for the uninstaller to give back (restore).
//
// check changes nothing: the setup program's folder page asks it whether to go on.
//
// prepare keeps every folder of the chain open, sharing neither deleting nor
// renaming, until the setup program has written its files: it hands the
// handles to a copy of itself that holds them until the setup program ends it
// or exits, and writes a handle to that copy, for the setup program, as the
// first line of RESULTS_FILE. Opening a folder without sharing delete fails
// while any other program holds it open with the right to delete or rename
// it, and no such handle can be opened afterwards: a right granted before the
// check cannot be used between the check and the setup program's writes by
// name. Holding the handles was chosen over writing the files through them
// because the setup program keeps writing, replacing and logging its files as
// it always has.
//
// Prints one line for the setup program's log. Exit codes: 0 ready; 1
// refused, nothing changed; 2 failed; 3 an existing folder that is neither
// empty nor Brumora's, left as it is (used only with --consent).

#include "FolderHandle.h"

#include <aclapi.h>
#include <sddl.h>
#include <winternl.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace FolderHandle;

namespace
{
constexpr int notEmpty = 3;

// Owner Administrators; a protected list (P: nothing inherited from the
// parent): full control for SYSTEM and Administrators, read and run for
// BUILTIN\Users, each inherited by what is made inside.
constexpr wchar_t programFolderSecurity[] = L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)";

constexpr const char* protectedText = "owned by Administrators; every user may read and run what it holds, only administrators change it";

constexpr const char* chooseAnother = "Choose a folder that only administrators can change, such as one under Program Files";

// The kernel's own open, relative to a folder's handle; looked up at run time
// so the helper imports only the usual system libraries.
using NtCreateFileFunction = LONG (NTAPI*) (PHANDLE, ACCESS_MASK, POBJECT_ATTRIBUTES, PIO_STATUS_BLOCK, PLARGE_INTEGER, ULONG, ULONG, ULONG, ULONG, PVOID, ULONG);
using StatusToErrorFunction = ULONG (NTAPI*) (LONG);

constexpr LONG nameNotFound = static_cast<LONG> (0xC0000034);
constexpr LONG notADirectory = static_cast<LONG> (0xC0000103);
constexpr LONG sharingViolation = static_cast<LONG> (0xC0000043);
constexpr ULONG openExisting = 1, createNew = 2;
constexpr ULONG directoryOnly = 0x1, synchronous = 0x20, backupIntent = 0x4000, reparsePointItself = 0x200000;

template <typename Function>
Function ntdll (const char* name)
{
    const auto proc = GetProcAddress (GetModuleHandleW (L"ntdll.dll"), name);
    return reinterpret_cast<Function> (reinterpret_cast<void (*)()> (proc));
}

// What each folder is opened with: enough to read its security and hold it;
// the program folder itself also to protect it and list what it holds.
constexpr DWORD chainAccess = READ_CONTROL | FILE_LIST_DIRECTORY | FILE_TRAVERSE | SYNCHRONIZE;
constexpr DWORD programFolderAccess = chainAccess | WRITE_DAC | WRITE_OWNER;

// "D:\Apps\Brumora" as the drive root "D:\" and the names below it. Names
// Windows reads differently by name than the kernel does through a handle
// (trailing dots or spaces, streams, "..") are refused.
bool splitPath (const std::wstring& path, std::wstring& root, std::vector<std::wstring>& names, std::string& why)
{
    const auto letter = path.size() >= 3 ? (path[0] | 0x20) : 0;

    if (letter < L'a' || letter > L'z' || path[1] != L':' || (path[2] != L'\\' && path[2] != L'/'))
    {
        why = "is not a folder on a drive (such as D:\\Apps\\Brumora)";
        return false;
    }

    root = path.substr (0, 2) + L"\\";
    std::wstring name;

    for (size_t at = 3; at <= path.size(); ++at)
    {
        if (at < path.size() && path[at] != L'\\' && path[at] != L'/')
        {
            name += path[at];
            continue;
        }

        if (name.empty())
            continue;

        if (name == L"." || name == L".." || name.back() == L'.' || name.back() == L' ' || name.size() > 255
            || name.find_first_of (L":*?\"<>|") != std::wstring::npos)
        {
            why = "has a folder name Windows does not read as written: " + narrow (name);
            return false;
        }

        names.push_back (name);
        name.clear();
    }

    if (names.empty())
    {
        why = "is the root of a drive";
        return false;
    }

    return true;
}

// The folders from the root down, each held open as long as this object lives.
struct Chain
{
    std::vector<HANDLE> handles;
    std::vector<std::wstring> paths;
    int made = 0;
    bool programFolderExisted = false;

    ~Chain()
    {
        for (auto handle : handles)
            CloseHandle (handle);
    }
};

bool readSecurity (HANDLE handle, PSECURITY_DESCRIPTOR& descriptor, DWORD& error)
{
    error = GetSecurityInfo (handle, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr, nullptr, &descriptor);
    return error == ERROR_SUCCESS;
}

bool judgeOpened (HANDLE handle, FolderSafety::Descriptor& descriptor, const std::string& account, DWORD& error)
{
    PSECURITY_DESCRIPTOR security = nullptr;

    if (! readSecurity (handle, security, error))
        return false;

    descriptor = describeSecurity (security, account);
    LocalFree (security);
    return true;
}

// Whether the folder behind the handle holds anything.
bool isEmpty (HANDLE handle)
{
    alignas (FILE_ID_BOTH_DIR_INFO) unsigned char buffer[4096];

    for (auto kind = FileIdBothDirectoryRestartInfo;; kind = FileIdBothDirectoryInfo)
    {
        // A listing that fails for another reason than its end counts as not empty.
        if (! GetFileInformationByHandleEx (handle, kind, buffer, sizeof (buffer)))
            return GetLastError() == ERROR_NO_MORE_FILES;

        for (auto* entry = reinterpret_cast<FILE_ID_BOTH_DIR_INFO*> (buffer);;
             entry = reinterpret_cast<FILE_ID_BOTH_DIR_INFO*> (reinterpret_cast<unsigned char*> (entry) + entry->NextEntryOffset))
        {
            const std::wstring name (entry->FileName, entry->FileNameLength / sizeof (wchar_t));

            if (name != L"." && name != L"..")
                return false;

            if (entry->NextEntryOffset == 0)
                break;
        }
    }
}

// Opens (or, with create, makes) every folder of the path through its
// parent's handle and judges it. Returns ready, or the exit code with the
// line already printed.
int walk (const std::wstring& path, bool create, bool ours, bool consent, Chain& chain)
{
    std::wstring rootName;
    std::vector<std::wstring> names;
    std::string why;

    if (! splitPath (path, rootName, names, why))
        return report (refused, path, why);

    const auto ntCreateFile = ntdll<NtCreateFileFunction> ("NtCreateFile");
    const auto statusToError = ntdll<StatusToErrorFunction> ("RtlNtStatusToDosError");

    if (ntCreateFile == nullptr || statusToError == nullptr)
        return report (failed, path, "the system's folder functions were not found");

    const auto account = thisAccountSid();
    const auto root = CreateFileW ((L"\\\\?\\" + rootName).c_str(), chainAccess, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS, nullptr);

    if (root == INVALID_HANDLE_VALUE)
        return report (refused, rootName, "cannot be opened", GetLastError());

    chain.handles.push_back (root);
    chain.paths.push_back (rootName);
    FolderSafety::Descriptor parent;
    DWORD error = 0;

    if (! judgeOpened (root, parent, account, error))
        return report (refused, rootName, "its permissions cannot be read", error);

    if (const auto verdict = FolderSafety::judge (parent, nullptr); verdict != FolderSafety::Verdict::safe)
        return report (refused, path, "cannot be made safe: " + narrow (rootName) + " " + FolderSafety::describe (verdict) + ". " + chooseAnother);

    PSECURITY_DESCRIPTOR protection = nullptr;

    if (! ConvertStringSecurityDescriptorToSecurityDescriptorW (programFolderSecurity, SDDL_REVISION_1, &protection, nullptr))
        return report (failed, path, "could not describe the protection", GetLastError());

    struct Freer
    {
        HLOCAL memory;
        ~Freer() { LocalFree (memory); }
    } freeProtection { protection };

    auto sofar = rootName.substr (0, 2);

    for (size_t index = 0; index < names.size(); ++index)
    {
        const auto last = index + 1 == names.size();
        sofar += L"\\" + names[index];

        // Wine shows its symbolic links only in the parent's listing; Windows
        // also through the handle, checked below. Looking by name can only refuse.
        WIN32_FIND_DATAW entry {};

        if (const auto search = FindFirstFileW (sofar.c_str(), &entry); search != INVALID_HANDLE_VALUE)
        {
            FindClose (search);

            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
                return report (refused, sofar, "is a junction or link, not a folder; left as it is. " + std::string (chooseAnother));
        }

        UNICODE_STRING name { static_cast<USHORT> (names[index].size() * sizeof (wchar_t)), static_cast<USHORT> (names[index].size() * sizeof (wchar_t)),
                              const_cast<PWSTR> (names[index].c_str()) };
        OBJECT_ATTRIBUTES attributes {};
        attributes.Length = sizeof (attributes);
        attributes.RootDirectory = chain.handles.back();
        attributes.ObjectName = &name;
        attributes.Attributes = OBJ_CASE_INSENSITIVE;
        IO_STATUS_BLOCK io {};
        HANDLE handle = INVALID_HANDLE_VALUE;
        // Neither FILE_SHARE_DELETE: see the top of this file.
        const ULONG sharing = FILE_SHARE_READ | FILE_SHARE_WRITE;
        const ULONG options = directoryOnly | synchronous | backupIntent | reparsePointItself;
        const auto access = last ? programFolderAccess : chainAccess;
        auto status = ntCreateFile (&handle, access, &attributes, &io, nullptr, 0, sharing, openExisting, options, nullptr, 0);
        auto made = false;

        if (status == nameNotFound)
        {
            // What is missing below is all made by prepare, protected.
            if (! create)
                return ready;

            attributes.SecurityDescriptor = protection;
            status = ntCreateFile (&handle, access, &attributes, &io, nullptr, FILE_ATTRIBUTE_DIRECTORY, sharing, createNew, options, nullptr, 0);

            if (status < 0)
                return report (failed, sofar, "could not be created", statusToError (status));

            made = true;
        }

        if (status == notADirectory)
            return report (refused, sofar, "is a file, not a folder; left as it is. " + std::string (chooseAnother));

        if (status == sharingViolation)
            return report (refused, sofar, "is held open by a program that may rename or delete it; close it and run the setup program again");

        if (status < 0)
            return report (refused, sofar, "cannot be opened", statusToError (status));

        chain.handles.push_back (handle);
        chain.paths.push_back (sofar);
        chain.made += made ? 1 : 0;

        BY_HANDLE_FILE_INFORMATION information {};

        if (! GetFileInformationByHandle (handle, &information))
            return report (refused, sofar, "cannot be examined", GetLastError());

        if ((information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
            return report (refused, sofar, "is a junction or link, not a folder; left as it is. " + std::string (chooseAnother));

        FolderSafety::Descriptor folder;

        if (! judgeOpened (handle, folder, account, error))
            return report (refused, sofar, "its permissions cannot be read", error);

        const auto existingProgramFolder = last && ! made;
        const auto verdict = existingProgramFolder ? FolderSafety::judgeBeforeProtecting (folder, parent) : FolderSafety::judge (folder, &parent);

        if (verdict != FolderSafety::Verdict::safe)
            return report (refused, path, "cannot be made safe: " + narrow (sofar) + " " + FolderSafety::describe (verdict) + "; left as it is. " + chooseAnother);

        if (existingProgramFolder)
        {
            chain.programFolderExisted = true;

            if (! ours && ! consent && ! isEmpty (handle))
                return report (static_cast<ExitCode> (notEmpty), path,
                               "already exists, holds files of its own and is not an installed Brumora; left as it is. Choose an empty or a new folder");
        }

        parent = folder;
    }

    return ready;
}

// The program folder's list before this setup program changed it, for the uninstaller.
std::wstring listBefore (HANDLE handle)
{
    PSECURITY_DESCRIPTOR security = nullptr;
    DWORD error = 0;
    wchar_t* text = nullptr;

    if (! readSecurity (handle, security, error))
        return {};

    std::wstring result;

    if (ConvertSecurityDescriptorToStringSecurityDescriptorW (security, SDDL_REVISION_1, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &text, nullptr))
    {
        result = text;
        LocalFree (text);
    }

    LocalFree (security);
    return result;
}

// Starts a copy of this program that inherits the chain's handles and holds
// them until the setup program ends it or exits; returns a handle to that copy
// valid in the setup program.
bool startHolder (Chain& chain, DWORD setupId, unsigned long long& holderInSetup, DWORD& error)
{
    const auto setup = OpenProcess (SYNCHRONIZE | PROCESS_DUP_HANDLE, TRUE, setupId);

    if (setup == nullptr)
    {
        error = GetLastError();
        return false;
    }

    for (auto handle : chain.handles)
        SetHandleInformation (handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);

    // The setup program reads this program's output until every copy of the pipe is closed.
    for (auto standard : { STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE })
        SetHandleInformation (GetStdHandle (standard), HANDLE_FLAG_INHERIT, 0);

    std::wstring self (32768, L'\0');
    self.resize (GetModuleFileNameW (nullptr, self.data(), static_cast<DWORD> (self.size())));
    auto command = L"\"" + self + L"\" hold " + std::to_wstring (reinterpret_cast<unsigned long long> (setup));
    STARTUPINFOW startup {};
    startup.cb = sizeof (startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    PROCESS_INFORMATION process {};

    const auto started = CreateProcessW (self.c_str(), command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process) != 0;
    error = started ? 0 : GetLastError();
    HANDLE remote = nullptr;

    if (started)
    {
        CloseHandle (process.hThread);

        if (! DuplicateHandle (GetCurrentProcess(), process.hProcess, setup, &remote, PROCESS_TERMINATE | SYNCHRONIZE, FALSE, 0))
        {
            error = GetLastError();
            TerminateProcess (process.hProcess, 0);
        }

        CloseHandle (process.hProcess);
    }

    CloseHandle (setup);
    holderInSetup = reinterpret_cast<unsigned long long> (remote);
    return remote != nullptr;
}

bool writeResults (const std::wstring& file, const std::string& text)
{
    const auto handle = CreateFileW (file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);

    if (handle == INVALID_HANDLE_VALUE)
        return false;

    DWORD written = 0;
    const auto done = WriteFile (handle, text.data(), static_cast<DWORD> (text.size()), &written, nullptr) && written == text.size();
    CloseHandle (handle);
    return done;
}

int prepare (const std::wstring& path, DWORD setupId, const std::wstring& resultsFile, bool ours, bool consent)
{
    Chain chain;

    if (const auto code = walk (path, true, ours, consent, chain); code != ready)
        return code;

    const auto folder = chain.handles.back();
    const auto before = chain.programFolderExisted && ! ours ? listBefore (folder) : std::wstring();

    if (chain.programFolderExisted && ! ours && before.empty())
        return report (failed, path, "its permissions could not be recorded to be given back later");

    if (chain.programFolderExisted)
    {
        PSECURITY_DESCRIPTOR protection = nullptr;

        if (! ConvertStringSecurityDescriptorToSecurityDescriptorW (programFolderSecurity, SDDL_REVISION_1, &protection, nullptr))
            return report (failed, path, "could not describe the protection", GetLastError());

        // Owner and list together, to this folder alone: what it holds is not walked.
        const auto set = SetKernelObjectSecurity (folder, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, protection) != 0;
        const auto error = set ? 0 : GetLastError();
        LocalFree (protection);

        if (! set)
            return report (failed, path, "could not be protected", error);
    }

    unsigned long long holder = 0;
    DWORD error = 0;

    if (! startHolder (chain, setupId, holder, error))
        return report (failed, path, "could not be kept open while the files are written", error);

    // Holder handle; folders made above the program folder; the list to give back.
    if (! writeResults (resultsFile, std::to_string (holder) + "\r\n" + std::to_string (chain.made - (chain.programFolderExisted ? 0 : 1)) + "\r\n" + narrow (before) + "\r\n"))
        return report (failed, path, "could not pass on what it did", GetLastError());

    if (! chain.programFolderExisted)
        return report (ready, path, std::string ("created: ") + protectedText);

    return report (ready, path, std::string (ours ? "kept and protected: " : "protected (its permissions are given back on uninstall): ") + protectedText);
}

// Gives an existing folder back the owner and list it had before the install.
int restore (const std::wstring& path, const std::wstring& sddl)
{
    Opened opened;
    openAsItself (path, READ_CONTROL | WRITE_DAC | WRITE_OWNER, opened);

    if (opened.handle == INVALID_HANDLE_VALUE)
        return report (refused, path, opened.message, opened.error);

    // An owner other than the administrator running this needs the right to restore files.
    HANDLE token = nullptr;

    if (OpenProcessToken (GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &token))
    {
        TOKEN_PRIVILEGES privileges { 1, { { { 0, 0 }, SE_PRIVILEGE_ENABLED } } };

        if (LookupPrivilegeValueW (nullptr, SE_RESTORE_NAME, &privileges.Privileges[0].Luid))
            AdjustTokenPrivileges (token, FALSE, &privileges, 0, nullptr, nullptr);

        CloseHandle (token);
    }

    PSECURITY_DESCRIPTOR descriptor = nullptr;

    if (! ConvertStringSecurityDescriptorToSecurityDescriptorW (sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr))
        return report (failed, path, "its earlier permissions cannot be read", GetLastError());

    const auto set = SetKernelObjectSecurity (opened.handle, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, descriptor) != 0;
    const auto error = set ? 0 : GetLastError();
    LocalFree (descriptor);

    if (! set)
        return report (failed, path, "could not be given its earlier permissions back", error);

    return report (ready, path, "has its earlier permissions back");
}

int usage()
{
    std::printf ("usage: brumora-program-folder check FOLDER [--ours]\n"
                 "       brumora-program-folder prepare FOLDER SETUP_PROCESS_ID RESULTS_FILE [--ours] [--consent]\n"
                 "       brumora-program-folder restore FOLDER SDDL\n");
    return failed;
}
} // namespace

int wmain (int argc, wchar_t** argv)
{
    const std::wstring mode = argc > 1 ? argv[1] : L"";

    // The copy that holds the chain's handles: it waits for the setup program.
    if (mode == L"hold" && argc == 3)
    {
        const auto setup = reinterpret_cast<HANDLE> (static_cast<ULONG_PTR> (std::wcstoull (argv[2], nullptr, 10)));
        WaitForSingleObject (setup, INFINITE);
        return ready;
    }

    if (argc < 3 || argv[2][0] == 0)
        return usage();

    const std::wstring folder (argv[2]);
    auto ours = false, consent = false;
    std::vector<std::wstring> rest;

    for (int index = 3; index < argc; ++index)
    {
        const std::wstring argument (argv[index]);

        if (argument == L"--ours")
            ours = true;
        else if (argument == L"--consent")
            consent = true;
        else
            rest.push_back (argument);
    }

    if (mode == L"check" && rest.empty())
    {
        Chain chain;
        const auto code = walk (folder, false, ours, consent, chain);
        return code != ready ? code : report (ready, folder, chain.programFolderExisted ? "can be used" : "can be created");
    }

    if (mode == L"prepare" && rest.size() == 2)
        return prepare (folder, static_cast<DWORD> (std::wcstoul (rest[0].c_str(), nullptr, 10)), rest[1], ours, consent);

    if (mode == L"restore" && rest.size() == 1)
        return restore (folder, rest[0]);

    return usage();
}
