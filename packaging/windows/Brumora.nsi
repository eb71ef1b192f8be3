; Windows x64 installer: the VST3 bundle into the common VST3 folder, the
; Standalone program into Program Files with a Start-menu entry, the
; machine-wide preset folder, and an uninstaller listed in Add/Remove Programs.
;
; Built by scripts/build-installer.sh, which passes:
;   VERSION     the project version
;   VST3_DIR    the Brumora.vst3 bundle folder
;   STANDALONE  the Standalone Brumora.exe
;   OUTFILE     the installer to write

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
!insertmacro REQUIRE OUTFILE

!define PRODUCT "Brumora"
!define PUBLISHER "Brumora Audio"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Brumora"
; The folder PresetFolder::defaultFolder() uses on Windows, under C:\ProgramData.
!define PRESET_FOLDER_NAME "Brumora_presets"

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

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

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Where an earlier installation lives, if there is one.
Var previous

Function .onInit
    SetRegView 64
    SetShellVarContext all
    ReadRegStr $previous HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $previous == ""
    ${OrIfNot} ${FileExists} "$previous\Uninstall.exe"
        StrCpy $previous ""
    ${EndIf}
FunctionEnd

Section "Brumora"
    ; An earlier version goes first, by its own uninstaller, so nothing it
    ; installed and this version no longer has stays behind. _?= keeps the
    ; uninstaller in place, so ExecWait waits for it.
    ${If} $previous != ""
        DetailPrint "Removing the installed version from $previous"
        ExecWait '"$previous\Uninstall.exe" /S _?=$previous' $0
        ${If} $0 != 0
            DetailPrint "The earlier uninstaller returned $0; installing over it"
        ${EndIf}
        Delete "$previous\Uninstall.exe"
        RMDir "$previous"
    ${EndIf}

    ; The VST3 bundle, whole, replacing any copy installed by hand.
    RMDir /r "$COMMONFILES64\VST3\${PRODUCT}.vst3"
    SetOutPath "$COMMONFILES64\VST3\${PRODUCT}.vst3"
    File /r "${VST3_DIR}/*"

    SetOutPath "$INSTDIR"
    File "${STANDALONE}"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${PRODUCT}.exe"

    ; The preset folder every user of the machine saves into: an explicit
    ; modify grant for BUILTIN\Users (S-1-5-32-545), inherited by the presets
    ; and folders inside it, beside what C:\ProgramData passes down.
    CreateDirectory "$APPDATA\${PRESET_FOLDER_NAME}"
    System::Call 'advapi32::ConvertStringSecurityDescriptorToSecurityDescriptorW(w "D:(A;OICI;0x1301bf;;;BU)", i 1, *p .r1, p 0) i .r0'
    ${If} $0 != 0
        System::Call 'advapi32::GetSecurityDescriptorDacl(p r1, *i .r2, *p .r3, *i .r4) i .r0'
        ; SE_FILE_OBJECT; DACL_SECURITY_INFORMATION | UNPROTECTED_DACL_SECURITY_INFORMATION
        System::Call 'advapi32::SetNamedSecurityInfoW(w "$APPDATA\${PRESET_FOLDER_NAME}", i 1, i 0x20000004, p 0, p 0, p r3, p 0) i .r0'
        System::Call 'kernel32::LocalFree(p r1)'
        ${If} $0 != 0
            DetailPrint "Could not open $APPDATA\${PRESET_FOLDER_NAME} to every user (error $0)"
        ${EndIf}
    ${EndIf}

    ; Add/Remove Programs, in the 64-bit registry view.
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    ${GetSize} "$COMMONFILES64\VST3\${PRODUCT}.vst3" "/S=0K" $1 $2 $3
    IntOp $0 $0 + $1
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PRODUCT}.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "https://brumora.audio"
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
    SetRegView 64
    SetShellVarContext all
FunctionEnd

; Removes exactly what the installer put there. The preset folder goes only if
; it is empty: the presets users saved stay.
Section "Uninstall"
    RMDir /r "$COMMONFILES64\VST3\${PRODUCT}.vst3"
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    Delete "$INSTDIR\${PRODUCT}.exe"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    RMDir "$APPDATA\${PRESET_FOLDER_NAME}"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
