; The Windows installer of Wzornik, made by make-installer.sh, which defines DEPLOY_DIR (the
; deployed program folder), ICON_FILE, OUT_FILE, VERSION_FILE (the version block of Wzornik.rc
; as defines), UNINSTALL_LIST (a Delete for each deployed file), ESTIMATED_SIZE_KB, SIDE_BITMAP
; and HEADER_BITMAP.
; Installs for all users (Program Files) or for the current user only (its own Programs
; folder): the installer asks, and /AllUsers or /CurrentUser choose on the command line, also
; with /S for a silent install.
; A 64-bit installer for a 64-bit program: it runs where the program does.
Target amd64-unicode
!include "${VERSION_FILE}"

!define APP_NAME "Wzornik"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Wzornik"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${APP_NAME}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!include MultiUser.nsh
!include MUI2.nsh

Name "${APP_NAME} ${VERSION_ProductVersion}"
OutFile "${OUT_FILE}"
SetCompressor /SOLID lzma

VIProductVersion "${VERSION_QUAD}"
VIFileVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=1045 "ProductName" "${VERSION_ProductName}"
VIAddVersionKey /LANG=1045 "ProductVersion" "${VERSION_ProductVersion}"
VIAddVersionKey /LANG=1045 "FileVersion" "${VERSION_FileVersion}"
VIAddVersionKey /LANG=1045 "FileDescription" "Instalator: ${VERSION_FileDescription}"
VIAddVersionKey /LANG=1045 "CompanyName" "${VERSION_CompanyName}"
VIAddVersionKey /LANG=1045 "LegalCopyright" "${VERSION_LegalCopyright}"

!define MUI_ICON "${ICON_FILE}"
!define MUI_UNICON "${ICON_FILE}"
; The program's own pictures (SIDE_BITMAP, HEADER_BITMAP), not NSIS's stock ones, and no line
; naming the installer's maker at the foot of each page.
!define MUI_HEADERIMAGE
!define MUI_HEADERIMAGE_RIGHT
!define MUI_HEADERIMAGE_BITMAP "${HEADER_BITMAP}"
!define MUI_HEADERIMAGE_UNBITMAP "${HEADER_BITMAP}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${SIDE_BITMAP}"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${SIDE_BITMAP}"
BrandingText " "
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\Wzornik.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Polish"

Function .onInit
    !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
    !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "Wzornik"
    SetOutPath "$INSTDIR"
    File /r "${DEPLOY_DIR}\*.*"
    WriteUninstaller "$INSTDIR\Odinstaluj.exe"
    ; $SMPROGRAMS is the current user's or all users' menu, as MultiUser chose.
    CreateShortcut "$SMPROGRAMS\${APP_NAME}.lnk" "$INSTDIR\Wzornik.exe" "" "$INSTDIR\Wzornik.exe" 0
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${APP_NAME} – ${VERSION_FileDescription}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION_ProductVersion}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${VERSION_CompanyName}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Wzornik.exe,0"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Odinstaluj.exe" /$MultiUser.InstallMode'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Odinstaluj.exe" /$MultiUser.InstallMode /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" ${ESTIMATED_SIZE_KB}
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    Delete "$SMPROGRAMS\${APP_NAME}.lnk"
    ; Only what the installer put there: the deployed files, listed when the installer was made.
    !include "${UNINSTALL_LIST}"
    Delete "$INSTDIR\Odinstaluj.exe"
    RMDir "$INSTDIR"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
