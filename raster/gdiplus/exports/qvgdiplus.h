// The host's header: the drawing facade QVGdiPlus, the resource cache
// QVGdiPlusCache and the four functions that libqvgdiplus exports.
//
// The host calls the operations by their position in the interfaces, so the
// order of the virtual functions below is binding: the virtual destructor
// first, then operations 1 to 67 (the cache: 1 to 6). Never reorder them.
//
// Conventions that every operation follows:
// - Coordinates are whole device pixels; Rect and Point arguments are read
//   through their address and never kept. Colours are 32-bit ARGB (QVColor),
//   alpha in the top byte.
// - "Into *x" means the operation stores the object it made at the given
//   address. What the facade makes belongs to the caller, who releases it
//   with the matching Delete operation; each Delete sets the caller's pointer
//   to null and does nothing for null. What the cache hands out belongs to
//   the cache.
// - Nothing throws. Platform failures are recorded in the last status of the
//   object they concern, usually the surface (Gdiplus::Graphics::
//   GetLastStatus(), which also clears it); a bool answer tells whether the
//   deciding platform call succeeded. The null-argument answers are given per
//   operation: fills and outlines answer false, lines and DrawText true.
// - One facade, and the surfaces drawn through it, serve one thread at a
//   time; facades themselves may be made and destroyed on any thread.
#ifndef QV_QVGDIPLUS_H
#define QV_QVGDIPLUS_H

#include <stdint.h>

#include "gdiplus.h"
#include "windows.h"

// A colour crosses the boundary as a 32-bit ARGB value, alpha in the top byte.
typedef Gdiplus::ARGB QVColor;

class QVGdiPlus {
 public:
  virtual ~QVGdiPlus() {}

  // Surfaces.
  // Makes a surface on a device context: pixel units, source-over compositing
  // and, when `clip` is not null, a clip equal to that region (only read; the
  // surface keeps no reference). The surface goes to *graphics and belongs to the
  // caller, who deletes it with DeleteGraphics. False only when `graphics` is null
  // or the surface record cannot be allocated (then *graphics is null). A surface
  // whose native creation failed is still handed out and the answer is true: its
  // GetLastStatus() holds the failure and later operations on it fail.
  virtual bool CreateGraphics(HDC dc, Gdiplus::Graphics** graphics, HRGN clip) = 0;  // 1
  // As CreateGraphics, with the native surface made on the DC and a device
  // handle together.
  virtual bool CreateGraphicsForDevice(HDC dc, HANDLE device, Gdiplus::Graphics** graphics,
                                       HRGN clip) = 0;  // 2
  // Deletes the surface at *graphics (also a layer or recording surface) and
  // sets *graphics to null. Always true, also for a null pointer or address.
  virtual bool DeleteGraphics(Gdiplus::Graphics** graphics) = 0;  // 3
  // Shapes.
  // Fills the closed polygon of `count` points with the alternate (even-odd)
  // rule. False, drawing nothing, for a null surface or brush; otherwise true
  // exactly when the platform filled, its failure recorded in the surface's last
  // status (a null point list or a count below 3 is refused that way). Fills honour the facade's fill anti-alias flag
  // (SetFillAntiAlias).
  virtual bool FillPolygon(const Gdiplus::Point* points, int count, Gdiplus::Graphics* graphics,
                           Gdiplus::Brush* brush) = 0;  // 4
  // Fills the rectangle (pixels). False for a null surface or brush, or a null
  // rectangle; otherwise true when the platform filled.
  virtual bool FillRect(const Gdiplus::Rect* rect, Gdiplus::Graphics* graphics, Gdiplus::Brush* brush) = 0;  // 5
  // Outlines the rectangle with the pen. False for a null surface or pen, or a
  // null rectangle; otherwise true when the platform drew.
  virtual bool DrawRect(const Gdiplus::Rect* rect, Gdiplus::Graphics* graphics, Gdiplus::Pen* pen) = 0;  // 6
  // Draws a rectangle with elliptic corners cornerWidth x cornerHeight (cut
  // down to the rectangle's size): filled with `brush` when it is not null, then
  // outlined with `pen` when it is not null. False for a null surface, for both
  // brush and pen null, or when the path cannot be made; otherwise true when
  // every part drawn succeeded.
  virtual bool DrawRoundRect(const Gdiplus::Rect* rect, int cornerWidth, int cornerHeight, Gdiplus::Graphics* graphics,
                             Gdiplus::Brush* brush, Gdiplus::Pen* pen) = 0;  // 7
  // Fills the ellipse inscribed in `bounds`. False for a null surface, brush
  // or rectangle; otherwise true when the platform filled.
  virtual bool FillEllipse(const Gdiplus::Rect* bounds, Gdiplus::Graphics* graphics,
                           Gdiplus::Brush* brush) = 0;  // 8
  // Outlines the ellipse inscribed in `bounds`. False for a null surface, pen
  // or rectangle; otherwise true when the platform drew.
  virtual bool DrawEllipse(const Gdiplus::Rect* bounds, Gdiplus::Graphics* graphics, Gdiplus::Pen* pen) = 0;  // 9
  // Fills the slice of the ellipse in `bounds` that runs counter-clockwise on
  // the screen from the direction of (startX, startY) to that of (endX, endY),
  // both seen from the centre; equal directions give the whole disc. False for
  // a null surface, brush or rectangle; otherwise true when the platform filled.
  virtual bool FillPie(const Gdiplus::Rect* bounds, int startX, int startY, int endX, int endY,
                       Gdiplus::Graphics* graphics, Gdiplus::Brush* brush) = 0;  // 10
  // Outlines that slice (the arc and two radii) with the pen. False for a null
  // surface, pen or rectangle; otherwise true when the platform drew.
  virtual bool DrawPie(const Gdiplus::Rect* bounds, int startX, int startY, int endX, int endY,
                       Gdiplus::Graphics* graphics, Gdiplus::Pen* pen) = 0;  // 11
  // Draws the open polyline through `count` points in order; `unused` has no
  // effect. A null surface or pen draws nothing and answers TRUE (lines, unlike
  // fills and outlines); otherwise true when the platform drew.
  virtual bool DrawPolyline(const Gdiplus::Point* points, int count, Gdiplus::Graphics* graphics, Gdiplus::Pen* pen,
                            BYTE unused) = 0;  // 12
  // Draws the line from (x1, y1) to (x2, y2). A null surface or pen answers
  // true and draws nothing; otherwise true when the platform drew.
  virtual bool DrawLine(int x1, int y1, int x2, int y2, Gdiplus::Graphics* graphics, Gdiplus::Pen* pen) = 0;  // 13
  // As DrawLine, from `from` to `to`: true for a null surface or pen, but
  // false, with InvalidParameter in the surface's last status, when a point is
  // null.
  virtual bool DrawLinePoints(const Gdiplus::Point* from, const Gdiplus::Point* to, Gdiplus::Graphics* graphics,
                              Gdiplus::Pen* pen) = 0;  // 14
  // Draws the arc of the ellipse in `bounds` running counter-clockwise on the
  // screen from the direction of (startX, startY) to that of (endX, endY). False
  // for a null surface, pen or rectangle; otherwise true when the platform drew.
  virtual bool DrawArc(const Gdiplus::Rect* bounds, int startX, int startY, int endX, int endY,
                       Gdiplus::Graphics* graphics, Gdiplus::Pen* pen) = 0;  // 15
  // Text.
  // Draws `text` (ANSI code page; `length` bytes, or up to its NUL when
  // negative) with the baseline starting at (x, y), turned by `angle` tenths of a
  // degree counter-clockwise about the top-left corner of its measured box.
  // Beneath the glyphs, each when its flag is set: a box of boxColor (the
  // measured size plus boxExtraWidth in width, grown by boxGrow to the right and
  // downwards), a shadow of shadowColor offset right and down (by shadowDx - 1
  // and shadowDy - 1, at least 1 each), and a halo of haloColor reaching
  // 1.25 x haloWidth beyond every glyph outline. With any effect, or with
  // anti-aliased text on a surface that does not blend, the text is drawn as an
  // outline path filled with `brush`. A null surface or font answers TRUE and
  // draws nothing; a null brush or text answers false. Otherwise the answer
  // tells whether the glyphs were painted; failed effects do not change it. The
  // surface's world transform and anti-alias switch are set back before return.
  virtual bool DrawText(int x, int y, const char* text, int length, int angle, Gdiplus::Graphics* graphics,
                        Gdiplus::Font* font, Gdiplus::Brush* brush, BYTE halo, int haloWidth, QVColor haloColor,
                        BYTE shadow, int shadowDx, int shadowDy, QVColor shadowColor, BYTE box, int boxGrow,
                        QVColor boxColor, int boxExtraWidth) = 0;  // 16
  // Bitmaps.
  // DrawBitmap from a GDI bitmap handle, copied with full alpha for the call;
  // the handle is neither changed nor deleted.
  virtual bool DrawBitmapHandle(HBITMAP bitmap, const Gdiplus::Rect* dst, const Gdiplus::Rect* src, BYTE recolour,
                                const QVColor* foreground, BYTE transparent, const QVColor* background,
                                Gdiplus::Graphics* graphics, short opacity) = 0;  // 17
  // Draws the `src` rectangle of the image into `dst` on the surface (pixels),
  // scaled with the surface's interpolation quality, edges mirrored rather than
  // faded. With `recolour`, opaque black becomes *foreground; with
  // `transparent`, pixels equal to *background (all 32 bits) become transparent.
  // `opacity` below 255 scales every pixel's alpha by opacity / 255 (0 shows
  // nothing). False for a null image, surface or rectangle, and for a colour a
  // set flag needs (recolour: both; transparent: the background) that is null,
  // InvalidParameter then in the surface's last status; otherwise true when the
  // last platform call on the surface succeeded.
  virtual bool DrawBitmap(Gdiplus::Bitmap* image, const Gdiplus::Rect* dst, const Gdiplus::Rect* src, BYTE recolour,
                          const QVColor* foreground, BYTE transparent, const QVColor* background,
                          Gdiplus::Graphics* graphics, short opacity) = 0;  // 18
  // DrawBitmap with the rectangles given as corner and size.
  virtual bool DrawBitmapAt(Gdiplus::Bitmap* image, const Gdiplus::Point* dstCorner, int dstWidth, int dstHeight,
                            const Gdiplus::Point* srcCorner, int srcWidth, int srcHeight, BYTE recolour,
                            const QVColor* foreground, BYTE transparent, const QVColor* background,
                            Gdiplus::Graphics* graphics, short opacity) = 0;  // 19
  // DrawBitmapHandle with the rectangles given as corner and size.
  virtual bool DrawBitmapHandleAt(HBITMAP bitmap, const Gdiplus::Point* dstCorner, int dstWidth, int dstHeight,
                                  const Gdiplus::Point* srcCorner, int srcWidth, int srcHeight, BYTE recolour,
                                  const QVColor* foreground, BYTE transparent, const QVColor* background,
                                  Gdiplus::Graphics* graphics, short opacity) = 0;  // 20
  // Draws the cached bitmap unscaled with its top-left corner at (x, y). It
  // needs a surface whose world transform is a translation at most. False for a
  // null surface or cached bitmap; otherwise true when the platform drew.
  virtual bool DrawCachedBitmap(Gdiplus::CachedBitmap* cached, Gdiplus::Graphics* graphics, int x, int y) = 0;  // 21
  // Copies the rectangle of the image to the same rectangle of the surface,
  // without attributes. False for a null surface or rectangle, or when the
  // platform refuses (a null image, for one).
  virtual bool CopyImageRect(Gdiplus::Bitmap* image, Gdiplus::Graphics* graphics, const Gdiplus::Rect* rect) = 0;  // 22
  // Pens, brushes and fonts.
  // CreateSolidBrush from four bytes packed as ARGB.
  virtual void CreateSolidBrushArgb(BYTE alpha, BYTE red, BYTE green, BYTE blue, Gdiplus::Brush** brush) = 0;  // 23
  // Makes a solid brush of *color into *brush, the caller's to delete with
  // DeleteBrush. *brush is null when the record cannot be allocated or
  // `color` is null; nothing happens for a null `brush`. A brush
  // whose native creation failed is handed out with the failure in its
  // GetLastStatus().
  virtual void CreateSolidBrush(const QVColor* color, Gdiplus::Brush** brush) = 0;  // 24
  // Makes a hatch brush of a published hatch style (see MapHatchStyle) into
  // *brush, the caller's to delete with DeleteBrush. Answers the native
  // creation's status; Ok also when the record cannot be allocated (then *brush
  // is null); InvalidParameter, making nothing, for a null `brush` or colour.
  // A style out of range gives a brush whose last status says so.
  virtual Gdiplus::Status CreateHatchBrush(int hatchStyle, const QVColor* foreground, const QVColor* background,
                                           Gdiplus::Brush** brush) = 0;  // 25
  // Makes a texture brush into *brush that tiles `pattern`, its opaque black
  // pixels recoloured to *foreground and opaque white to *background; tile pixel
  // (u, v) lands at ((u + offsetX) x scaleX, (v + offsetY) x scaleY). The
  // caller deletes it with DeleteBrush. *brush stays null when a record cannot be
  // allocated or an argument is null.
  virtual void CreatePatternBrush(Gdiplus::Bitmap* pattern, const QVColor* foreground, const QVColor* background,
                                  double scaleX, double scaleY, int offsetX, int offsetY,
                                  Gdiplus::Brush** brush) = 0;  // 26
  // CreatePatternBrush with both colours given the alpha `alpha`, except the
  // background, which becomes fully transparent when transparentBackground is
  // set. The top bytes of *foreground and *background are ignored.
  virtual void CreatePatternBrushRgb(Gdiplus::Bitmap* pattern, const QVColor* foreground, const QVColor* background,
                                     BYTE transparentBackground, BYTE alpha, double scaleX, double scaleY, int offsetX,
                                     int offsetY,
                                     Gdiplus::Brush** brush) = 0;  // 27
  // Makes a font for `graphics` from the LOGFONTA (lfHeight in device pixels,
  // weight 700 or more bold, italic, underline, strike-out, face name in the
  // ANSI code page), sized in points with the surface's vertical resolution:
  // -((lfHeight - 0.5) x 72 / dpi). An unknown face falls back to the generic
  // sans-serif family without failing. The font goes to *font and is also the
  // answer; the caller deletes it with DeleteFont. Null when a record cannot be
  // allocated or the description or surface is null.
  virtual Gdiplus::Font* CreateFont(const LOGFONTA* description, Gdiplus::Graphics* graphics,
                                    Gdiplus::Font** font) = 0;  // 28
  // Makes a pen of *color, `width` pixels wide (taken as given, negative
  // included), round caps, round joins when roundJoin is set, else miter joins
  // with limit 2, into *pen, the caller's to delete with DeletePen. Answers the
  // status of the last set-up step, the miter limit (Ok when all went well);
  // InvalidParameter for a null `pen` or colour and OutOfMemory when the record
  // cannot be allocated, *pen null in both cases. A pen whose creation failed is
  // handed out with the failure in its GetLastStatus().
  virtual Gdiplus::Status CreatePen(const QVColor* color, short width, BYTE roundJoin, Gdiplus::Pen** pen) = 0;  // 29
  // Deletes any brush at *brush and sets *brush to null; nothing for null.
  virtual void DeleteBrush(Gdiplus::Brush** brush) = 0;  // 30
  // Deletes the pen at *pen and sets *pen to null; nothing for null.
  virtual void DeletePen(Gdiplus::Pen** pen) = 0;  // 31
  // Deletes the font at *font and sets *font to null; nothing for null.
  virtual void DeleteFont(Gdiplus::Font** font) = 0;  // 32
  // Surfaces, continued.
  // Finishes all drawing queued on the surface; nothing for null.
  virtual void Flush(Gdiplus::Graphics* graphics) = 0;  // 33
  // Sets where hatch patterns are anchored. False for a null surface or when
  // the platform refuses.
  virtual bool SetRenderingOrigin(int x, int y, Gdiplus::Graphics* graphics) = 0;  // 34
  // Metafiles.
  // Starts recording an enhanced metafile into `fileName` (ANSI code page) or,
  // when it is null, into memory, of kind `emfType` (3 EMF, 4 EMF+, 5 dual), with
  // `frameRect` in reference-device pixels. The recording surface goes to
  // *graphicsSlot and the metafile to *metafileSlot; *reservedSlot is set to 0.
  // The surface maps the host's coordinates: pictureRect's (or, with
  // useSourceRect, sourceRect's) corner becomes the origin, scaled from
  // sourceRect's extent to pictureRect's (extents counted as Width + 1 by
  // Height + 1). False when the recording cannot be started; whatever was made
  // is left in the slots. Always end with EndMetafile, whatever the answer.
  virtual bool BeginMetafile(const char* fileName, int emfType, const Gdiplus::Rect* frameRect,
                             const Gdiplus::Rect* pictureRect, BYTE useSourceRect, const Gdiplus::Rect* sourceRect,
                             HDC referenceDC, Gdiplus::Graphics** graphicsSlot, Gdiplus::Metafile** metafileSlot,
                             int32_t* reservedSlot) = 0;  // 35
  // Deletes the recording surface (through DeleteGraphics) and then the
  // metafile, finishing the file; sets both slots to null and *reservedSlot to
  // 0. Always true.
  virtual bool EndMetafile(Gdiplus::Graphics** graphicsSlot, Gdiplus::Metafile** metafileSlot,
                           int32_t* reservedSlot) = 0;  // 36
  // Surfaces, continued.
  // Lends out a DC of the surface for GDI drawing until ReleaseGraphicsDC.
  // Null for a null surface or when the platform refuses.
  virtual HDC GetGraphicsDC(Gdiplus::Graphics* graphics) = 0;  // 37
  // Gives back the DC at *dc and sets *dc to null, also when the platform
  // refuses. Nothing for a null surface.
  virtual void ReleaseGraphicsDC(Gdiplus::Graphics* graphics, HDC* dc) = 0;  // 38
  // Saves the surface's state (clip, transform, modes) and answers its token;
  // 0 for a null surface.
  virtual uint32_t SaveState(Gdiplus::Graphics* graphics) = 0;  // 39
  // Restores the state named by a SaveState token. False for a null surface or
  // when the platform refuses.
  virtual bool RestoreState(Gdiplus::Graphics* graphics, uint32_t state) = 0;  // 40
  // Clipping, regions and paths.
  // A new empty path (alternate fill) for AddPathPolygon and GetPathRegion,
  // the caller's to delete with DeletePath. Null for a null surface (only tested,
  // not used) or when the record cannot be allocated.
  virtual Gdiplus::GraphicsPath* CreatePath(Gdiplus::Graphics* graphics) = 0;  // 41
  // Deletes the path at *path and sets *path to null. False when `path` or
  // *path is null.
  virtual bool DeletePath(Gdiplus::GraphicsPath** path) = 0;  // 42
  // Converts the path into a new region handle in the surface's device pixels,
  // stored in *region and owned by the caller (DeleteObject); *region is null
  // when the platform made none. False for a null path or region address, or
  // when the region cannot be allocated; otherwise true.
  virtual bool GetPathRegion(Gdiplus::Graphics* graphics, Gdiplus::GraphicsPath* path, HRGN* region) = 0;  // 43
  // Copies the surface's clip into a new region handle at *region, owned by
  // the caller (DeleteObject); null when the clip is unlimited. With a null
  // `region` the handle is deleted at once. Answers 1 when something is visible (also when the clip could
  // not be read), 0 when the clip is empty, and -1 for a null surface, leaving
  // *region untouched.
  virtual int GetClipRegion(Gdiplus::Graphics* graphics, HRGN* region) = 0;  // 44
  // Replaces the clip with the rectangle and, when `region` is not null,
  // intersects it with that region (only read). `unused` is not read. Nothing
  // for a null surface or rectangle.
  virtual void SetClipRect(Gdiplus::Graphics* graphics, const Gdiplus::Rect* rect, HRGN region,
                           int32_t unused) = 0;  // 45
  // Replaces the clip with the region (only read), or removes the clip when
  // `region` is null. False for a null surface or when the platform refuses.
  virtual bool SetClipRegion(Gdiplus::Graphics* graphics, HRGN region) = 0;  // 46
  // Removes the surface's clip; nothing for a null surface.
  virtual void ResetClip(Gdiplus::Graphics* graphics) = 0;  // 47
  // Adds the points to the path as one closed polygon. False for a null path;
  // otherwise true when the platform added it (a failure is recorded in the
  // path's last status).
  virtual bool AddPathPolygon(const Gdiplus::Point* points, int count, Gdiplus::GraphicsPath* path) = 0;  // 48
  // Layers, scaled images and cached bitmaps.
  // CreateLayerForRect with the rectangle {0, 0, width, height}.
  virtual bool CreateLayer(int width, int height, BYTE blend, Gdiplus::Bitmap** image,
                           Gdiplus::Graphics** graphics) = 0;  // 49
  // Makes an off-screen layer for `rect`: a transparent premultiplied ARGB
  // bitmap of its size at *image and a surface on it at *graphics, set up so
  // that the host's pixel (rect.X, rect.Y) lands on the bitmap's (0, 0). With
  // `blend`, drawing blends over the layer; without, it replaces the layer's
  // pixels, alpha included; images are scaled nearest-neighbour. Both belong to
  // the caller (DeleteLayer). False for a null argument, or when a step failed;
  // what was made is then left in the variables for DeleteLayer.
  virtual bool CreateLayerForRect(const Gdiplus::Rect* rect, BYTE blend, Gdiplus::Bitmap** image,
                                  Gdiplus::Graphics** graphics) = 0;  // 50
  // Deletes the layer's surface and bitmap and sets both variables to null.
  // Always true.
  virtual bool DeleteLayer(Gdiplus::Bitmap** image, Gdiplus::Graphics** graphics) = 0;  // 51
  // Draws the image with nearest-neighbour sampling and alpha scaled by
  // opacity / 255 (above 255 raises it). With `dst`: the `src` part of the image
  // (by default dst's size from the image's corner) into dst. Without `dst`: the
  // image at its size, its pixel (x, y) at (x + offsetX, y + offsetY), drawn
  // only inside the surface's rectangle {0, 0, image width, image height};
  // `src` is ignored. The surface's interpolation mode is the host's again
  // afterwards. False for a null surface or image; otherwise the answer tells
  // whether the interpolation mode was put back: the draw's own failure is only
  // in the surface's last status.
  virtual bool DrawImageScaled(Gdiplus::Bitmap* image, Gdiplus::Graphics* graphics, short opacity, int offsetX,
                               int offsetY, const Gdiplus::Rect* dst, const Gdiplus::Rect* src) = 0;  // 52
  // Moves the layer's content by (dx, dy) pixels, drawn only where
  // `clipSource`'s clip allows. With `clear`, the layer is replaced by a new
  // transparent pair in *image and *graphics (the old ones are deleted) and the
  // uncovered strip is transparent; without, the strip keeps its old pixels.
  // `unused` is not read. False, the layer left as it was, for null arguments,
  // a move by the layer's width or height or more, or when the moved copy or
  // the replacement cannot be made; otherwise the answer of the draw.
  virtual bool ScrollLayer(Gdiplus::Graphics* clipSource, Gdiplus::Bitmap** image, Gdiplus::Graphics** graphics,
                           int32_t unused, int dx, int dy, BYTE clear) = 0;  // 53
  // Makes a copy of the image prepared for fast unscaled drawing on surfaces
  // like `graphics`, at *cached; the caller deletes it with DeleteCachedBitmap.
  // False for null arguments or a failed creation (a failed object may be left
  // at *cached for DeleteCachedBitmap).
  virtual bool CreateCachedBitmap(Gdiplus::Bitmap* image, Gdiplus::Graphics* graphics,
                                  Gdiplus::CachedBitmap** cached) = 0;  // 54
  // Deletes the cached bitmap at *cached and sets *cached to null. False when
  // it held null.
  virtual bool DeleteCachedBitmap(Gdiplus::CachedBitmap** cached) = 0;  // 55
  // The facade's own reusable path, made through CreatePath on the first call
  // (null until a call with a surface succeeds). DrawText reuses it; it belongs to
  // the facade: never delete it.
  virtual Gdiplus::GraphicsPath* GetScratchPath(Gdiplus::Graphics* graphics) = 0;  // 56
  // Rendering modes.
  // 1 when the surface draws shapes anti-aliased, else 0 (also for a null
  // surface or a failed query).
  virtual int GetAntiAlias(Gdiplus::Graphics* graphics) = 0;  // 57
  // Shapes anti-aliased when `on` is exactly 1, aliased for any other value.
  // Answers the platform's status; InvalidParameter for a null surface.
  virtual Gdiplus::Status SetAntiAlias(Gdiplus::Graphics* graphics, int on) = 0;  // 58
  // 1 when the surface draws text anti-aliased, else 0.
  virtual int GetTextAntiAlias(Gdiplus::Graphics* graphics) = 0;  // 59
  // Text anti-aliased when `on` is exactly 1, the platform's default hint
  // otherwise. Answers the status; InvalidParameter for a null surface.
  virtual Gdiplus::Status SetTextAntiAlias(Gdiplus::Graphics* graphics, int on) = 0;  // 60
  // Image scaling quality: 2 high-quality bicubic, 1 bilinear, 0 for
  // nearest-neighbour and any other mode (also for a null surface).
  virtual int GetInterpolationQuality(Gdiplus::Graphics* graphics) = 0;  // 61
  // 2 high-quality bicubic, 1 bilinear, any other value nearest-neighbour.
  // Answers the status; InvalidParameter for a null surface.
  virtual Gdiplus::Status SetInterpolationQuality(Gdiplus::Graphics* graphics, int quality) = 0;  // 62
  // The facade's fill anti-alias flag, true for a new facade.
  virtual bool GetFillAntiAlias() = 0;  // 63
  // When the flag is off, every fill (polygons, rectangles, ellipses, pies,
  // the fill of rounded rectangles) on any surface of this facade is drawn
  // aliased, and the surface's own switch is put back afterwards. Outlines,
  // lines, text and images ignore it.
  virtual void SetFillAntiAlias(BYTE on) = 0;  // 64
  // Helpers.
  // The published hatch style for a host fill-pattern number 0 to 10: 3
  // horizontal, 4 vertical, 5 backward diagonal, 6 forward diagonal, 7 cross, 8
  // diagonal cross; -1 for the others and for numbers out of range.
  virtual int MapHatchStyle(int index) = 0;  // 65
  // A new bitmap copied from the GDI bitmap with full alpha, the caller's
  // (delete it as a Gdiplus::Bitmap). *converted is always set to 0. With
  // `deleteHandle`, the handle is deleted, also when the copy failed. Null only
  // when the record cannot be allocated; a failed copy is in its GetLastStatus().
  virtual Gdiplus::Bitmap* CreateBitmapFromHandle(HBITMAP bitmap, BYTE* converted, BYTE deleteHandle) = 0;  // 66
  // The direction of the vector (x, y) in degrees, 0 to below 360, measured
  // from +x towards +y: 90 for x = 0 and y > 0, 270 for x = 0 otherwise (0, 0
  // included), 0 or 180 for y = 0.
  virtual double VectorAngle(double y, double x) = 0;  // 67
};

class QVGdiPlusCache {
 public:
  virtual ~QVGdiPlusCache() {}
  // A pen as CreatePen makes it, from the cache (found by colour, width and
  // the flag's byte). Objects the cache hands out
  // belong to it: never delete them. Each stays valid until it is evicted (with
  // capacity n, at least n - 1 further insertions of its kind), or the cache is
  // destroyed. Null when the facade cannot make the object.
  virtual Gdiplus::Pen* GetPen(const QVColor* color, short width, BYTE roundJoin) = 0;  // 1
  // A solid brush of *color, from the cache. Null for a null colour (as every
  // Get with a null colour).
  virtual Gdiplus::Brush* GetSolidBrush(const QVColor* color) = 0;  // 2
  // A hatch brush as CreateHatchBrush makes it, from the cache. Null for null
  // colours.
  virtual Gdiplus::Brush* GetHatchBrush(int hatchStyle, const QVColor* foreground,
                                        const QVColor* background) = 0;  // 3
  // A pattern brush as CreatePatternBrushRgb makes it, with the alpha taken
  // from the top byte of *foreground, from the cache. Null for null colours.
  virtual Gdiplus::Brush* GetPatternBrush(Gdiplus::Bitmap* pattern, const QVColor* foreground,
                                          const QVColor* background, BYTE transparentBackground, double scaleX,
                                          double scaleY, int offsetX, int offsetY) = 0;  // 4
  // A font as CreateFont makes it for `graphics`, from the cache; the key is the
  // whole 60-byte description, the surface and its resolution. Null for a null
  // description or surface.
  virtual Gdiplus::Font* GetFont(const LOGFONTA* description, Gdiplus::Graphics* graphics) = 0;  // 5
  // The bitmap resource `resourceName` (a name, or an integer identifier) of
  // `module`, loaded and copied as CreateBitmapFromHandle does, from the cache.
  // A missing resource gives a bitmap whose GetLastStatus() reports the failure.
  virtual Gdiplus::Bitmap* GetBitmap(HINSTANCE module, LPCSTR resourceName) = 0;  // 6
};

#if defined(QV_BUILDING_LIBRARY)
#define QV_EXPORT __attribute__((visibility("default")))
#else
#define QV_EXPORT
#endif

extern "C" {
// A new facade, or null when it cannot be allocated. The first facade starts
// the rendering platform; the last one destroyed stops it. A failed start-up
// is not reported here: the facade's operations then fail one by one.
QV_EXPORT QVGdiPlus* CreateGdiPlus(void);
// False for null; otherwise destroys the facade and answers true.
QV_EXPORT bool DestroyGdiPlus(QVGdiPlus* facade);
// A cache over a facade with capacities for pens, solid brushes, hatch
// brushes, pattern brushes, bitmaps and fonts, or null when it cannot be
// allocated. A capacity of 0 keeps nothing of that kind: every request makes
// a new object, which the caller then owns. The cache does not own the
// facade and releases its objects through it: destroy caches before their
// facade.
QV_EXPORT QVGdiPlusCache* CreateGdiPlusCache(QVGdiPlus* facade, uint32_t pens, uint32_t solidBrushes,
                                             uint32_t hatchBrushes, uint32_t patternBrushes, uint32_t bitmaps,
                                             uint32_t fonts);
// False for null; otherwise releases every cached object, destroys the cache
// and answers true.
QV_EXPORT bool DestroyGdiPlusCache(QVGdiPlusCache* cache);
}

#endif
