#pragma once

#include <QColor>
#include <QDialog>
#include <QStringList>
#include <QToolButton>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QFormLayout;
class QLineEdit;
class QSpinBox;

namespace richtext {

/// A button showing a colour; a click opens the colour dialog. With `allowNone`, its menu offers "no colour"
/// (an invalid colour).
class ColorButton : public QToolButton
{
    Q_OBJECT
public:
    ColorButton(const QColor& color, bool allowNone, const QString& noneText, QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);

signals:
    void colorChanged(const QColor& color);

private:
    void choose();

    QColor m_color;
};

/// A dialog of labelled fields over OK and Cancel, its texts taken by key from a language's table. The base of
/// the commands' small dialogs; each field gets the object name of its key, so tests find it.
class FormDialog : public QDialog
{
    Q_OBJECT
public:
    FormDialog(const QString& titleKey, const QString& language, QWidget* parent = nullptr);

    /// The pixels a title bar takes beside its caption at least: the window's icon, its buttons and margins.
    static constexpr int kTitleBarRoom = 112;

    /// A text of the dialog's language by key.
    QString text(const QString& key) const;

protected:
    QSpinBox* addSpin(const QString& key, int minimum, int maximum, int value);
    /// A drop-down list of the texts of `keys`, `index` chosen.
    QComboBox* addChoice(const QString& key, const QStringList& keys, int index);
    QCheckBox* addCheck(const QString& key, bool checked);
    QLineEdit* addLine(const QString& key, const QString& value);
    /// A colour button; with `noneKey`, its menu offers no colour under that text.
    ColorButton* addColor(const QString& key, const QColor& color, const QString& noneKey = {});
    /// A field of any kind under a label.
    void addRow(const QString& key, QWidget* field);

    QFormLayout* form() const { return m_form; }
    QDialogButtonBox* buttons() const { return m_buttons; }

private:
    QString m_language;
    QFormLayout* m_form;
    QDialogButtonBox* m_buttons;
};

} // namespace richtext
