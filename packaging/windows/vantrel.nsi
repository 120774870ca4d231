; The setup program of vantrel for Windows: a per-user install (no
; administrator rights) of the folder that the build staged, with a Start menu
; shortcut, a "Send to" shortcut (one item sent: the one-path mode; two at
; once: the two-path mode), a second one that ignores changes in the amount of
; white space (-b), and an entry in the list of installed programs.
; makensis -DVERSION=1.05 -DSTAGE=<staged folder> -DOUTFILE=<setup.exe> vantrel.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!define NAME "vantrel"
; The "Send to" entry that compares with -b, named for what it ignores.
!define NAME_B "vantrel ignoring space changes (-b)"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${NAME}"
!define STORE_KEY "Software\quellan\${NAME}"

Name "${NAME} ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\${NAME}"

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define MUI_ICON "${STAGE}\share\vantrel\icon.ico"
!define MUI_UNICON "${STAGE}\share\vantrel\icon.ico"
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; With both languages in, the system's language chooses.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"

Section "vantrel"
    ; An older install is replaced in place: its program folders go first,
    ; so that nothing of a former version stays behind.
    RMDir /r "$INSTDIR\bin"
    RMDir /r "$INSTDIR\lib"
    RMDir /r "$INSTDIR\share"
    SetOutPath "$INSTDIR"
    File /r "${STAGE}\*.*"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    CreateShortCut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\bin\vantrel.exe" "" "$INSTDIR\bin\vantrel.exe" 0
    CreateShortCut "$SENDTO\${NAME}.lnk" "$INSTDIR\bin\vantrel.exe" "" "$INSTDIR\bin\vantrel.exe" 0
    CreateShortCut "$SENDTO\${NAME_B}.lnk" "$INSTDIR\bin\vantrel.exe" "-b" "$INSTDIR\bin\vantrel.exe" 0

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\bin\vantrel.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    IntFmt $0 "0x%08X" $0
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section "Uninstall"
    Delete "$SMPROGRAMS\${NAME}.lnk"
    Delete "$SENDTO\${NAME}.lnk"
    Delete "$SENDTO\${NAME_B}.lnk"
    RMDir /r "$INSTDIR\bin"
    RMDir /r "$INSTDIR\lib"
    RMDir /r "$INSTDIR\share"
    Delete "$INSTDIR\README-windows.txt"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    ; The pairing value's key; the maker's key only when nothing else is in it.
    DeleteRegKey HKCU "${STORE_KEY}"
    DeleteRegKey /ifempty HKCU "Software\quellan"
SectionEnd
