#pragma once

#include "BoundControl.h"

#include <QFrame>
#include <QImage>

namespace widgets {

/// An image showing the picture held in a blob field: JPEG data, or the data of a Windows bitmap. Stretched,
/// the picture fills the control; otherwise it is drawn at its own size in the middle. Data that is neither,
/// or that cannot be decoded, shows no picture. The control never writes its field: writers of pictures
/// set the field themselves, and the control shows what they wrote.
class DBImage : public QFrame, public BoundControl
{
    Q_OBJECT
public:
    explicit DBImage(QWidget* parent = nullptr);

    void setStretch(bool on);
    bool stretch() const { return m_stretch; }
    /// The picture shown (null when there is none).
    const QImage& picture() const { return m_picture; }

    void displayField(db::Field* field) override;
    void storeField(db::Field* field) override;

    /// The picture of JPEG or Windows bitmap data; a null image for other or damaged data.
    static QImage decodePicture(const QByteArray& data);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
    bool m_stretch = false;
};

} // namespace widgets
