#pragma once

#include "platform/pictures/Bitmap.h"

#include <QObject>
#include <QSize>

/// The GIF holder of the main window: loads a GIF file with all its frames, reports their count and gives its
/// first frame as a bitmap. It is never shown, so its animation is only a flag.
class GifAnimator : public QObject
{
    Q_OBJECT
public:
    GifAnimator(const QString& name, QSize size, QObject* parent = nullptr);

    QSize size() const { return m_size; }
    bool autoSize() const { return false; }
    bool animate() const { return m_animate; }
    void setAnimate(bool on) { m_animate = on; }

    /// Loads a GIF file. Raises pictures::PictureError when it cannot be read; the GIF loaded before stays.
    void loadFromFile(const QString& path);
    /// Frames of the GIF loaded last (0 before any).
    int frameCount() const { return m_frameCount; }
    /// Its first frame on the logical screen, as a 24-bit bitmap.
    const pictures::Bitmap& frame() const { return m_frame; }

private:
    QSize m_size;
    bool m_animate = false;
    int m_frameCount = 0;
    pictures::Bitmap m_frame;
};
