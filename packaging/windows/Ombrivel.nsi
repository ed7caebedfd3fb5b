; The Windows installer of Ombrivel: Ombrivel-VERSION-setup.exe.
;
; It puts the 32-bit Ombrivel.scr where the screen saver settings look for
; it (System32 on 32-bit Windows, SysWOW64 on 64-bit Windows), for every
; user; adds Ombrivel to Programs and Features with an uninstaller in
; $PROGRAMFILES\Ombrivel; and, as a component checked by default, makes it
; the installing user's current screen saver. "/S" installs and uninstalls
; silently.
;
; Why NSIS and not an MSI package (wixl, from msitools): the installer is
; one self-contained .exe that runs on every Windows since Vista with
; nothing beside it (an MSI needs msiexec and, for what this one does in
; the user's settings and at its end, custom actions); elevation (the
; standard administrator prompt) and a silent mode are built in; makensis
; runs on Linux from a Debian package and needs no network; and its output
; depends only on its inputs, so it can be made bit for bit again (an MSI
; file holds the times it was made and a package code that is new at each
; build). makensis keeps the time stamp of its prebuilt stub in the file
; header; pe-timestamp.sh beside this file sets ours instead.
;
; Built by the target `installer` of the 32-bit Windows build tree
; (packaging/windows/CMakeLists.txt), which passes:
;   VERSION   the project's version, three numbers (1.0.0)
;   PROGRAM   the Ombrivel.scr to install
;   ICON      the program's icon file (made from resources/icon.png)
;   OUTFILE   the setup program to write

Unicode true
!ifndef VERSION | PROGRAM | ICON | OUTFILE
  !error "makensis needs -DVERSION=... -DPROGRAM=... -DICON=... -DOUTFILE=..."
!endif

!include FileFunc.nsh
!include LogicLib.nsh
!include MUI2.nsh
!include WordFunc.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Ombrivel"
!define DESKTOP_KEY "Control Panel\Desktop"
!define PUBLISHER "The Ombrivel developers"
!define SPI_SETSCREENSAVEACTIVE 17
!define SPIF_UPDATEINIFILE_SENDCHANGE 3
; ERROR_ELEVATION_REQUIRED: the exit status without administrator rights.
!define EXIT_NOT_ADMIN 740

Name "Ombrivel"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\Ombrivel"
; An installed Ombrivel is replaced where it is.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
ManifestDPIAware true
; Windows Vista and later, as the program.
ManifestSupportedOS all
BrandingText "Ombrivel ${VERSION}"
ShowInstDetails show
ShowUninstDetails show
; A file that cannot be written ends the setup; "ignore" is not offered.
AllowSkipFiles off

; The same inputs give the same setup program: no file times are stored
; (they would be those of the build's files).
SetDateSave off
; The program's pictures are PNG files already and gain little; LZMA over
; the whole still gives the smallest file.
SetCompressor /SOLID lzma

; The version record of the setup program, as Explorer's file properties show it.
VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "Ombrivel"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "Ombrivel setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Public domain"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_NOREBOOTSUPPORT
; The finish page offers the screen saver settings (checked), where the
; user sees Ombrivel chosen, sets the wait and tries it. A silent setup
; shows no pages and so opens nothing.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Open the screen saver settings"
!define MUI_FINISHPAGE_RUN_FUNCTION OpenScreenSaverSettings

!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The full path of the installed screen saver, as the settings dialog
; writes it into SCRNSAVE.EXE.
Var ScreenSaver

; Sets $ScreenSaver. The settings list the screen savers of the system
; folder; for a 32-bit program on 64-bit Windows that is SysWOW64, the
; folder $SYSDIR is redirected to for this (32-bit) setup, whose real name
; Windows gives. On 32-bit Windows there is no such folder (the call fails)
; and it is System32.
!macro FindScreenSaver un
  Function ${un}FindScreenSaver
    System::Call 'kernel32::GetSystemWow64DirectoryW(w .r0, i ${NSIS_MAX_STRLEN}) i .r1'
    ${If} $1 = 0
      StrCpy $0 $SYSDIR
    ${EndIf}
    StrCpy $ScreenSaver "$0\Ombrivel.scr"
  FunctionEnd
!macroend
!insertmacro FindScreenSaver ""
!insertmacro FindScreenSaver "un."

; The manifest asks for administrator rights, so Windows prompts for them.
; Where a setup still runs without them (a standard user with the prompt
; turned off, which runs it as that user), nothing could be written where
; it must go: say so and stop before anything is changed, with Windows'
; "elevation required" as the exit status.
!macro RequireAdministrator what
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "Admin"
    MessageBox MB_OK|MB_ICONSTOP "${what} needs administrator rights: it changes the Windows system folder and Programs and Features for every user.$\r$\n$\r$\nStart it again and allow it to make changes, or ask an administrator to." /SD IDOK
    SetErrorLevel ${EXIT_NOT_ADMIN}
    Quit
  ${EndIf}
!macroend

Function .onInit
  !insertmacro RequireAdministrator "Ombrivel's setup"
  Call FindScreenSaver
FunctionEnd

Function un.onInit
  !insertmacro RequireAdministrator "Removing Ombrivel"
  Call un.FindScreenSaver
FunctionEnd

; FileSize PATH: pushes the size of PATH in bytes (0 when it cannot be read).
Function FileSize
  Exch $0
  Push $1
  StrCpy $1 0
  ClearErrors
  FileOpen $0 $0 r
  ${IfNot} ${Errors}
    FileSeek $0 0 END $1
    FileClose $0
  ${EndIf}
  StrCpy $0 $1
  Pop $1
  Exch $0
FunctionEnd

Section "Ombrivel screen saver" SecProgram
  SectionIn RO
  ; A newer file over an older one; no copy of the old is kept.
  SetOverwrite on
  ; $ScreenSaver names the folder's real name; no redirection is involved.
  ; The program first: a setup that cannot write it stops before anything
  ; else is there.
  ${GetParent} $ScreenSaver $0
  SetOutPath $0
  File "/oname=Ombrivel.scr" "${PROGRAM}"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; Programs and Features. The key is the same for every version, so a
  ; setup over an older one replaces its entry.
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Ombrivel"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$ScreenSaver,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; What the two installed files take, in KB, rounded up.
  Push $ScreenSaver
  Call FileSize
  Push "$INSTDIR\uninstall.exe"
  Call FileSize
  Pop $1
  Pop $0
  IntOp $0 $0 + $1
  IntOp $0 $0 + 1023
  IntOp $0 $0 / 1024
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Make Ombrivel the current screen saver" SecCurrent
  ; For the user who runs the setup (the one who answered the prompt).
  WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" $ScreenSaver
  ; The system keeps "active" in memory too: tell it, which also writes
  ; ScreenSaveActive; the value is written again so that it is there when
  ; the call is refused.
  System::Call 'user32::SystemParametersInfoW(i ${SPI_SETSCREENSAVEACTIVE}, i 1, p 0, i ${SPIF_UPDATEINIFILE_SENDCHANGE})'
  WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "1"
SectionEnd

; The settings dialog, by the system's own control.exe: on 64-bit Windows
; this 32-bit setup asking for System32 would get SysWOW64's, so the
; redirection is turned off for the start.
Function OpenScreenSaverSettings
  System::Call 'kernel32::Wow64DisableWow64FsRedirection(*p .r1) i .r0'
  Exec '"$SYSDIR\control.exe" desk.cpl,,@screensaver'
  ${If} $0 <> 0
    System::Call 'kernel32::Wow64RevertWow64FsRedirection(p r1)'
  ${EndIf}
FunctionEnd

Section "Uninstall"
  ; The current screen saver is reset only where it is still this one; a
  ; user who has chosen another keeps it. The setting may be in the short
  ; form of the path, and in any letter case.
  ClearErrors
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${IfNot} ${Errors}
    ${WordReplace} $0 '"' "" "+" $0
    StrCpy $3 0
    ${If} $0 == $ScreenSaver
      StrCpy $3 1
    ${Else}
      ; Empty for a file that is not there (another saver, gone).
      GetFullPathName /SHORT $1 $0
      GetFullPathName /SHORT $2 $ScreenSaver
      ${If} $1 != ""
      ${AndIf} $1 == $2
        StrCpy $3 1
      ${EndIf}
    ${EndIf}
    ${If} $3 = 1
      DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
      System::Call 'user32::SystemParametersInfoW(i ${SPI_SETSCREENSAVEACTIVE}, i 0, p 0, i ${SPIF_UPDATEINIFILE_SENDCHANGE})'
      WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "0"
      DetailPrint "Ombrivel was the current screen saver: now there is none."
    ${EndIf}
  ${EndIf}

  Delete $ScreenSaver
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
