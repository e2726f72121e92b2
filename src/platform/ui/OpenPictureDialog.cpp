#include "OpenPictureDialog.h"

#include "platform/pictures/BitmapScaling.h"
#include "platform/pictures/PictureFormats.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include <exception>

namespace ui {

namespace {

// The picture's size within the preview: as it is when it fits, else scaled down with its aspect kept.
QSize previewed(QSize picture)
{
    if (picture.width() <= OpenPictureDialog::kPreviewSize.width() &&
        picture.height() <= OpenPictureDialog::kPreviewSize.height())
        return picture;
    return picture.scaled(OpenPictureDialog::kPreviewSize, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

} // namespace

OpenPictureDialog::OpenPictureDialog(QWidget* parent, const QString& filter)
    : QFileDialog(parent, QString(), QString(), filter)
{
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);

    auto* preview = new QWidget(this);
    preview->setObjectName(QStringLiteral("preview"));
    auto* column = new QVBoxLayout(preview);
    m_picture = new QLabel(preview);
    m_picture->setObjectName(QStringLiteral("previewPicture"));
    m_picture->setFixedSize(kPreviewSize);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setFrameShape(QFrame::StyledPanel);
    m_size = new QLabel(preview);
    m_size->setObjectName(QStringLiteral("previewSize"));
    m_size->setAlignment(Qt::AlignCenter);
    column->addWidget(m_picture);
    column->addWidget(m_size);
    column->addStretch();
    // Qt's own dialog lays itself out on a grid: the preview takes a column of its own on the right.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);

    connect(this, &QFileDialog::currentChanged, this, &OpenPictureDialog::showPreview);
}

void OpenPictureDialog::showPreview(const QString& path)
{
    m_picture->clear();
    m_size->clear();
    if (!QFileInfo(path).isFile())
        return;
    try {
        pictures::ReadOptions options;
        options.shownSize = previewed;
        const pictures::Picture picture = pictures::PictureFormats::loadByExtension(path, options);
        const pictures::Bitmap shown = pictures::scalePicture(picture, previewed(picture.size));
        m_picture->setPixmap(QPixmap::fromImage(shown.image()));
        m_size->setText(QStringLiteral("%1 x %2").arg(picture.size.width()).arg(picture.size.height()));
    } catch (const std::exception&) {
        // No picture the loader reads: the preview stays empty.
    }
}

} // namespace ui
