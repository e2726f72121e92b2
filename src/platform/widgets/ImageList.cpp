/*
 * Stores pictures at one size in the order added; add scales them, while pixmap and icon read them
 * back, giving null results outside the list.
 */
#include "ImageList.h"

namespace widgets {

ImageList::ImageList(QSize size, QObject* parent) : QObject(parent), m_size(size) {}

int ImageList::add(const QPixmap& picture)
{
    QPixmap copy = picture;
    // Null pictures stay unscaled; KeepAspectRatio leaves a non-square picture short of m_size on
    // one side.
    if (!copy.isNull() && copy.size() != m_size)
        copy = copy.scaled(m_size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_pictures.push_back(copy);
    emit changed();
    return count() - 1;
}

QPixmap ImageList::pixmap(int index) const
{
    if (index < 0 || index >= count())
        return QPixmap();
    return m_pictures[static_cast<size_t>(index)];
}

QIcon ImageList::icon(int index) const
{
    QPixmap picture = pixmap(index);
    return picture.isNull() ? QIcon() : QIcon(picture);
}

void ImageList::clear()
{
    m_pictures.clear();
    emit changed();
}

} // namespace widgets
