#pragma once

#include <QString>

#include <array>

class TdmMain;

namespace db {
class Table;
}

namespace explorer {

/// One of the seven categories whose records can be cut and pasted into another folder (all but Files).
struct RecordCategory
{
    /// Category index 0 to 6: the page of pcCategories that shows the category (CategoryPages.h) and the
    /// number of its root among the collapsed roots.
    int index;
    /// The dataset of the data module whose current record is cut.
    db::Table* TdmMain::*dataSet;
    /// The table the move updates.
    const char* table;
    /// The two node types a paste target must have: the category's root type and its folder type.
    const char* rootType;
    const char* folderType;
    /// The message of a paste into a folder of another type.
    const char* message;
};

/// The seven categories in their order: contacts, URLs, texts, books, notes, passwords, movies.
const std::array<RecordCategory, 7>& recordCategories();

/// The category whose page of pcCategories has this objectName; nullptr for the Files page and any other.
const RecordCategory* recordCategoryOfPage(const QString& pageName);

/// Whether a record of the category may be pasted into a node of this type (NODETYPEID as text).
bool recordPasteAllowed(const RecordCategory& category, const QString& nodeTypeId);

/// update <table> set treepid = '<folderTreeId>' where treeid = '<recordTreeId>'
QString moveRecordStatement(const RecordCategory& category, const QString& folderTreeId, const QString& recordTreeId);

} // namespace explorer
