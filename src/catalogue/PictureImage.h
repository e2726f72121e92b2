#pragma once

#include "platform/pictures/Picture.h"

#include <QObject>
#include <QSize>

/// A picture holder of a fixed size, as an image control of the main window is: the target of picture fitting
/// and the carrier of a picture between the steps of loading. It is never shown itself; a window part that
/// shows one follows pictureChanged().
class PictureImage : public QObject
{
    Q_OBJECT
public:
    PictureImage(const QString& name, QSize size, QObject* parent = nullptr);

    int width() const { return m_size.width(); }
    int height() const { return m_size.height(); }
    QSize size() const { return m_size; }
    /// Resizes the holder; its picture stays as it is.
    void setSize(QSize size) { m_size = size; }

    /// The picture held; its pixels may be at a reduced scale of its size (see pictures::ReadOptions).
    const pictures::Picture& picture() const { return m_picture; }
    /// The pixels of the picture held.
    const pictures::Bitmap& bitmap() const { return m_picture.bitmap; }
    void setPicture(pictures::Picture picture);

signals:
    void pictureChanged();

private:
    QSize m_size;
    pictures::Picture m_picture;
};
