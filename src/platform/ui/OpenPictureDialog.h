#pragma once

#include <QFileDialog>

class QLabel;

namespace ui {

/// The picture-open dialog: Qt's own file dialog (not the desktop's, which could not hold it) with a preview beside
/// the files, showing the current file as the picture loader reads it (by its extension) and its size in pixels.
/// A file the loader cannot read shows no picture.
class OpenPictureDialog : public QFileDialog
{
    Q_OBJECT
public:
    /// The largest picture the preview shows; larger ones are shown scaled down with their aspect kept.
    static constexpr QSize kPreviewSize{200, 200};

    OpenPictureDialog(QWidget* parent, const QString& filter);

    /// Shows `path` in the preview, or nothing when it names no picture the loader reads.
    void showPreview(const QString& path);

    /// The picture of the preview and the line under it ("640 x 480").
    QLabel* previewPicture() const { return m_picture; }
    QLabel* previewSize() const { return m_size; }

private:
    QLabel* m_picture;
    QLabel* m_size;
};

} // namespace ui
