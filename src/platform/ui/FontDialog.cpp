/*
 * Builds a font chooser whose widgets are public, so callers and tests can drive them. Every
 * change to the family list, size box, check boxes or colour box runs update. update enables OK
 * only for a listed family with a size of 1 to 72, and it redraws the sample from chosenFont and
 * chosenColor. chosenFont starts from the initial font and overrides only what differs, so an
 * untouched dialog returns that font unchanged.
 */
#include "FontDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

namespace {

/// The colours the dialog offers, as a font dialog commonly does.
const std::pair<const char*, QRgb> kColors[] = {
    {"Black", 0x000000}, {"Maroon", 0x800000}, {"Green", 0x008000},  {"Olive", 0x808000},
    {"Navy", 0x000080},  {"Purple", 0x800080}, {"Teal", 0x008080},   {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0xFF0000},   {"Lime", 0x00FF00},   {"Yellow", 0xFFFF00},
    {"Blue", 0x0000FF},  {"Fuchsia", 0xFF00FF}, {"Aqua", 0x00FFFF},  {"White", 0xFFFFFF},
};

// A plain 16 by 12 filled pixmap serves as the icon of each colour box entry.
QIcon swatch(const QColor& color)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(color);
    return QIcon(pixmap);
}

} // namespace

FontDialog::FontDialog(const QFont& initial, const QColor& color, bool withColor, QWidget* parent)
    : QDialog(parent), m_initial(initial), m_initialColor(color)
{
    setObjectName(QStringLiteral("FontDialog"));
    setWindowTitle(QStringLiteral("Font"));

    familyEdit = new QLineEdit(this);
    families = new QListWidget(this);
    families->addItems(QFontDatabase::families());
    // A family that is not installed shows as the one that stands in for it.
    QList<QListWidgetItem*> found = families->findItems(initial.family(), Qt::MatchFixedString);
    // MatchFixedString is a case-insensitive whole-name match. If the initial family is not
    // listed, the family Qt actually resolved for it is selected instead, and m_initialRow records
    // that row so chosenFont can tell it from a user pick.
    if (found.isEmpty())
        found = families->findItems(QFontInfo(initial).family(), Qt::MatchFixedString);
    if (!found.isEmpty()) {
        m_initialRow = families->row(found.first());
        families->setCurrentRow(m_initialRow);
        familyEdit->setText(found.first()->text());
    }

    sizes = new QComboBox(this);
    sizes->setEditable(true);
    sizes->setInsertPolicy(QComboBox::NoInsert);
    for (int size : QFontDatabase::standardSizes())
        if (size >= kMinSize && size <= kMaxSize)
            sizes->addItem(QString::number(size));
    // A font sized in pixels has pointSize -1, so the box starts empty and OK stays disabled until
    // a size is given.
    sizes->setEditText(initial.pointSize() > 0 ? QString::number(initial.pointSize()) : QString());

    bold = new QCheckBox(QStringLiteral("&Bold"), this);
    bold->setChecked(initial.bold());
    italic = new QCheckBox(QStringLiteral("&Italic"), this);
    italic->setChecked(initial.italic());
    auto* effects = new QGroupBox(QStringLiteral("Effects"), this);
    auto* effectRows = new QVBoxLayout(effects);
    strikeOut = new QCheckBox(QStringLiteral("Stri&keout"), effects);
    strikeOut->setChecked(initial.strikeOut());
    underline = new QCheckBox(QStringLiteral("&Underline"), effects);
    underline->setChecked(initial.underline());
    effectRows->addWidget(strikeOut);
    effectRows->addWidget(underline);
    if (withColor) {
        colors = new QComboBox(effects);
        for (auto [name, rgb] : kColors)
            colors->addItem(swatch(QColor(rgb)), QLatin1String(name), QColor(rgb));
        // findData needs an exact colour match. A valid colour outside the list is appended under
        // its hex name. An invalid one leaves index -1 with no entry selected, so chosenColor
        // returns the initial colour.
        int index = colors->findData(color);
        if (index < 0 && color.isValid()) {
            colors->addItem(swatch(color), color.name(), color);
            index = colors->count() - 1;
        }
        colors->setCurrentIndex(index);
        auto* colorLabel = new QLabel(QStringLiteral("&Color:"), effects);
        colorLabel->setBuddy(colors);
        effectRows->addWidget(colorLabel);
        effectRows->addWidget(colors);
    }
    sample = new QLabel(QStringLiteral("AaBbYyZz"), this);
    sample->setAlignment(Qt::AlignCenter);
    sample->setMinimumSize(180, 60);
    sample->setFrameShape(QFrame::StyledPanel);

    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* grid = new QGridLayout(this);
    auto* familyLabel = new QLabel(QStringLiteral("&Font:"), this);
    familyLabel->setBuddy(familyEdit);
    auto* sizeLabel = new QLabel(QStringLiteral("&Size:"), this);
    sizeLabel->setBuddy(sizes);
    grid->addWidget(familyLabel, 0, 0);
    grid->addWidget(familyEdit, 1, 0);
    grid->addWidget(families, 2, 0, 3, 1);
    grid->addWidget(sizeLabel, 0, 1);
    grid->addWidget(sizes, 1, 1);
    grid->addWidget(bold, 2, 1);
    grid->addWidget(italic, 3, 1);
    grid->addWidget(effects, 5, 0);
    grid->addWidget(sample, 5, 1);
    grid->addWidget(buttons, 6, 0, 1, 2);

    // Typing a name picks the family it begins; only a listed family can be chosen.
    connect(familyEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QList<QListWidgetItem*> match = families->findItems(text, Qt::MatchStartsWith);
        if (match.isEmpty())
            return;
        // m_typing stops the list's currentTextChanged handler from overwriting the edit: typing
        // "Ar" selects the first family starting with it but leaves "Ar" in the box.
        m_typing = true;
        families->setCurrentItem(match.first());
        m_typing = false;
    });
    connect(families, &QListWidget::currentTextChanged, this, [this](const QString& family) {
        if (!m_typing)
            familyEdit->setText(family);
        update();
    });
    connect(sizes, &QComboBox::currentTextChanged, this, &FontDialog::update);
    for (QCheckBox* box : {bold, italic, strikeOut, underline})
        connect(box, &QCheckBox::toggled, this, &FontDialog::update);
    if (colors)
        connect(colors, &QComboBox::currentIndexChanged, this, &FontDialog::update);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Runs once so that OK and the sample reflect the initial values before any signal fires.
    update();
}

int FontDialog::typedSize() const
{
    bool ok = false;
    const int size = sizes->currentText().trimmed().toInt(&ok);
    // For example, " 12 " gives 12, while "0", "80" and "abc" give 0.
    return ok && size >= kMinSize && size <= kMaxSize ? size : 0;
}

QFont FontDialog::chosenFont() const
{
    // Everything starts as given: a family that stands in for one that is not installed is not taken
    // unless the user picks it.
    QFont font = m_initial;
    const int row = families->currentRow();
    if (row >= 0 && row != m_initialRow) {
        font.setFamily(families->item(row)->text());
        // A style name kept from the initial font would be matched against the new family;
        // clearing it lets the bold and italic settings decide.
        font.setStyleName(QString());
    }
    if (typedSize() > 0)
        font.setPointSize(typedSize());
    // setBold would turn a weight such as DemiBold into Normal or Bold, so the weight is touched
    // only when the box differs from it.
    if (bold->isChecked() != font.bold())
        font.setBold(bold->isChecked());
    font.setItalic(italic->isChecked());
    font.setStrikeOut(strikeOut->isChecked());
    font.setUnderline(underline->isChecked());
    return font;
}

QColor FontDialog::chosenColor() const
{
    if (!colors || colors->currentIndex() < 0)
        return m_initialColor;
    return colors->currentData().value<QColor>();
}

void FontDialog::update()
{
    // A size outside 1 to 72 cannot be taken.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(typedSize() > 0 && families->currentRow() >= 0);
    QFont shown = chosenFont();
    // The sample is capped at 36 points so that large sizes still fit its label; the returned font
    // keeps the full size.
    if (typedSize() > 0)
        shown.setPointSize(std::min(typedSize(), 36));
    sample->setFont(shown);
    QPalette palette = sample->palette();
    // An invalid colour, with none given and no colour box, draws the sample in black.
    palette.setColor(QPalette::WindowText, chosenColor().isValid() ? chosenColor() : QColor(Qt::black));
    sample->setPalette(palette);
}

} // namespace ui
