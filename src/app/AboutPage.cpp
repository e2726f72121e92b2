/*
 * Builds the about page inside the main window's fourth page. A zero-margin layout makes this
 * widget fill that page. The widget then lays out its own children at fixed coordinates. On the
 * left is a scrolling text column in navy, bold italic type. On the right are a captioned frame
 * holding an engine picture, a maker logo below it, and a bold caption under the logo.
 */
#include "AboutPage.h"

#include "ScrollText.h"

#include "resources/Pictures.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const char* const kAboutText =
    "TAMBRIX Is PERSONAL DATABASE SYSTEM for storing, manipulating and hierarchical presenting of different "
    "types of information into tree explorer with fixed categories.\n"
    "\n"
    "Eight categories hold your information: Contacts, URLs, Texts, Books, Notes, Passwords, Movies and Files. "
    "Each keeps its own folders and records, and Files holds whole catalogued disks with their pictures and "
    "MP3 tags.\n"
    "\n"
    "The explorer-like tree shows every category as a root with its folders below it. Click a folder to see "
    "and edit its records on the category page, and use the right mouse button for folder commands.\n"
    "\n"
    "All data lives in two Firebird database files, reached through the embedded Firebird engine or a "
    "Firebird server, and every change is kept in a transaction until it is saved.";

} // namespace

AboutPage::AboutPage(QWidget* page) : QWidget(page)
{
    setObjectName(QStringLiteral("AboutPage"));
    // The layout is set on `page`, not on this widget, so this widget stretches with the page
    // while its own children keep fixed geometry.
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(this);

    // The text column runs from (9,9) and is 557 pixels tall. That height matches the record
    // frames on the database page.
    frmh_st = new ScrollText(this);
    frmh_st->setObjectName(QStringLiteral("frmh_st"));
    frmh_st->setGeometry(9, 9, 560, 557);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(12);
    font.setBold(true);
    font.setItalic(true);
    frmh_st->setFont(font);
    QPalette palette = frmh_st->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    frmh_st->setPalette(palette);
    // setText restarts the scroll, so the text enters from the bottom edge.
    frmh_st->setText(QLatin1String(kAboutText));

    PoweredBy = new QGroupBox(QStringLiteral("Powered By"), this);
    PoweredBy->setObjectName(QStringLiteral("PoweredBy"));
    PoweredBy->setGeometry(590, 9, 260, 120);
    auto* engine = new QLabel(PoweredBy);
    engine->setPixmap(QPixmap::fromImage(resources::poweredByPicture()));
    engine->setAlignment(Qt::AlignCenter);
    engine->setGeometry(10, 20, 240, 90);

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("MakerLogo"));
    logo->setPixmap(QPixmap::fromImage(resources::makerLogo()));
    logo->setAlignment(Qt::AlignCenter);
    logo->setGeometry(590, 150, 260, 70);
    // The caption starts at y 224, four pixels below the logo, which spans 150 to 220.
    Label69 = new QLabel(QStringLiteral("HALVERN Ltd."), this);
    Label69->setObjectName(QStringLiteral("Label69"));
    Label69->setAlignment(Qt::AlignCenter);
    QFont makerFont(QStringLiteral("Verdana"));
    makerFont.setPointSize(10);
    makerFont.setBold(true);
    Label69->setFont(makerFont);
    Label69->setGeometry(590, 224, 260, 20);
}
