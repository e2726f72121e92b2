/*
 * Starts the disk scan from either of two buttons and lets the scan drive the main window. The
 * handler fills a catalogue::ScanWindow with callbacks that set the window title, select the Files
 * root in the category tree, and expand it. It then hands them to DiskScan::RunScanCommand. The
 * button on DCPage14 only clicks the form's aRxSpeedButton3, so both start the same path.
 */
#include "ScanCommand.h"

#include "app/TForm1.h"
#include "catalogue/DiskScan.h"
#include "explorer/window/CategoryTree.h"
#include "datastore/TdmMain.h" // DBTreeView.h needs the data layer's classes whole for its pointers
#include "platform/ui/HandlerGuard.h"
#include "platform/widgets/DBTreeView.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace {

/// The Files root is the eighth of the category roots, which a rebuilt tree shows first.
constexpr int kFilesRootNode = 7;

} // namespace

ScanCommand::ScanCommand(TForm1* form) : QObject(form), m_form(form)
{
    setObjectName(QStringLiteral("ScanCommand"));
    aLbSpeedButton212 = new QPushButton(QStringLiteral(" Scan Location To Files Root Node"), form->DCPage14);
    aLbSpeedButton212->setObjectName(QStringLiteral("aLbSpeedButton212"));
    aLbSpeedButton212->setGeometry(12, 70, 260, 25);
    // The form's existing button gets its handler here; the new button reuses it through a click.
    connect(form->aRxSpeedButton3, &QToolButton::clicked, this,
            ui::handlerSlot(this, &ScanCommand::aLbSpeedButton3Click, form->aRxSpeedButton3));
    connect(aLbSpeedButton212, &QPushButton::clicked, this,
            ui::handlerSlot(this, &ScanCommand::aLbSpeedButton212Click, aLbSpeedButton212));
}

void ScanCommand::aLbSpeedButton3Click(QObject*)
{
    TForm1* form = m_form;
    widgets::DBTreeView* tree = form->categoryTree->JvDBTreeView1;
    catalogue::ScanWindow window;
    window.setCaption = [form](const QString& text) { form->setWindowTitle(text); };
    window.selectFilesRoot = [tree] {
        // The repaint comes before the lookup so the tree's visible nodes are current. When fewer
        // than eight roots are visible, nothing is selected but focus still moves.
        tree->repaint();
        if (QTreeWidgetItem* filesRoot = tree->visibleNode(kFilesRootNode))
            tree->selectNode(filesRoot);
        tree->setFocus();
    };
    window.expandFilesRoot = [tree] {
        // A posted event is handled later, once the event loop runs, and Qt takes ownership of it.
        // The Right key then expands the selected Files root.
        QCoreApplication::postEvent(tree, new QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier));
        tree->setFocus();
    };
    catalogue::DiskScan scan(window);
    scan.RunScanCommand();
}

void ScanCommand::aLbSpeedButton212Click(QObject*)
{
    // Emits aRxSpeedButton3's clicked signal, which runs aLbSpeedButton3Click through the
    // connection made in the constructor.
    m_form->aRxSpeedButton3->click();
}
