#pragma once

#include "ByteReader.h"
#include "Picture.h"

#include <QString>
#include <QStringList>

#include <vector>

class QIODevice;

namespace pictures {

/// One kind of picture file and its reader.
struct PictureFormat
{
    const char* name;
    /// The first-bytes test of the content lookup; null for the kinds read by extension only.
    bool (*canRead)(ByteView head);
    /// Reads a whole file; raises PictureError.
    Picture (*read)(ByteView data, const ReadOptions& options);
    /// Reads from an open file without holding all of it, for the readers that can; null for the others.
    Picture (*readDevice)(QIODevice& device, const ReadOptions& options) = nullptr;
};

/// The readers, found by content or by extension, and the loading of files with them.
class PictureFormats
{
public:
    /// Bytes that the content lookup reads from the start of a file.
    static constexpr std::size_t kHeadSize = 4096;

    /// The readers that the content lookup asks, in this order: Truevision Targa, TIFF, Encapsulated
    /// PostScript, ZSoft Paintbrush, Alias/Wavefront RLA, SGI, Photoshop, portable maps, Autodesk, Kodak
    /// Photo CD, Paint Shop Pro, PNG.
    static const std::vector<const PictureFormat*>& contentOrder();
    /// The first reader of contentOrder() whose test accepts `head`, or null. Windows bitmaps, icons, JPEG,
    /// GIF and Dr. Halo pictures are never found this way.
    static const PictureFormat* findByContent(ByteView head);
    /// Reads the first kHeadSize bytes of `path` and looks them up. Raises PictureError when the file cannot
    /// be opened or read.
    static const PictureFormat* findByContent(const QString& path);

    /// The reader that the general loader takes for an extension, given without the point in any letter
    /// case: bmp, rle, dib; ico; jpg, jpeg, jpe, jfif; gif (its first frame); win, vst, vda, tga, icb; tiff, tif,
    /// fax; eps; pcx, pcc, scr; rpf, rla; sgi, rgba, rgb, bw; psd, pdd; ppm, pgm, pbm; cel, pic; pcd; cut; psp;
    /// png. Null otherwise.
    static const PictureFormat* findByExtension(const QString& extension);
    /// The extensions of findByExtension, in lower case, in the order above.
    static const QStringList& extensions();

    /// The whole content of `path`. Raises PictureError when it cannot be opened or read.
    static std::vector<std::uint8_t> readFile(const QString& path);
    /// Reads `path` with the given reader, from the file itself where the reader can (see readDevice). Raises
    /// PictureError.
    static Picture load(const QString& path, const PictureFormat& format, const ReadOptions& options = {});
    /// The general picture loader: reads `path` with the reader of its extension (the text after the last point
    /// of the file name). Raises PictureError, "Unknown picture file extension (.xyz)" for an extension that no
    /// reader has.
    static Picture loadByExtension(const QString& path, const ReadOptions& options = {});
};

} // namespace pictures
