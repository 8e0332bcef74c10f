// Win32 stand-in: the types, constants and functions that a host written for
// Win32 uses with this library, with Win32's names, widths and C linkage, so
// that such host code builds unchanged. Calls that only this stand-in has are
// prefixed QV and declared at the end.
#ifndef QV_WIN32_WINDOWS_H
#define QV_WIN32_WINDOWS_H

#include <stddef.h>
#include <stdint.h>

#if defined(QV_BUILDING_PLATFORM)
#define QV_WIN32_API __attribute__((visibility("default")))
#else
#define QV_WIN32_API
#endif

#define WINAPI
#define CALLBACK
#define APIENTRY

#ifdef __cplusplus
extern "C" {
#endif

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;  // 32-bit as on Windows (LLP64), never C's long
typedef uint32_t ULONG;
typedef int32_t INT;
typedef uint32_t UINT;
typedef int32_t INT32;
typedef uint32_t UINT32;
typedef uint16_t UINT16;
typedef int32_t BOOL;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef char CHAR;
typedef float FLOAT;
#ifdef __cplusplus
typedef char16_t WCHAR;  // UTF-16 unit; wchar_t is 32-bit here
#else
typedef uint16_t WCHAR;
#endif
typedef BYTE* LPBYTE;
typedef CHAR* LPSTR;
typedef const CHAR* LPCSTR;
typedef const CHAR* LPCCH;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef intptr_t INT_PTR;
typedef uintptr_t DWORD_PTR;
typedef size_t SIZE_T;
typedef DWORD COLORREF;

typedef void* HANDLE;
typedef void* HGDIOBJ;
#define QV_DECLARE_HANDLE(name) \
  struct name##__ {             \
    int unused;                 \
  };                            \
  typedef struct name##__* name
QV_DECLARE_HANDLE(HDC);
QV_DECLARE_HANDLE(HRGN);
QV_DECLARE_HANDLE(HBITMAP);
QV_DECLARE_HANDLE(HINSTANCE);
QV_DECLARE_HANDLE(HPALETTE);
QV_DECLARE_HANDLE(HWND);
QV_DECLARE_HANDLE(HENHMETAFILE);
typedef HINSTANCE HMODULE;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

typedef struct tagRECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
} RECT, *PRECT, *LPRECT;
typedef const RECT* LPCRECT;

typedef struct tagPOINT {
  LONG x;
  LONG y;
} POINT, *PPOINT, *LPPOINT;

typedef struct tagSIZE {
  LONG cx;
  LONG cy;
} SIZE, *LPSIZE;
typedef RECT RECTL;
typedef SIZE SIZEL;

// Regions as GetRegionData lays them out.
#define RDH_RECTANGLES 1
typedef struct _RGNDATAHEADER {
  DWORD dwSize;
  DWORD iType;
  DWORD nCount;
  DWORD nRgnSize;
  RECT rcBound;
} RGNDATAHEADER;
typedef struct _RGNDATA {
  RGNDATAHEADER rdh;
  char Buffer[1];
} RGNDATA, *LPRGNDATA;

typedef struct tagRGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
} RGBQUAD;

#pragma pack(push, 2)
typedef struct tagBITMAPFILEHEADER {
  WORD bfType;
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  DWORD bfOffBits;
} BITMAPFILEHEADER;
#pragma pack(pop)

typedef struct tagBITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // > 0 bottom-up, < 0 top-down
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
} BITMAPINFOHEADER;

typedef struct tagBITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
} BITMAPINFO;

typedef struct tagBITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
} BITMAP;

typedef struct tagDIBSECTION {
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  DWORD dsBitfields[3];
  HANDLE dshSection;
  DWORD dsOffset;
} DIBSECTION;

#define LF_FACESIZE 32
typedef struct tagLOGFONTA {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  CHAR lfFaceName[LF_FACESIZE];
} LOGFONTA, *LPLOGFONTA;

#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_HEAVY 900
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1

// Region combination modes and results.
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5
#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_ERROR ERROR

// GetDeviceCaps indices.
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define LOGPIXELSX 88
#define LOGPIXELSY 90

#define BI_RGB 0
#define BI_BITFIELDS 3
#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1

#define OBJ_BITMAP 7
#define OBJ_REGION 8

#define CP_ACP 0
#define CP_UTF8 65001
#define MB_PRECOMPOSED 0x00000001
#define MB_ERR_INVALID_CHARS 0x00000008

#define ERROR_SUCCESS 0
#define ERROR_INVALID_HANDLE 6
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_INVALID_PARAMETER 87
#define ERROR_INSUFFICIENT_BUFFER 122
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814
#define ERROR_INVALID_FLAGS 1004
#define ERROR_NO_UNICODE_TRANSLATION 1113

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

// Integer resource identifiers travel in the place of a name pointer.
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)
#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEA

#define GetObject GetObjectA
#define LoadBitmap LoadBitmapA

// Device contexts over pixel memory.
QV_WIN32_API HDC WINAPI CreateCompatibleDC(HDC hdc);
QV_WIN32_API BOOL WINAPI DeleteDC(HDC hdc);
QV_WIN32_API HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h);
QV_WIN32_API int WINAPI GetDeviceCaps(HDC hdc, int index);
QV_WIN32_API HBITMAP WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits,
                                             HANDLE hSection, DWORD offset);
QV_WIN32_API HBITMAP WINAPI CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits);
QV_WIN32_API int WINAPI GetObjectA(HANDLE h, int c, LPVOID pv);
QV_WIN32_API BOOL WINAPI DeleteObject(HGDIOBJ ho);

// Enhanced metafiles: a handle holding a finished recording's bytes
// (GdipGetHemfFromMetafile hands them out). GetEnhMetaFileBits answers the
// size with a null buffer, copies the whole file into one at least that
// large, and answers 0 for a smaller buffer or an unknown handle.
QV_WIN32_API UINT WINAPI GetEnhMetaFileBits(HENHMETAFILE hEMF, UINT nSize, LPBYTE lpData);
QV_WIN32_API BOOL WINAPI DeleteEnhMetaFile(HENHMETAFILE hmf);
// An HENHMETAFILE over the bytes of an enhanced metafile in memory or in a
// file (the name as UTF-8, or UTF-16); null when they are not one.
QV_WIN32_API HENHMETAFILE WINAPI SetEnhMetaFileBits(UINT nSize, const BYTE* pb);
QV_WIN32_API HENHMETAFILE WINAPI GetEnhMetaFileA(LPCSTR lpName);
QV_WIN32_API HENHMETAFILE WINAPI GetEnhMetaFileW(LPCWSTR lpName);

// Regions.
QV_WIN32_API HRGN WINAPI CreateRectRgn(int x1, int y1, int x2, int y2);
QV_WIN32_API HRGN WINAPI CreateRectRgnIndirect(const RECT* lprect);
QV_WIN32_API int WINAPI CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode);
QV_WIN32_API int WINAPI GetRgnBox(HRGN hrgn, LPRECT lprc);
QV_WIN32_API BOOL WINAPI PtInRegion(HRGN hrgn, int x, int y);
QV_WIN32_API BOOL WINAPI EqualRgn(HRGN hrgn1, HRGN hrgn2);
QV_WIN32_API int WINAPI OffsetRgn(HRGN hrgn, int x, int y);
QV_WIN32_API DWORD WINAPI GetRegionData(HRGN hrgn, DWORD nCount, LPRGNDATA lpRgnData);
QV_WIN32_API HRGN WINAPI ExtCreateRegion(const void* lpx, DWORD nCount, const RGNDATA* lpData);

// Resources.
QV_WIN32_API HBITMAP WINAPI LoadBitmapA(HINSTANCE hInstance, LPCSTR lpBitmapName);

// KERNEL32.
QV_WIN32_API int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCCH lpMultiByteStr, int cbMultiByte,
                                            LPWSTR lpWideCharStr, int cchWideChar);
QV_WIN32_API LONG WINAPI InterlockedIncrement(LONG volatile* addend);
QV_WIN32_API LONG WINAPI InterlockedDecrement(LONG volatile* addend);
QV_WIN32_API BOOL WINAPI DisableThreadLibraryCalls(HMODULE hLibModule);
QV_WIN32_API DWORD WINAPI GetLastError(void);
QV_WIN32_API void WINAPI SetLastError(DWORD dwErrCode);
QV_WIN32_API int WINAPI MulDiv(int nNumber, int nNumerator, int nDenominator);

// ---- Stand-in only -------------------------------------------------------

// Sets the resolution that GetDeviceCaps(LOGPIXELSX/Y) and the platform
// report for a DC (96 dpi until set). FALSE for an unknown DC or dpi <= 0.
QV_WIN32_API BOOL WINAPI QVSetDCResolution(HDC hdc, int dpiX, int dpiY);

// Resource modules: an HINSTANCE that holds bitmaps by name (compared
// case-insensitively, as Win32 does) or by integer identifier
// (MAKEINTRESOURCE). LoadBitmapA hands out a new copy each time; the caller
// deletes it with DeleteObject.
QV_WIN32_API HINSTANCE WINAPI QVCreateResourceModule(void);
QV_WIN32_API BOOL WINAPI QVDestroyResourceModule(HINSTANCE module);
// Registers a copy of a bitmap's pixels under a name or identifier; the
// caller keeps its bitmap. Replaces an earlier resource of the same name.
QV_WIN32_API BOOL WINAPI QVAddBitmapResource(HINSTANCE module, LPCSTR name, HBITMAP bitmap);
// Registers a bitmap read from an uncompressed 24- or 32-bit .bmp file.
QV_WIN32_API BOOL WINAPI QVAddBitmapResourceFromFile(HINSTANCE module, LPCSTR name, const char* path);

#ifdef __cplusplus
}
#endif

#endif
