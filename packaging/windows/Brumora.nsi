; Windows x64 installer: the VST3 bundle into the common VST3 folder, the
; Standalone program and the manual into Program Files with Start-menu
; entries, the command-line renderer beside them (optional, on by default),
; the machine-wide preset folder, and an uninstaller listed in Add/Remove
; Programs. What it did goes to Setup.log in the program's folder. The icon,
; the pages' pictures (drawn by scripts/make-artwork.sh), the licence and the
; manual (scripts/make-manual-html.sh) come from the repository.
;
; Built by scripts/build-installer.sh, which passes:
;   VERSION             the project version
;   VST3_DIR            the Brumora.vst3 bundle folder
;   STANDALONE          the Standalone Brumora.exe
;   RENDERER            brumora-render.exe
;   PROGRAM_FOLDER_TOOL brumora-program-folder.exe, which checks every folder of the
;                       program folder's path, makes what is missing and protects it
;   PRESET_FOLDER_TOOL  brumora-preset-folder.exe, which makes the preset folder
;   OUTFILE             the installer to write
;   SIGN_COMMAND        (only with a certificate) signs the file named after it
;
; Silent install: /S; /NORENDER leaves the renderer out.

Unicode true
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma

!macro REQUIRE name
    !ifndef ${name}
        !error "${name} must be defined on the command line (-D${name}=...)"
    !endif
!macroend
!insertmacro REQUIRE VERSION
!insertmacro REQUIRE VST3_DIR
!insertmacro REQUIRE STANDALONE
!insertmacro REQUIRE RENDERER
!insertmacro REQUIRE PROGRAM_FOLDER_TOOL
!insertmacro REQUIRE PRESET_FOLDER_TOOL
!insertmacro REQUIRE OUTFILE

; Signed as makensis writes them: the uninstaller before it is packed into
; the setup program, the setup program once it is complete.
!ifdef SIGN_COMMAND
    !uninstfinalize '${SIGN_COMMAND} "%1"' = 0
    !finalize '${SIGN_COMMAND} "%1"' = 0
!endif

!define PRODUCT "Brumora"
!define PUBLISHER "Brumora Audio"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Brumora"
; The folder PresetFolder::defaultFolder() uses on Windows, under C:\ProgramData.
!define PRESET_FOLDER_NAME "Brumora_presets"

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "Sections.nsh"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
; An installed version's folder is the default; /D= still overrides it.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey "LegalCopyright" "${PUBLISHER}, GPL-3.0"

!define ROOT "${__FILEDIR__}/../.."
!define MANUAL "${PRODUCT} manual"

; Brumora's icon and pictures on every page, the setup program and the uninstaller.
!define MUI_ICON "${ROOT}/assets/icons/brumora.ico"
!define MUI_UNICON "${ROOT}/assets/icons/brumora.ico"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${__FILEDIR__}/wizard.bmp"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${__FILEDIR__}/wizard.bmp"
!define MUI_HEADERIMAGE
!define MUI_HEADERIMAGE_RIGHT
!define MUI_HEADERIMAGE_BITMAP "${__FILEDIR__}/header.bmp"
!define MUI_HEADERIMAGE_UNBITMAP "${__FILEDIR__}/header.bmp"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_SMALLDESC

!define MUI_WELCOMEPAGE_TEXT "This installs Brumora ${VERSION}, the 808 sub-bass instrument: the VST3 plug-in for your host, the Standalone program, the command-line renderer and the manual.$\r$\n$\r$\nClose your music software before you go on, so that it finds the new plug-in when it starts again.$\r$\n$\r$\nClick Next to continue."
!insertmacro MUI_PAGE_WELCOME
; The GPL asks nothing of someone who only uses the program: the page informs
; and moves on with Next, it does not ask for agreement.
!define MUI_LICENSEPAGE_TEXT_TOP "Brumora is free software under the GNU General Public License, version 3."
!define MUI_LICENSEPAGE_TEXT_BOTTOM "You need not accept this licence to use Brumora. It gives you the right to share and change it, under its terms."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${ROOT}/LICENSE"
!insertmacro MUI_PAGE_COMPONENTS
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE CheckProgramFolder
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_SHOWREADME
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Open the Brumora manual"
!define MUI_FINISHPAGE_SHOWREADME_FUNCTION OpenManual
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Where an earlier installation lives, if there is one.
Var previous
; Setup.log in the program's folder, open while the sections run.
Var log
; " --consent" once the user agreed on the folder page to install into an
; existing folder that holds files of its own.
Var consent
; The helper copy holding the program folder's path open while files are written.
Var holder
; The installed version's folder's permissions from before its install, to give back.
Var listBefore
; How many folders above the program folder the installed version made.
Var parentsMade

!macro LOG text
    DetailPrint "${text}"
    ${If} $log != ""
        FileWrite $log "${text}$\r$\n"
    ${EndIf}
!macroend

; What this setup program puts into the program's folder and the Start menu,
; removed by name: by the uninstaller, and from an earlier installation's
; folder on an upgrade. Nothing in that folder is ever run.
!macro REMOVE_PROGRAM_FILES folder
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    Delete "$SMPROGRAMS\${MANUAL}.lnk"
    Delete "${folder}\${PRODUCT}.exe"
    Delete "${folder}\${MANUAL}.html"
    Delete "${folder}\brumora-render.exe"
    Delete "${folder}\Setup.log"
    Delete "${folder}\Uninstall.exe"
!macroend

; Removes the line ends at the end of $0.
Function TrimLineEnds
    ${Do}
        StrCpy $1 $0 1 -1
        ${If} $1 != "$\n"
        ${AndIf} $1 != "$\r"
            ${ExitDo}
        ${EndIf}
        StrCpy $0 $0 -1
    ${Loop}
FunctionEnd

; " --ours" when the chosen folder is the installed version's.
Function OursFlag
    StrCpy $1 ""
    ${If} $previous != ""
    ${AndIf} $previous == $INSTDIR
        StrCpy $1 " --ours"
    ${EndIf}
FunctionEnd

; The folder page: a folder whose path a user who is not an administrator
; could change is refused here, and an existing folder holding files of its
; own is used only if the user agrees. Nothing is changed yet.
Function CheckProgramFolder
    InitPluginsDir
    File "/oname=$PLUGINSDIR\brumora-program-folder.exe" "${PROGRAM_FOLDER_TOOL}"
    StrCpy $consent ""
    Call OursFlag
    nsExec::ExecToStack '"$PLUGINSDIR\brumora-program-folder.exe" check "$INSTDIR"$1'
    Pop $2
    Pop $0
    Call TrimLineEnds
    ${If} $2 == 3
        MessageBox MB_ICONQUESTION|MB_YESNO|MB_DEFBUTTON2 "$0$\r$\n$\r$\nInstall Brumora into it anyway? Its permissions are then changed so that only administrators can change what it holds, and given back when Brumora is uninstalled. Files in it named like Brumora's (Uninstall.exe, Setup.log) are replaced, and removed on uninstall." IDYES consented
        Abort
        consented:
        StrCpy $consent " --consent"
    ${ElseIf} $2 != 0
        MessageBox MB_ICONSTOP|MB_OK "$0"
        Abort
    ${EndIf}
FunctionEnd

; The setup program runs as administrator: the manual opens through the
; desktop's own Explorer, so the browser runs as the signed-in user.
Function OpenManual
    Exec '"$WINDIR\explorer.exe" "$INSTDIR\${MANUAL}.html"'
FunctionEnd

Section "Brumora plug-in and program" SecMain
    SectionIn RO

    ; The program's folder first. Every folder of its path, from the drive's
    ; root down, is checked through handles by a helper: one that a user who
    ; is not an administrator may rename, delete, re-permit or take over, a
    ; junction or link, or an existing folder holding files of its own (unless
    ; it is the installed version's, or the user agreed on the folder page)
    ; refuses the path, and nothing is installed. What is missing it makes
    ; through its parent's handle, protected as Program Files is; an existing
    ; program folder it protects, keeping its earlier permissions for the
    ; uninstaller to give back. A copy of it keeps every folder of the path
    ; open, so that none can be renamed or deleted, until the files below are
    ; written (released in -Register).
    InitPluginsDir
    File "/oname=$PLUGINSDIR\brumora-program-folder.exe" "${PROGRAM_FOLDER_TOOL}"
    Call OursFlag
    System::Call 'kernel32::GetCurrentProcessId() i .r3'
    nsExec::ExecToStack '"$PLUGINSDIR\brumora-program-folder.exe" prepare "$INSTDIR" $3 "$PLUGINSDIR\program-folder.txt"$1$consent'
    Pop $2
    Pop $0
    Call TrimLineEnds
    ${If} $2 != 0
        DetailPrint "$0"
        MessageBox MB_ICONSTOP|MB_OK "$0$\r$\n$\r$\nBrumora was not installed." /SD IDOK
        SetErrorLevel 2
        Abort
    ${EndIf}
    StrCpy $5 $0
    ; The holder's handle, the folders made above the program folder, and the
    ; program folder's earlier permissions (empty when there were none to keep).
    FileOpen $4 "$PLUGINSDIR\program-folder.txt" r
    FileRead $4 $0
    Call TrimLineEnds
    StrCpy $holder $0
    FileRead $4 $0
    Call TrimLineEnds
    StrCpy $6 $0
    FileRead $4 $0
    Call TrimLineEnds
    StrCpy $7 $0
    FileClose $4

    ; An earlier version's files go by name, so nothing it installed and this
    ; version no longer has stays behind; its uninstaller is never run (a
    ; program in its folder may not be the one installed there), and the
    ; uninstall entry is written anew below.
    ${If} $previous != ""
        DetailPrint "Removing the installed version from $previous"
        !insertmacro REMOVE_PROGRAM_FILES "$previous"
        ${If} $previous != $INSTDIR
            Call GiveBackOrRemove
        ${EndIf}
        DeleteRegKey HKLM "${UNINSTALL_KEY}"
    ${EndIf}
    ; In place, the installed version's record stays; elsewhere the new one's counts.
    ${If} $previous != $INSTDIR
        StrCpy $listBefore $7
        StrCpy $parentsMade $6
    ${EndIf}
    ; Files left from before under Brumora's names go, so that every file
    ; written below takes the protected folder's permissions.
    !insertmacro REMOVE_PROGRAM_FILES "$INSTDIR"

    FileOpen $log "$INSTDIR\Setup.log" w
    !insertmacro LOG "${PRODUCT} ${VERSION} setup"
    !insertmacro LOG "Program folder $5"

    ; The VST3 bundle, whole, replacing any copy installed by hand.
    RMDir /r "$COMMONFILES64\VST3\${PRODUCT}.vst3"
    SetOutPath "$COMMONFILES64\VST3\${PRODUCT}.vst3"
    File /r "${VST3_DIR}/*"
    !insertmacro LOG "Installed the VST3 plug-in in $COMMONFILES64\VST3\${PRODUCT}.vst3"

    SetOutPath "$INSTDIR"
    File "${STANDALONE}"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    File "/oname=${MANUAL}.html" "${ROOT}/docs/manual.html"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${PRODUCT}.exe"
    CreateShortcut "$SMPROGRAMS\${MANUAL}.lnk" "$INSTDIR\${MANUAL}.html"
    !insertmacro LOG "Installed the program in $INSTDIR"

    ; The preset folder every user of the machine saves into. Any user may
    ; create a name in C:\ProgramData, so it is made by a helper that creates
    ; it with its grant to BUILTIN\Users in one step, or checks the folder
    ; already there through a handle that never follows a junction or link,
    ; and refuses, changing nothing, a name that is a link, a file, or a
    ; folder owned by anyone but Administrators, SYSTEM or this administrator.
    File "/oname=$PLUGINSDIR\brumora-preset-folder.exe" "${PRESET_FOLDER_TOOL}"
    nsExec::ExecToStack '"$PLUGINSDIR\brumora-preset-folder.exe" "$APPDATA\${PRESET_FOLDER_NAME}"'
    Pop $2
    Pop $0
    Call TrimLineEnds
    !insertmacro LOG "Preset folder $0"
    ${If} $2 != 0
        !insertmacro LOG "The preset folder was not made: presets are not shared until the name above is removed and setup runs again"
        MessageBox MB_ICONEXCLAMATION|MB_OK "$0$\r$\n$\r$\nBrumora is installed, but its shared preset folder was not made." /SD IDOK
    ${EndIf}
    Delete "$PLUGINSDIR\brumora-preset-folder.exe"
SectionEnd

Section "Command-line renderer" SecRenderer
    SetOutPath "$INSTDIR"
    File "${RENDERER}"
    !insertmacro LOG "Installed the renderer as $INSTDIR\brumora-render.exe"
SectionEnd

; Add/Remove Programs, in the 64-bit registry view, once everything chosen is in place.
Section "-Register"
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    ${GetSize} "$COMMONFILES64\VST3\${PRODUCT}.vst3" "/S=0K" $1 $2 $3
    IntOp $0 $0 + $1
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PRODUCT}.exe,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    ${If} $listBefore != ""
        WriteRegStr HKLM "${UNINSTALL_KEY}" "ProgramFolderListBefore" $listBefore
    ${EndIf}
    ${If} $parentsMade > 0
        WriteRegDWORD HKLM "${UNINSTALL_KEY}" "ProgramFolderParentsMade" $parentsMade
    ${EndIf}
    !insertmacro LOG "Listed under Add/Remove Programs"
    FileClose $log
    StrCpy $log ""

    ; Everything is written: the program folder's path is let go.
    ${If} $holder != ""
        System::Call 'kernel32::TerminateProcess(p $holder, i 0)'
        System::Call 'kernel32::WaitForSingleObject(p $holder, i 10000)'
        System::Call 'kernel32::CloseHandle(p $holder)'
        StrCpy $holder ""
    ${EndIf}
    Delete "$PLUGINSDIR\brumora-program-folder.exe"
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
    !insertmacro MUI_DESCRIPTION_TEXT ${SecMain} "The VST3 plug-in, the Standalone program, the manual and the shared preset folder."
    !insertmacro MUI_DESCRIPTION_TEXT ${SecRenderer} "brumora-render.exe, which renders one-shots and MIDI files to WAV files from the command line."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Function .onInit
    SetRegView 64
    SetShellVarContext all
    ReadRegStr $previous HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ReadRegStr $listBefore HKLM "${UNINSTALL_KEY}" "ProgramFolderListBefore"
    ReadRegDWORD $parentsMade HKLM "${UNINSTALL_KEY}" "ProgramFolderParentsMade"

    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/NORENDER" $1
    ${IfNot} ${Errors}
        !insertmacro UnselectSection ${SecRenderer}
    ${EndIf}
FunctionEnd

Function un.onInit
    SetRegView 64
    SetShellVarContext all
    ReadRegStr $listBefore HKLM "${UNINSTALL_KEY}" "ProgramFolderListBefore"
    ReadRegDWORD $parentsMade HKLM "${UNINSTALL_KEY}" "ProgramFolderParentsMade"
FunctionEnd

; The installed version's folder ($previous in the setup program, $INSTDIR in
; the uninstaller), its files already gone: a folder that existed before gets
; its earlier permissions back and stays; one the setup program made goes if
; empty, with the empty folders it made above it.
!macro GIVE_BACK_OR_REMOVE folder
    ${If} $listBefore != ""
        InitPluginsDir
        File "/oname=$PLUGINSDIR\brumora-program-folder.exe" "${PROGRAM_FOLDER_TOOL}"
        nsExec::ExecToStack '"$PLUGINSDIR\brumora-program-folder.exe" restore "${folder}" "$listBefore"'
        Pop $2
        Pop $0
        DetailPrint "$0"
        Delete "$PLUGINSDIR\brumora-program-folder.exe"
    ${Else}
        StrCpy $0 "${folder}"
        RMDir "$0"
        ${For} $1 1 $parentsMade
            ${GetParent} "$0" $0
            RMDir "$0"
        ${Next}
    ${EndIf}
!macroend

Function GiveBackOrRemove
    !insertmacro GIVE_BACK_OR_REMOVE "$previous"
FunctionEnd

Function un.GiveBackOrRemove
    !insertmacro GIVE_BACK_OR_REMOVE "$previous"
FunctionEnd

; Removes exactly what the installer put there. The preset folder goes only if
; it is empty: the presets users saved stay.
Section "Uninstall"
    RMDir /r "$COMMONFILES64\VST3\${PRODUCT}.vst3"
    !insertmacro REMOVE_PROGRAM_FILES "$INSTDIR"
    StrCpy $previous "$INSTDIR"
    Call un.GiveBackOrRemove
    RMDir "$APPDATA\${PRESET_FOLDER_NAME}"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
