/*
 * Keeps the held picture and signals each replacement through pictureChanged.
 */
#include "PictureImage.h"

PictureImage::PictureImage(const QString& name, QSize size, QObject* parent) : QObject(parent), m_size(size)
{
    setObjectName(name);
}

void PictureImage::setPicture(pictures::Picture picture)
{
    m_picture = std::move(picture);
    emit pictureChanged();
}
