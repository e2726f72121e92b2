/*
 * Edits a document background: a colour, whether a picture is used, which picture file, and how it
 * is placed. The picture row holds a browse button beside a label for the file name. choosePicture
 * stores a picked path in m_file and ticks the picture box. showPicture refreshes the label and
 * the placement list's enabled state when the box or the file changes. values() reads the widgets
 * back and reports a file path only for a picture chosen in this dialog.
 */
#include "platform/richtext/dialogs/BackgroundDialog.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/HandlerGuard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace richtext {

BackgroundDialog::BackgroundDialog(const BackgroundValues& initial, const QString& language, QWidget* parent)
    : FormDialog(QStringLiteral("background.title"), language, parent), m_initial(initial)
{
    m_color = addColor(QStringLiteral("background.color"), toQColor(initial.color), QStringLiteral("dialog.nocolor"));
    m_withPicture = addCheck(QStringLiteral("background.withpicture"), initial.withPicture);
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* browse = new QPushButton(text(QStringLiteral("background.choose")), row);
    browse->setObjectName(QStringLiteral("background.choose"));
    m_fileName = new QLabel(row);
    m_fileName->setObjectName(QStringLiteral("background.file"));
    layout->addWidget(browse);
    layout->addWidget(m_fileName, 1);
    addRow(QStringLiteral("background.picture"), row);
    m_placement = addChoice(QStringLiteral("background.placement"),
                            {QStringLiteral("background.centered"), QStringLiteral("background.tiled"),
                             QStringLiteral("background.stretched")},
                            std::min<int>(initial.placement, bpStretched));
    connect(browse, &QPushButton::clicked, this, ui::guardedSlot(this, &BackgroundDialog::choosePicture));
    connect(m_withPicture, &QCheckBox::toggled, this, &BackgroundDialog::showPicture);
    // Sets the label and the placement list's enabled state for the starting values.
    showPicture();
}

void BackgroundDialog::choosePicture()
{
    const QString file =
        ui::dialogs().openPicture(text(QStringLiteral("background.filter")) + QLatin1String(kPictureFiles));
    // An empty name means the picker was cancelled, so the earlier file and state stay as they
    // were.
    if (file.isEmpty())
        return;
    m_file = file;
    // Toggling only signals when the state changes. The explicit showPicture call below therefore
    // covers a box that was already ticked.
    m_withPicture->setChecked(true);
    showPicture();
}

void BackgroundDialog::showPicture()
{
    const bool with = m_withPicture->isChecked();
    m_placement->setEnabled(with);
    // Three cases for the label: unticked shows nothing, a newly picked file shows its name, and
    // otherwise it shows the "current" text only if the document already had a picture.
    if (!with)
        m_fileName->clear();
    else if (!m_file.isEmpty())
        m_fileName->setText(QFileInfo(m_file).fileName());
    else
        m_fileName->setText(m_initial.withPicture ? text(QStringLiteral("background.current")) : QString());
}

BackgroundValues BackgroundDialog::values() const
{
    BackgroundValues v;
    v.color = fromQColor(m_color->color());
    // Asked for a picture but none chosen and none before: no picture.
    v.withPicture = m_withPicture->isChecked() && (!m_file.isEmpty() || m_initial.withPicture);
    // Keeping the existing picture gives withPicture true with an empty pictureFile. For example,
    // the initial state has a picture, the box stays ticked and nothing is browsed.
    v.pictureFile = v.withPicture ? m_file : QString();
    v.placement = static_cast<std::uint8_t>(m_placement->currentIndex());
    return v;
}

} // namespace richtext
