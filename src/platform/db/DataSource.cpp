/*
 * Keeps a DataSource registered with at most one DataSet, moving the registration on each change
 * and dropping it on destruction.
 */
#include "DataSource.h"

#include "DataSet.h"

namespace db {

DataSource::DataSource(QObject* parent) : QObject(parent) {}

DataSource::~DataSource()
{
    if (m_dataSet)
        m_dataSet->removeDataSource(this);
}

void DataSource::setDataSet(DataSet* dataSet)
{
    // Reassigning the same dataset sends no signals.
    if (m_dataSet == dataSet)
        return;
    if (m_dataSet)
        m_dataSet->removeDataSource(this);
    m_dataSet = dataSet;
    if (m_dataSet)
        m_dataSet->addDataSource(this);
    emit activeChanged();
    emit dataChanged();
}

} // namespace db
