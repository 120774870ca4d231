; The setup program of vantrel for Windows: a per-user install (no
; administrator rights) of the folder that the build staged, with its licence
; and the third-party notices, a Start menu shortcut, a "Send to" shortcut (one
; item sent: the one-path mode; two at once: the two-path mode), a second one
; that ignores changes in the amount of white space (-b), Explorer's context
; menu entry "Compare with vantrel" for files and folders, and an entry in the
; list of installed programs. Welcome, licence, progress and finish pages
; (which can start vantrel).
; makensis -DRELEASE=<release.nsh> -DSTAGE=<staged folder> -DOUTFILE=<setup.exe> vantrel.nsi
; release.nsh (configured by packaging/windows/windows.cmake) defines VERSION,
; VERSION_DOTTED, PUBLISHER, HOMEPAGE, COPYRIGHT and LICENCE_PAGE (LICENSE with
; its paragraphs unwrapped).
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
!include "${RELEASE}"

!define NAME "vantrel"
; The "Send to" entry that compares with -b, named for what it ignores.
!define NAME_B "vantrel ignoring space changes (-b)"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${NAME}"
!define STORE_KEY "Software\quellan\${NAME}"
; The context menu's verb, under the per-user classes of all files (*) and of
; folders (Directory). Explorer starts its command once per selected item
; (MultiSelectModel Document): with two items selected, the two launches pair
; in the one-path mode and write one report.
!define CLASSES "Software\Classes"
!define VERB "shell\${NAME}"
!define MENU_TEXT "Compare with vantrel"

Name "${NAME} ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\${NAME}"
; The line above the buttons names the product, not the installer's maker.
BrandingText "${NAME} ${VERSION}"

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define MUI_ICON "${STAGE}\share\vantrel\icon.ico"
!define MUI_UNICON "${STAGE}\share\vantrel\icon.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\bin\vantrel.exe"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENCE_PAGE}"
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; With both languages in, the system's language chooses.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"

; The setup program's own version information.
VIProductVersion "${VERSION_DOTTED}"
VIFileVersion "${VERSION_DOTTED}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${NAME}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${NAME} ${VERSION} setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "${COPYRIGHT}"

!macro WRITE_CONTEXT_MENU class
    WriteRegStr HKCU "${CLASSES}\${class}\${VERB}" "" "${MENU_TEXT}"
    WriteRegStr HKCU "${CLASSES}\${class}\${VERB}" "Icon" "$INSTDIR\bin\vantrel.exe,0"
    WriteRegStr HKCU "${CLASSES}\${class}\${VERB}" "MultiSelectModel" "Document"
    WriteRegStr HKCU "${CLASSES}\${class}\${VERB}\command" "" '"$INSTDIR\bin\vantrel.exe" "%1"'
!macroend

; The verb's keys, and the keys above them that the install made, unless
; something else now lives in them.
!macro DELETE_CONTEXT_MENU class
    DeleteRegKey HKCU "${CLASSES}\${class}\${VERB}"
    DeleteRegKey /ifnosubkeys /ifnovalues HKCU "${CLASSES}\${class}\shell"
    DeleteRegKey /ifnosubkeys /ifnovalues HKCU "${CLASSES}\${class}"
!macroend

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
    !insertmacro WRITE_CONTEXT_MENU "*"
    !insertmacro WRITE_CONTEXT_MENU "Directory"

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\bin\vantrel.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "${HOMEPAGE}"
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
    !insertmacro DELETE_CONTEXT_MENU "*"
    !insertmacro DELETE_CONTEXT_MENU "Directory"
    RMDir /r "$INSTDIR\bin"
    RMDir /r "$INSTDIR\lib"
    RMDir /r "$INSTDIR\share"
    Delete "$INSTDIR\README-windows.txt"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\THIRD-PARTY-NOTICES.txt"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    ; The pairing value's key; the maker's key only when nothing else is in it.
    DeleteRegKey HKCU "${STORE_KEY}"
    DeleteRegKey /ifempty HKCU "Software\quellan"
SectionEnd
