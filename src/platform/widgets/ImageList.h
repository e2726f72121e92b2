#pragma once

#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QSize>

#include <vector>

namespace widgets {

/// A list of pictures of one size, indexed from 0, as trees and buttons take their pictures.
class ImageList : public QObject
{
    Q_OBJECT
public:
    explicit ImageList(QSize size = QSize(16, 16), QObject* parent = nullptr);

    QSize size() const { return m_size; }
    int count() const { return static_cast<int>(m_pictures.size()); }
    /// Appends a copy of `picture`, scaled to the list's size when it differs; returns its index.
    int add(const QPixmap& picture);
    /// The picture at `index`; a null pixmap when there is none (an index beyond the list).
    QPixmap pixmap(int index) const;
    /// The picture at `index` as an icon; a null icon when there is none.
    QIcon icon(int index) const;
    void clear();

signals:
    void changed();

private:
    QSize m_size;
    std::vector<QPixmap> m_pictures;
};

} // namespace widgets
