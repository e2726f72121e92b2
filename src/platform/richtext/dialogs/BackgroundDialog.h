#pragma once

#include "platform/richtext/dialogs/FormDialog.h"
#include "platform/richtext/dialogs/RichDialogs.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace richtext {

/// The document's background: a colour, and a picture centred, tiled or stretched over it.
class BackgroundDialog : public FormDialog
{
    Q_OBJECT
public:
    BackgroundDialog(const BackgroundValues& initial, const QString& language, QWidget* parent = nullptr);

    BackgroundValues values() const;

private:
    void choosePicture();
    void showPicture();

    BackgroundValues m_initial;
    ColorButton* m_color;
    QCheckBox* m_withPicture;
    QString m_file;
    QLabel* m_fileName;
    QComboBox* m_placement;
};

} // namespace richtext
