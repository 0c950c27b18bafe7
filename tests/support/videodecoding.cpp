/*
 * Recognises Wine by wine_get_version, a function its ntdll.dll exports and Windows' own does not.
 */
#include "videodecoding.h"

#include <QtGlobal>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

bool videoDecodingUnavailable()
{
#ifdef Q_OS_WIN
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
#else
    return false;
#endif
}
