#pragma once

#include <QMarginsF>
#include <QString>

namespace richtext {

/// The settings the editing actions share: the font of their dialogs, the names and filters of the files
/// they open and save, the view settings of the editor and the printing settings.
struct RVAControlPanel
{
    /// The family of the dialogs' font (the system substitutes one it has).
    QString DialogFontName = QStringLiteral("Tahoma");
    /// The stored document format, as the file commands name it.
    QString RVFormatTitle = QStringLiteral("TAMBRIX Text Document");
    QString DefaultExt = QStringLiteral("tbxt");
    QString RVFFilter = QStringLiteral("TAMBRIX Text Documents (*.tbxt)");
    QString DefaultFileName = QStringLiteral("Untitled.tbxt");
    /// Where printed pages will break is marked in the editor.
    bool ShowSoftPageBreaks = true;
    /// Grid lines of borderless tables, where shown, are drawn solid (dotted when false).
    bool SolidTableGrid = true;
    /// The printed page's margins in millimetres; the printout is clipped to them.
    QMarginsF PrintMargins{20.0, 20.0, 20.0, 20.0};
    bool ClipToMargins = true;
};

} // namespace richtext
