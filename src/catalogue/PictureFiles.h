#pragma once

#include "platform/pictures/Bitmap.h"

#include <QObject>
#include <QStringList>

#include <memory>

class FillShape;
class GifAnimator;
class PictureImage;

/// The picture operations that every picture feature of the catalogue shares, with the working holders they
/// use: which catalogued files are pictures, loading one into the 250 x 250 working image, fitting a bitmap
/// into an image, and loading a file the user picked.
class PictureFiles : public QObject
{
    Q_OBJECT
public:
    explicit PictureFiles(QObject* parent = nullptr);

    /// The 34 upper-case extensions of catalogued picture files, in their fixed order (BMP first, ICO last).
    static const QStringList& pictureExtensions();
    /// " and ( upper ( t.filename ) like '%.BMP' or upper ( t.filename ) like '%.JPG' ... like '%.ICO' )",
    /// appended to a selection from TREEFILES under the alias t.
    static QString pictureExtensionClause();
    /// The text after the last "." of `path`, upper-cased ("a.b.jpg" gives "JPG"); empty without a point.
    static QString pictureFileExtension(const QString& path);

    /// Reads the picture file at `Path` and fits it into ImageSquare. Returns false, leaving ImageSquare as it
    /// was, for a file that cannot be read: missing or unopenable, no regular file (a pipe is never opened), a kind
    /// no reader knows, damaged data, an animated GIF.
    bool LoadPictureFileIntoSquare(const QString& Path);
    /// Makes Target's picture a new 24-bit bitmap of Target's size, filled with ShapeFill's brush, with Source
    /// drawn centred unscaled or scaled down with its aspect kept (see fitRectangle). Source is not changed.
    void FitBitmapIntoImage(const pictures::Bitmap& Source, PictureImage& Target);
    /// Loads a file into a new bitmap with the general picture loader (reader by extension), or returns none
    /// when no file of that name exists. Raises pictures::PictureError, naming the file, for one it cannot load,
    /// and for a name that is no regular file (a pipe, a device, a folder).
    static std::unique_ptr<pictures::Bitmap> LoadGraphicsFileNew(const QString& FileName);

    /// The fitting target of the loader, 250 x 250.
    PictureImage* ImageSquare() const { return m_imageSquare; }
    /// Holds a non-GIF picture between loading and conversion, 250 x 250.
    PictureImage* ImageManyPicFormats() const { return m_imageManyPicFormats; }
    /// The GIF reader, 105 x 105, auto size off.
    GifAnimator* RxGIFAnimator1() const { return m_gifAnimator; }
    /// The fill colour of fitting: solid money green, 41 x 33.
    FillShape* ShapeFill() const { return m_shapeFill; }

private:
    PictureImage* m_imageSquare;
    PictureImage* m_imageManyPicFormats;
    GifAnimator* m_gifAnimator;
    FillShape* m_shapeFill;
};
