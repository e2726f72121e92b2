/*
 * Registers one PictureFormat per reader, finds formats by file content or by extension, and loads
 * files through them. The content lookup walks contentOrder and takes the first format whose
 * canRead accepts the head bytes. The extension lookup maps a lower-cased suffix through a map
 * built once from extensionTable. load prefers a format's readDevice, which reads from the open
 * QFile; otherwise readFile pulls the whole file into memory for read. Every open goes through
 * openFile, which raises PictureError on failure.
 */
#include "PictureFormats.h"

#include "AutodeskReader.h"
#include "BmpReader.h"
#include "EpsReader.h"
#include "GifReader.h"
#include "HaloCutReader.h"
#include "IconReader.h"
#include "JpegCodec.h"
#include "PaintShopProReader.h"
#include "PcxReader.h"
#include "PhotoCdReader.h"
#include "PictureError.h"
#include "PngReader.h"
#include "PnmReader.h"
#include "PsdReader.h"
#include "RlaReader.h"
#include "SgiReader.h"
#include "TargaReader.h"
#include "TiffReader.h"

#include "platform/files/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <map>

namespace pictures {

namespace {

const PictureFormat kTarga{"Truevision Targa", &TargaReader::canRead, &TargaReader::read};
// A captureless lambda converts to the readDevice pointer and calls the QIODevice overload of
// TiffReader::read; the field's pointer type picks the ByteView overload for read.
const PictureFormat kTiff{
    "TIFF", &TiffReader::canRead, &TiffReader::read,
    [](QIODevice& device, const ReadOptions& options) { return TiffReader::read(device, options); }};
const PictureFormat kEps{"Encapsulated PostScript", &EpsReader::canRead, &EpsReader::read};
const PictureFormat kPcx{"ZSoft Paintbrush", &PcxReader::canRead, &PcxReader::read};
const PictureFormat kRla{"Alias/Wavefront RLA", &RlaReader::canRead, &RlaReader::read};
const PictureFormat kSgi{"SGI", &SgiReader::canRead, &SgiReader::read};
const PictureFormat kPsd{"Photoshop", &PsdReader::canRead, &PsdReader::read};
const PictureFormat kPnm{"portable map", &PnmReader::canRead, &PnmReader::read};
const PictureFormat kAutodesk{"Autodesk", &AutodeskReader::canRead, &AutodeskReader::read};
const PictureFormat kPhotoCd{"Kodak Photo CD", &PhotoCdReader::canRead, &PhotoCdReader::read};
const PictureFormat kPaintShopPro{"Paint Shop Pro", &PaintShopProReader::canRead, &PaintShopProReader::read};
const PictureFormat kPng{
    "PNG", &PngReader::canRead, &PngReader::read,
    [](QIODevice& device, const ReadOptions& options) { return PngReader::read(device, options); }};
// Formats with a null canRead must stay out of contentOrder, because findByContent calls canRead
// without checking; they are reached only through the extension table.
const PictureFormat kBmp{"Windows bitmap", nullptr, &BmpReader::read};
const PictureFormat kIcon{"icon", nullptr, &IconReader::read};
const PictureFormat kJpeg{"JPEG", nullptr,
                          [](ByteView data, const ReadOptions& options) { return JpegCodec::decode(data, options); }};
const PictureFormat kHaloCut{"Dr. Halo", nullptr, &HaloCutReader::read};
// GifReader::read is given no options, and the bitmap of its result is wrapped as a full-size
// picture.
const PictureFormat kGif{"GIF", nullptr,
                         [](ByteView data, const ReadOptions&) { return Picture::full(GifReader::read(data).bitmap); }};

// The general loader's extensions and their readers, in the order findByExtension lists them.
const std::vector<std::pair<QString, const PictureFormat*>>& extensionTable()
{
    // Keys must be lower case, since findByExtension lowers the query. A repeated key would keep
    // only its first format in the lookup map, yet would appear twice in extensions().
    static const std::vector<std::pair<QString, const PictureFormat*>> table{
        {"bmp", &kBmp},     {"rle", &kBmp},          {"dib", &kBmp},      {"ico", &kIcon},     {"jpg", &kJpeg},
        {"jpeg", &kJpeg},   {"jpe", &kJpeg},         {"jfif", &kJpeg},    {"gif", &kGif},      {"win", &kTarga},
        {"vst", &kTarga},   {"vda", &kTarga},        {"tga", &kTarga},    {"icb", &kTarga},    {"tiff", &kTiff},
        {"tif", &kTiff},    {"fax", &kTiff},         {"eps", &kEps},      {"pcx", &kPcx},      {"pcc", &kPcx},
        {"scr", &kPcx},     {"rpf", &kRla},          {"rla", &kRla},      {"sgi", &kSgi},      {"rgba", &kSgi},
        {"rgb", &kSgi},     {"bw", &kSgi},           {"psd", &kPsd},      {"pdd", &kPsd},      {"ppm", &kPnm},
        {"pgm", &kPnm},     {"pbm", &kPnm},          {"cel", &kAutodesk}, {"pic", &kAutodesk}, {"pcd", &kPhotoCd},
        {"cut", &kHaloCut}, {"psp", &kPaintShopPro}, {"png", &kPng}};
    return table;
}

// 2 GiB; readFile refuses larger files before it allocates anything.
constexpr qint64 kMaxFileSize = qint64(1) << 31;

/// Opens a picture file for reading: a regular file only, so that a pipe of that name never holds the program.
void openFile(QFile& file, const QString& path)
{
    QString reason;
    if (!files::openRegularFile(file, path, &reason))
        throw PictureError("cannot open " + path.toStdString() + ": " + reason.toStdString());
}

} // namespace

const std::vector<const PictureFormat*>& PictureFormats::contentOrder()
{
    // The first test that accepts wins, so a file that two tests would both accept goes to the
    // earlier format.
    static const std::vector<const PictureFormat*> order{&kTarga, &kTiff, &kEps,      &kPcx,     &kRla,          &kSgi,
                                                         &kPsd,   &kPnm,  &kAutodesk, &kPhotoCd, &kPaintShopPro, &kPng};
    return order;
}

const PictureFormat* PictureFormats::findByContent(ByteView head)
{
    for (const PictureFormat* format : contentOrder())
        if (format->canRead(head))
            return format;
    return nullptr;
}

const PictureFormat* PictureFormats::findByContent(const QString& path)
{
    QFile file;
    openFile(file, path);
    // A file shorter than kHeadSize gives fewer bytes; the buffer is cut to them, so the tests
    // never see zero padding, and an empty file gives an empty view.
    std::vector<std::uint8_t> head(kHeadSize);
    const qint64 got = file.read(reinterpret_cast<char*>(head.data()), qint64(head.size()));
    if (got < 0)
        throw PictureError("cannot read " + path.toStdString() + ": " + file.errorString().toStdString());
    head.resize(std::size_t(got));
    return findByContent(ByteView(head));
}

const PictureFormat* PictureFormats::findByExtension(const QString& extension)
{
    // Built once, on the first call, from the same table; lowering the query lets JPG match jpg.
    static const std::map<QString, const PictureFormat*> byExtension(extensionTable().begin(), extensionTable().end());
    const auto it = byExtension.find(extension.toLower());
    return it == byExtension.end() ? nullptr : it->second;
}

const QStringList& PictureFormats::extensions()
{
    // Built once by a lambda that is called at once, in the table's order.
    static const QStringList all = [] {
        QStringList list;
        for (const auto& entry : extensionTable())
            list << entry.first;
        return list;
    }();
    return all;
}

std::vector<std::uint8_t> PictureFormats::readFile(const QString& path)
{
    QFile file;
    openFile(file, path);
    const qint64 size = file.size();
    if (size > kMaxFileSize)
        throw PictureError("file too large: " + path.toStdString());
    // A size of zero gives an empty vector and skips the loop.
    std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
    qint64 done = 0;
    // read may return fewer bytes than asked, so it is repeated until the recorded size is
    // reached; the vector is then cut to what arrived.
    while (done < size) {
        const qint64 got = file.read(reinterpret_cast<char*>(data.data()) + done, size - done);
        if (got < 0)
            throw PictureError("cannot read " + path.toStdString() + ": " + file.errorString().toStdString());
        if (got == 0)
            break; // the file shrank while being read
        done += got;
    }
    data.resize(std::size_t(done));
    return data;
}

Picture PictureFormats::load(const QString& path, const PictureFormat& format, const ReadOptions& options)
{
    // Readers with a device entry read from the open file; the others get the whole content
    // through readFile, which applies kMaxFileSize.
    if (format.readDevice) {
        QFile file;
        openFile(file, path);
        return format.readDevice(file, options);
    }
    const std::vector<std::uint8_t> data = readFile(path);
    return format.read(ByteView(data), options);
}

Picture PictureFormats::loadByExtension(const QString& path, const ReadOptions& options)
{
    // suffix() is the text after the last point, so photo.tar.PCX gives PCX, which matches pcx. A
    // name with no point gives an empty suffix, which no entry has.
    const QString extension = QFileInfo(path).suffix();
    const PictureFormat* format = findByExtension(extension);
    if (!format)
        throw PictureError("Unknown picture file extension (." + extension.toStdString() + ")");
    return load(path, *format, options);
}

} // namespace pictures
