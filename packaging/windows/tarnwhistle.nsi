; The Windows installer, tarnwhistle-setup.exe: a per-user install without administrator rights,
; made by scripts/package-windows.sh, which defines
;   VERSION      the program's version, e.g. 1.2d
;   VERSION_QUAD the same as four numbers for the installer's own version resource, e.g. 1.2.4.0
;   PROGRAM_DIR  the packed program folder (the zip's content)
;   FILE_LIST    install_files.nsh: SetOutPath and File for every file of PROGRAM_DIR
;   REMOVE_LIST  remove_files.nsh: Delete and RMDir for the same files and folders, deepest first
;   ICON         the program's .ico
;   OUTFILE      where the installer goes
;   LICENSE_FILE the program's licence, shown on the licence page
;   COPYRIGHT    its holders, e.g. 2026 Morvantile and the Tarnwhistle contributors
;   INSTANCE_MUTEX the name that a running copy of the program holds for as long as it runs,
;                as app/single_instance.h spells it, e.g. Local\Morvantile.Tarnwhistle
;   SIGN_COMMAND (optional) signs the file whose path follows it: the uninstaller before it is
;                packed into the installer, then the installer
; Installing over an installed copy upgrades it in place; the uninstaller removes the files it
; installed, the shortcut and its registry entries, and leaves the player's settings
; (HKCU\Software\Morvantile) alone.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestSupportedOS all
; Windows scales the pages' text and controls itself instead of stretching a 96 dpi bitmap of them.
ManifestDPIAware true

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "Sections.nsh"

!define PRODUCT "Tarnwhistle"
!define COMPANY "Morvantile"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnwhistle"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${COMPANY}"

VIProductVersion "${VERSION_QUAD}"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "${COMPANY}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "Copyright (C) ${COPYRIGHT}. MIT licence."

; Quoted: the command runs through the shell, and a checkout's path may hold a space.
!ifdef SIGN_COMMAND
    !uninstfinalize '"${SIGN_COMMAND}" "%1"' = 0
    !finalize '"${SIGN_COMMAND}" "%1"' = 0
!endif

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\tarnwhistle.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT} now"
!define MUI_PAGE_HEADER_TEXT "Licence"
!define MUI_PAGE_HEADER_SUBTEXT "The terms under which you may use and share ${PRODUCT} ${VERSION}."
!define MUI_LICENSEPAGE_TEXT_TOP "${PRODUCT} is free software under the MIT licence:"
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "The licences of the Qt and compiler libraries that come with it are in the program's folder (THIRD-PARTY-NOTICES.txt)."
!insertmacro MUI_PAGE_LICENSE "${LICENSE_FILE}"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; The finish page shows no picture: the stock one is a 96 dpi bitmap, blurred when stretched to a
; larger display scale.
!define MUI_PAGE_CUSTOMFUNCTION_SHOW HideFinishPagePicture
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function HideFinishPagePicture
    ShowWindow $mui.FinishPage.Image ${SW_HIDE}
FunctionEnd

; Asks a running copy to close as the player would (its window gets WM_CLOSE, so it saves its
; settings), and waits up to ten seconds for it to end; then offers Retry or Cancel, which a silent
; run answers with Cancel. Only a mutex that does not exist (ERROR_FILE_NOT_FOUND) means that no copy
; runs: a copy started as administrator holds one that this user may not open (access denied).
!macro CLOSE_RUNNING_COPY un
Function ${un}CloseRunningCopy
    StrCpy $1 0
    ${Do}
        System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${INSTANCE_MUTEX}") p .r0 ?e'
        Pop $2
        ${If} $0 == 0
        ${AndIf} $2 = 2
            Return
        ${EndIf}
        ${If} $0 != 0
            System::Call 'kernel32::CloseHandle(p r0)'
        ${EndIf}
        ${If} $1 = 0
            nsExec::Exec 'taskkill /IM tarnwhistle.exe'
            Pop $2
        ${EndIf}
        IntOp $1 $1 + 1
        ${If} $1 > 100
            MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
                "${PRODUCT} is still running. Close it, then choose Retry." /SD IDCANCEL IDRETRY +2
            Abort
            StrCpy $1 0
        ${EndIf}
        Sleep 100
    ${Loop}
FunctionEnd
!macroend
!insertmacro CLOSE_RUNNING_COPY ""
!insertmacro CLOSE_RUNNING_COPY "un."

Section "${PRODUCT}" SectionProgram
    SectionIn RO
    Call CloseRunningCopy
    ; An earlier install's files go first, removed by its own uninstaller, which lists what that
    ; version installed: a file that this version no longer ships (a Qt plugin) would otherwise stay,
    ; be loaded by this version's Qt, and keep the folder after an uninstall. Run in place (_?=), so
    ; that it ends before the files come; it leaves the settings alone.
    ${If} ${FileExists} "$INSTDIR\uninstall.exe"
        ExecWait '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
    ${EndIf}
    !include "${FILE_LIST}"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\tarnwhistle.exe"

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tarnwhistle.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    SectionGetSize ${SectionProgram} $0
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Unchecked unless an earlier install turned it on (see .onInit); turning it off removes it.
Section /o "Start ${PRODUCT} when I sign in" SectionSignIn
    WriteRegStr HKCU "${RUN_KEY}" "${PRODUCT}" '"$INSTDIR\tarnwhistle.exe"'
SectionEnd

Section "-SignInOff"
    ${IfNot} ${SectionIsSelected} ${SectionSignIn}
        DeleteRegValue HKCU "${RUN_KEY}" "${PRODUCT}"
    ${EndIf}
SectionEnd

Function .onInit
    ClearErrors
    ReadRegStr $0 HKCU "${RUN_KEY}" "${PRODUCT}"
    ${IfNot} ${Errors}
        !insertmacro SelectSection ${SectionSignIn}
    ${EndIf}
FunctionEnd

Section "Uninstall"
    Call un.CloseRunningCopy
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    DeleteRegValue HKCU "${RUN_KEY}" "${PRODUCT}"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    !include "${REMOVE_LIST}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
SectionEnd
