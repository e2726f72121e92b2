#include "ProgramMain.h"

#include "TForm1.h"

#include "datastore/DataSettings.h"
#include "datastore/TdmMain.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/GuardedApplication.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/ui/TerminationSignal.h"
#include "texts/TEditTexts.h"

#include <exception>

bool CreateProgramObjects()
{
    Form1 = new TForm1;
    try {
        const datastore::DataSettings settings = datastore::DataSettings::load();
        datastore::ensureDataFiles(settings);
        dmMain = new TdmMain(settings);
    } catch (const std::exception& error) {
        // The program cannot run without its tree database: the error box, and no window.
        ui::handleException(error);
        delete Form1;
        Form1 = nullptr;
        return false;
    }
    Form1->BindDataControls();
    EditTexts = new TEditTexts;
    return true;
}

void DestroyProgramObjects()
{
    delete EditTexts;
    EditTexts = nullptr;
    delete Form1;
    Form1 = nullptr;
    delete dmMain;
    dmMain = nullptr;
}

int ProgramMain(int argc, char** argv)
{
    // Before any thread exists: the database engine's threads must not take the termination signals.
    ui::blockTerminationSignals();
    ui::GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tambrix"));
    QApplication::setApplicationDisplayName(QStringLiteral("TAMBRIX"));
    // A session ending or a plain kill closes the window as the user would, so that the work is committed. Before
    // the window is shown, the one thing open is the box of a start that failed: it is closed and the program ends.
    ui::onTerminationSignal([] {
        if (Form1 && Form1->isVisible())
            Form1->close();
        else if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    if (!CreateProgramObjects())
        return 1;
    Form1->show();
    int code = QApplication::exec();
    DestroyProgramObjects();
    return code;
}
