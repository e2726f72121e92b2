#pragma once

#include "platform/richtext/dialogs/FormDialog.h"
#include "platform/richtext/dialogs/RichDialogs.h"

class QLineEdit;

namespace richtext {

/// The text of a new link and its target; OK needs a target.
class HyperlinkDialog : public FormDialog
{
    Q_OBJECT
public:
    HyperlinkDialog(const HyperlinkValues& initial, const QString& language, QWidget* parent = nullptr);

    HyperlinkValues values() const;

private:
    QLineEdit* m_text;
    QLineEdit* m_target;
};

} // namespace richtext
