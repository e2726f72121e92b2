/*
 * Decides which catalogued files are pictures and loads one into the 250 x 250 working image. GIFs
 * go through the GIF reader and give their single frame. Any other file is identified by its
 * content, or by its extension when no reader recognises it. It is read into ImageManyPicFormats
 * and then fitted into ImageSquare on ShapeFill's colour. Other bitmaps are fitted through
 * FitBitmapIntoImage, and user-picked files are loaded through LoadGraphicsFileNew.
 */
#include "PictureFiles.h"

#include "FillShape.h"
#include "GifAnimator.h"
#include "PictureFitting.h"
#include "PictureImage.h"

#include "platform/pictures/PictureError.h"
#include "platform/pictures/PictureFormats.h"

#include <QFileInfo>

#include <exception>

// The four holders are Qt children of this object, so they are deleted with it.
PictureFiles::PictureFiles(QObject* parent)
    : QObject(parent), m_imageSquare(new PictureImage(QStringLiteral("ImageSquare"), QSize(250, 250), this)),
      m_imageManyPicFormats(new PictureImage(QStringLiteral("ImageManyPicFormats"), QSize(250, 250), this)),
      m_gifAnimator(new GifAnimator(QStringLiteral("RxGIFAnimator1"), QSize(105, 105), this)),
      m_shapeFill(new FillShape(QStringLiteral("ShapeFill"), QSize(41, 33), FillShape::moneyGreen(), this))
{}

const QStringList& PictureFiles::pictureExtensions()
{
    static const QStringList extensions{"BMP",  "JPG", "JPEG", "GIF", "PNG",  "PSD", "PCD", "PDD", "TIF",
                                        "TIFF", "FAX", "BW",   "RGB", "RGBA", "SGI", "PIC", "TGA", "VST",
                                        "ICB",  "VDA", "WIN",  "PCX", "PCC",  "PPM", "PGM", "PBM", "CUT",
                                        "PAL",  "RLA", "RPF",  "RLE", "DIB",  "PSP", "ICO"};
    return extensions;
}

// The first extension opens the group with " and (" and each later one adds " or ", so the 34
// extensions give 34 like tests inside one pair of parentheses.
QString PictureFiles::pictureExtensionClause()
{
    QString clause;
    for (const QString& extension : pictureExtensions()) {
        clause += clause.isEmpty() ? QStringLiteral(" and ( upper ( t.filename ) like ")
                                   : QStringLiteral(" or upper ( t.filename ) like ");
        clause += QStringLiteral("'%.") + extension + QLatin1Char('\'');
    }
    return clause + QStringLiteral(" )");
}

QString PictureFiles::pictureFileExtension(const QString& path)
{
    const qsizetype point = path.lastIndexOf(QLatin1Char('.'));
    // A name without a point gives empty text, and so does a name ending in a point.
    return point < 0 ? QString() : path.mid(point + 1).toUpper();
}

bool PictureFiles::LoadPictureFileIntoSquare(const QString& Path)
{
    bool failed = false;
    // A GIF is recognised by its name alone, not by its content.
    if (pictureFileExtension(Path) == QLatin1String("GIF")) {
        try {
            m_gifAnimator->loadFromFile(Path);
        } catch (const std::exception&) {
            failed = true;
        }
        // Animated GIFs are never shown; after a failed load the frame count is an earlier GIF's, so the flag
        // decides.
        if (failed || m_gifAnimator->frameCount() > 1)
            return false;
        m_gifAnimator->setAnimate(false);
        const pictures::Bitmap frame = m_gifAnimator->frame();
        FitBitmapIntoImage(frame, *m_imageSquare);
        return true;
    }

    // A null format means no reader recognised the content; the load below then falls back to the
    // extension.
    const pictures::PictureFormat* format = nullptr;
    try {
        format = pictures::PictureFormats::findByContent(Path);
    } catch (const std::exception&) {
        return false; // missing, disk not in its drive, no read access
    }
    // Only the fitted size is ever shown, so a reader may decode at a reduced scale or average blocks of pixels as
    // it reads; the fit stays exact because it is computed from the picture's full size.
    pictures::ReadOptions options;
    const QSize square = m_imageSquare->size();
    // The square is captured by value. For a full size of 1000 x 500 the lambda gives 250 x 125,
    // the size fitRectangle chooses in 250 x 250.
    options.shownSize = [square](QSize fullSize) { return fitRectangle(square, fullSize).size(); };
    try {
        pictures::Picture picture = format ? pictures::PictureFormats::load(Path, *format, options)
                                           : pictures::PictureFormats::loadByExtension(Path, options);
        m_imageManyPicFormats->setPicture(std::move(picture));
    } catch (const std::exception&) {
        failed = true;
    }
    // ImageManyPicFormats gets the new picture only after a successful load, and ImageSquare is
    // untouched on this path.
    if (failed)
        return false;
    // The fit works from ImageManyPicFormats' picture, which may hold reduced pixels; its full
    // size still sets the rectangle.
    m_imageSquare->setPicture(pictures::Picture::full(
        fitPicture(m_imageManyPicFormats->picture(), m_imageSquare->size(), m_shapeFill->brushColor())));
    return true;
}

void PictureFiles::FitBitmapIntoImage(const pictures::Bitmap& Source, PictureImage& Target)
{
    Target.setPicture(
        pictures::Picture::full(fitPicture(pictures::Picture::full(Source), Target.size(), m_shapeFill->brushColor())));
}

std::unique_ptr<pictures::Bitmap> PictureFiles::LoadGraphicsFileNew(const QString& FileName)
{
    // Only a missing name gives null; every other failure comes from the loader as an error.
    if (!QFileInfo::exists(FileName))
        return nullptr;
    pictures::Picture picture = pictures::PictureFormats::loadByExtension(FileName);
    // Only the pixels are kept; the picture's other fields are dropped.
    return std::make_unique<pictures::Bitmap>(std::move(picture.bitmap));
}
