#pragma once

#include "catalogue/JpegPicture.h"

#include <QWidget>

/// The thumbnail tile of the picture browsers: a control that owns one JPEG picture and paints it stretched
/// over its whole area under a sunken frame two pixels wide. A new tile holds an empty picture and is 0 x 0 at
/// (0, 0); size, position, parent and visibility are the widget's own.
class tbi_thumb : public QWidget
{
    Q_OBJECT
public:
    explicit tbi_thumb(QWidget* parent = nullptr);

    /// Takes over `picture`'s stream and, when it has one, its decoded bitmap (both shared, not copied), then
    /// decodes the stream if no bitmap came with it, so that painting never decodes. Raises
    /// pictures::PictureError for a stream that cannot be decoded.
    void setPic(const JpegPicture& picture);
    /// The picture the tile holds.
    const JpegPicture& pic() const { return fmypic; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    JpegPicture fmypic;
};
