/*
 * Implements the Dialogs interface with modal Qt windows, each run by exec() in its own event loop
 * until the user closes it. Every dialog is parented to the active window. Message and error boxes
 * take the application's display name as their title, while a question uses the caption it is
 * given. A cancelled picture or folder dialog yields an empty string, and a cancelled font or
 * colour dialog yields std::nullopt.
 */
#include "QtDialogs.h"

#include "FontDialog.h"
#include "OpenPictureDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace ui {

namespace {

QWidget* owner()
{
    // May be null when no window of the application is active, in which case the dialogs are shown
    // as top-level windows.
    return QApplication::activeWindow();
}

QString title()
{
    return QGuiApplication::applicationDisplayName();
}

} // namespace

void QtDialogs::showMessage(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, title(), text, QMessageBox::Ok, owner());
    box.exec();
}

void QtDialogs::showError(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, title(), text, QMessageBox::Ok, owner());
    box.exec();
}

Answer QtDialogs::askQuestion(const QString& caption, const QString& text, Buttons buttons)
{
    QMessageBox::StandardButtons standard;
    switch (buttons) {
    case Buttons::YesNo:
        standard = QMessageBox::Yes | QMessageBox::No;
        break;
    case Buttons::YesNoCancel:
        standard = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    case Buttons::OkCancel:
        standard = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    }
    QMessageBox box(QMessageBox::Question, caption, text, standard, owner());
    // exec() returns the standard button that closed the box.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Ok:
        return Answer::Ok;
    default:
        // Any other result, such as Cancel or closing the box, maps to No when only Yes and No
        // were offered and to Cancel otherwise, so the caller never gets an answer the box did not
        // show.
        return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
}

QString QtDialogs::openPicture(const QString& filter)
{
    OpenPictureDialog dialog(owner(), filter);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // Only an accepted dialog yields a file, and value(0) gives an empty string if the list is
    // empty.
    return dialog.selectedFiles().value(0);
}

std::optional<QFont> QtDialogs::chooseFont(const QFont& initial)
{
    // Built with an invalid colour and false, where chooseFontAndColor passes the colour and true.
    FontDialog dialog(initial, QColor(), false, owner());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosenFont();
}

std::optional<std::pair<QFont, QColor>> QtDialogs::chooseFontAndColor(const QFont& initial, const QColor& color)
{
    FontDialog dialog(initial, color, true, owner());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return std::make_pair(dialog.chosenFont(), dialog.chosenColor());
}

std::optional<QColor> QtDialogs::chooseColor(const QColor& initial)
{
    QColor color = QColorDialog::getColor(initial, owner());
    // getColor() returns an invalid colour when the user cancels, which becomes std::nullopt here.
    if (!color.isValid())
        return std::nullopt;
    return color;
}

QString QtDialogs::chooseFolder(const QString& caption)
{
    // Returns an empty string when the user cancels.
    return QFileDialog::getExistingDirectory(owner(), caption, QString(), QFileDialog::ShowDirsOnly);
}

} // namespace ui
