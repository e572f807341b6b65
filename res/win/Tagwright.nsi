; The Windows setup program: Tagwright for every user of the machine in
; "Program Files\Corvell\Tagwright", a Start menu shortcut, the entry of "Apps & features" and the
; context menu of Explorer (registered by the program itself, "-Install"). Its uninstaller takes
; all of it away again and keeps the user's settings unless asked to remove them.
;
; Made by scripts/package-windows.sh, which passes:
;   VERSION        the project's version, three numbers
;   OUTFILE        the setup program to write
;   ICON           the program's icon
;   LICENSE        the terms of use
;   FILES_INSTALL  the File lines of every file of the package, made from the staged folder
;   FILES_REMOVE   the Delete and RMDir lines that take exactly those away again
;   SIZE_KB        the installed size
;
; Silently: "setup.exe /S [/D=folder]"; "Uninstall.exe /S [/REMOVESETTINGS]". Exit status 2 when
; the program runs (nothing changed), 3 when the context menu could not be registered.

Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include Sections.nsh

!define PRODUCT "Tagwright"
!define PUBLISHER "Corvell"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tagwright"
!define WINDOW_CLASS "Corvell_Tagwright_WndClass"
!define CLASS_ID "{5A6DE7BD-86AE-47C7-B886-192E505D51FB}"
!define SETTINGS_KEY "Software\Corvell\Tagwright"
; Where the uninstaller keeps the settings while the program's uninstall run removes them.
; HKEY_CURRENT_USER as the registry functions take it.
!define HKCU_HANDLE 0x80000001
!define KEPT_SETTINGS_KEY "Software\Corvell\Tagwright (kept by the uninstaller)"
!define ALREADY_RUNNING "The application is already running. Please close the application and try again."
!define NOT_REGISTERED "Tagwright is installed, but its command in the context menu of Explorer could not be registered. You can turn it on later in Tagwright's Options, on the Integration page."
!define NOT_KEPT "Your Tagwright settings could not be kept aside, so nothing was removed."
!define ABOUT_PROGRAM "The program, its Start menu shortcut and its command in the context menu of Explorer."
!define ABOUT_SETTINGS "Your settings: the options, the columns of the list and the rename formats. Left alone, they are there again when you install Tagwright later."

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Corvell\Tagwright"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}.0"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (C) 2026 ${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_PAGE_CUSTOMFUNCTION_PRE un.ComponentsPre
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE un.ComponentsLeave
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; The uninstall's choice: 1 when the user's settings go too.
Var RemoveSettings

; --- Setup ---

Function .onInit
    SetRegView 64
    ; Its files cannot be replaced while it runs.
    FindWindow $0 "${WINDOW_CLASS}"
    ${If} $0 <> 0
        MessageBox MB_OK|MB_ICONEXCLAMATION "${ALREADY_RUNNING}" /SD IDOK
        SetErrorLevel 2
        Abort
    ${EndIf}
FunctionEnd

Section "-Program"
    ; An earlier installation whose context menu the user turned off keeps it off: the class is
    ; registered again for the new files, without the menu.
    StrCpy $1 "-Install"
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 != ""
        ClearErrors
        ReadRegStr $0 HKCR "CLSID\${CLASS_ID}\InprocServer32" ""
        ${IfNot} ${Errors}
            ClearErrors
            ReadRegStr $0 HKCR "Folder\shellex\ContextMenuHandlers\${CLASS_ID}" ""
            ${If} ${Errors}
                StrCpy $1 "-DisableShellIntegration"
            ${EndIf}
        ${EndIf}
    ${EndIf}

    !include "${FILES_INSTALL}"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\Uninstall.exe"

    SetShellVarContext all
    CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\Tagwright.exe" "" \
        "$INSTDIR\Tagwright.exe" 0 SW_SHOWNORMAL "" "Show and edit the tags of MP3 files"

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Tagwright.exe,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1

    DetailPrint "Registering the context menu of Explorer..."
    ClearErrors
    ExecWait '"$INSTDIR\Tagwright.exe" $1' $0
    ${If} ${Errors}
    ${OrIf} $0 <> 0
        MessageBox MB_OK|MB_ICONEXCLAMATION "${NOT_REGISTERED}" /SD IDOK
        SetErrorLevel 3
    ${EndIf}
SectionEnd

; --- Uninstall ---

Function un.onInit
    SetRegView 64
    StrCpy $RemoveSettings 0
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/REMOVESETTINGS" $1
    ${IfNot} ${Errors}
        StrCpy $RemoveSettings 1
    ${EndIf}
    FindWindow $0 "${WINDOW_CLASS}"
    ${If} $0 <> 0
        MessageBox MB_OK|MB_ICONEXCLAMATION "${ALREADY_RUNNING}" /SD IDOK
        SetErrorLevel 2
        Abort
    ${EndIf}
FunctionEnd

; Copies the tree of HKEY_CURRENT_USER\$R0 into HKEY_CURRENT_USER\$R1; $R2 is 0 when done.
Function un.CopyUserKey
    System::Call 'advapi32::RegCreateKeyExW(p ${HKCU_HANDLE}, w R1, i 0, p 0, i 0, i 0xF003F, p 0, *p .R3, p 0) i .R2'
    ${If} $R2 = 0
        System::Call 'advapi32::RegCopyTreeW(p ${HKCU_HANDLE}, w R0, p R3) i .R2'
        System::Call 'advapi32::RegCloseKey(p R3)'
    ${EndIf}
FunctionEnd

Section "un.Tagwright" SecProgram
    SectionIn RO
    ; The program's uninstall run removes the registration and the settings of this user; the
    ; settings stay unless asked, so they are kept aside meanwhile.
    StrCpy $2 0
    ${If} $RemoveSettings = 0
        ClearErrors
        EnumRegKey $0 HKCU "${SETTINGS_KEY}" 0
        ${IfNot} ${Errors}
            DeleteRegKey HKCU "${KEPT_SETTINGS_KEY}"
            StrCpy $R0 "${SETTINGS_KEY}"
            StrCpy $R1 "${KEPT_SETTINGS_KEY}"
            Call un.CopyUserKey
            ${If} $R2 = 0
                StrCpy $2 1
            ${Else}
                DeleteRegKey HKCU "${KEPT_SETTINGS_KEY}"
                MessageBox MB_OK|MB_ICONSTOP "${NOT_KEPT}" /SD IDOK
                SetErrorLevel 1
                Abort
            ${EndIf}
        ${EndIf}
    ${EndIf}

    DetailPrint "Removing the context menu of Explorer..."
    ClearErrors
    ExecWait '"$INSTDIR\Tagwright.exe" -Uninstall' $0
    ${If} ${Errors}
        StrCpy $0 1
    ${EndIf}
    ${If} $2 = 1
        StrCpy $R0 "${KEPT_SETTINGS_KEY}"
        StrCpy $R1 "${SETTINGS_KEY}"
        Call un.CopyUserKey
        ${If} $R2 = 0
            DeleteRegKey HKCU "${KEPT_SETTINGS_KEY}"
        ${EndIf}
    ${EndIf}
    ${If} $0 <> 0
        ; Started meanwhile: the program refused and changed nothing, and its files are in use.
        FindWindow $1 "${WINDOW_CLASS}"
        ${If} $1 <> 0
            MessageBox MB_OK|MB_ICONEXCLAMATION "${ALREADY_RUNNING}" /SD IDOK
            SetErrorLevel 2
            Abort
        ${EndIf}
        DetailPrint "The context menu could not be removed completely."
    ${EndIf}

    !include "${FILES_REMOVE}"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    ; The maker's folder goes when this was its only program.
    ${GetParent} "$INSTDIR" $1
    ${GetFileName} $1 $3
    ${If} $3 == "Corvell"
        RMDir $1
    ${EndIf}

    SetShellVarContext all
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd

Section /o "un.Your settings" SecSettings
    ; Removed by the program's uninstall run above, when chosen.
SectionEnd

!insertmacro MUI_UNFUNCTION_DESCRIPTION_BEGIN
    !insertmacro MUI_DESCRIPTION_TEXT ${SecProgram} "${ABOUT_PROGRAM}"
    !insertmacro MUI_DESCRIPTION_TEXT ${SecSettings} "${ABOUT_SETTINGS}"
!insertmacro MUI_UNFUNCTION_DESCRIPTION_END

Function un.ComponentsPre
    ${If} $RemoveSettings = 1
        !insertmacro SelectSection ${SecSettings}
    ${EndIf}
FunctionEnd

Function un.ComponentsLeave
    StrCpy $RemoveSettings 0
    ${If} ${SectionIsSelected} ${SecSettings}
        StrCpy $RemoveSettings 1
    ${EndIf}
FunctionEnd
