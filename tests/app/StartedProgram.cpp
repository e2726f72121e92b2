/*
 * Makes the program objects on construction, then shows Form1 and runs pending events only if that
 * worked, and destroys them on destruction only then.
 */
#include "StartedProgram.h"

#include "app/ProgramMain.h"
#include "app/TForm1.h"
#include "support/TestData.h"

#include <QCoreApplication>

StartedProgram::StartedProgram()
{
    m_started = CreateProgramObjects();
    if (m_started) {
        Form1->show();
        QCoreApplication::processEvents();
    }
}

StartedProgram::~StartedProgram()
{
    if (m_started)
        DestroyProgramObjects();
}

QString shippedTreeValue(const QString& sql)
{
    testsupport::TempData copy;
    testsupport::Reader reader(copy.treePath());
    return reader.value(sql);
}
