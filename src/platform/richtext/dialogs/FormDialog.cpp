/*
 * Provides ColorButton and the FormDialog base that the small command dialogs build on. FormDialog
 * holds a form layout above OK and Cancel. Each add* helper creates a widget, looks up its label
 * for a key in the dialog's language, names the widget after the key and appends a row, returning
 * the widget so the subclass keeps it. ColorButton holds one colour, redraws its swatch icon and
 * emits colorChanged on each setColor, including the call in its constructor.
 */
#include "platform/richtext/dialogs/FormDialog.h"

#include "platform/richtext/languages/Languages.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/HandlerGuard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace richtext {

ColorButton::ColorButton(const QColor& color, bool allowNone, const QString& noneText, QWidget* parent)
    : QToolButton(parent)
{
    setMinimumWidth(60);
    // A click opens the colour chooser. In MenuButtonPopup mode only the arrow part opens the
    // menu.
    connect(this, &QToolButton::clicked, this, ui::guardedSlot(this, &ColorButton::choose));
    if (allowNone) {
        auto* menu = new QMenu(this);
        // No colour is stored as an invalid QColor.
        menu->addAction(noneText, this, [this] { setColor(QColor()); });
        setMenu(menu);
        setPopupMode(QToolButton::MenuButtonPopup);
    }
    setColor(color);
}

void ColorButton::setColor(const QColor& color)
{
    m_color = color;
    // The swatch is twice as wide as it is high, so a font height of 16 gives a 32 by 16 icon.
    const int side = fontMetrics().height();
    QPixmap swatch(side * 2, side);
    swatch.fill(Qt::transparent);
    QPainter p(&swatch);
    if (color.isValid()) {
        // The fill stops one pixel short on the right and bottom, matching the outline drawn
        // below.
        p.fillRect(swatch.rect().adjusted(0, 0, -1, -1), color);
    } else {
        // No colour: a crossed-out frame.
        p.drawLine(0, side - 1, side * 2 - 1, 0);
    }
    p.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    // The painter is ended before the pixmap is used as an icon.
    p.end();
    setIconSize(swatch.size());
    setIcon(swatch);
    // Emits on every call, even with the same colour, and already in the constructor, before
    // anyone has connected.
    emit colorChanged(color);
}

void ColorButton::choose()
{
    // An invalid colour starts the chooser on white. A cancelled chooser leaves the colour as it
    // was.
    if (const std::optional<QColor> chosen = ui::dialogs().chooseColor(m_color.isValid() ? m_color : Qt::white))
        setColor(*chosen);
}

FormDialog::FormDialog(const QString& titleKey, const QString& language, QWidget* parent)
    : QDialog(parent), m_language(language)
{
    // The object name is the key up to its first dot, so "font.title" names the dialog "font".
    setObjectName(titleKey.section(QLatin1Char('.'), 0, 0));
    setWindowTitle(text(titleKey));
    // Wide enough for its caption in a title bar, which draws it in bold beside its icon and buttons, in every
    // language.
    QFont titleFont = font();
    titleFont.setBold(true);
    const QFontMetrics title(titleFont);
    // For example, with a caption 150 pixels wide and a line height of 16, 6 × 16 = 96 is less
    // than 112, so the minimum width is 150 + 112 = 262.
    setMinimumWidth(title.horizontalAdvance(windowTitle()) + std::max(kTitleBarRoom, 6 * title.height()));
    auto* layout = new QVBoxLayout(this);
    m_form = new QFormLayout;
    layout->addLayout(m_form);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttons->button(QDialogButtonBox::Ok)->setText(text(QStringLiteral("dialog.ok")));
    m_buttons->button(QDialogButtonBox::Cancel)->setText(text(QStringLiteral("dialog.cancel")));
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(m_buttons);
}

QString FormDialog::text(const QString& key) const
{
    return languages::text(m_language, key);
}

void FormDialog::addRow(const QString& key, QWidget* field)
{
    field->setObjectName(key);
    // The field's object name is the raw key, and its label is the key's text.
    m_form->addRow(text(key), field);
}

QSpinBox* FormDialog::addSpin(const QString& key, int minimum, int maximum, int value)
{
    auto* spin = new QSpinBox(this);
    spin->setRange(minimum, maximum);
    spin->setValue(value);
    addRow(key, spin);
    return spin;
}

QComboBox* FormDialog::addChoice(const QString& key, const QStringList& keys, int index)
{
    auto* combo = new QComboBox(this);
    for (const QString& item : keys)
        combo->addItem(text(item));
    combo->setCurrentIndex(index);
    addRow(key, combo);
    return combo;
}

QCheckBox* FormDialog::addCheck(const QString& key, bool checked)
{
    // A check box carries its own text, so its row has an empty label.
    auto* check = new QCheckBox(text(key), this);
    check->setObjectName(key);
    check->setChecked(checked);
    m_form->addRow(QString(), check);
    return check;
}

QLineEdit* FormDialog::addLine(const QString& key, const QString& value)
{
    auto* line = new QLineEdit(value, this);
    addRow(key, line);
    return line;
}

ColorButton* FormDialog::addColor(const QString& key, const QColor& color, const QString& noneKey)
{
    // An empty noneKey gives a button without the no-colour menu.
    auto* button = new ColorButton(color, !noneKey.isEmpty(), noneKey.isEmpty() ? QString() : text(noneKey), this);
    addRow(key, button);
    return button;
}

} // namespace richtext
