/*
 * Holds the fixed table of the seven record categories and answers three questions over it: which
 * category a page of pcCategories shows, whether a node type may receive a pasted record, and the
 * SQL that moves a record into another folder. Each entry pairs a category index with a dataset
 * member of the data module, a table name, two node types as text and a paste message.
 */
#include "RecordCategories.h"

#include "CategoryPages.h"

#include "datastore/SqlQuoting.h"
#include "datastore/TdmMain.h"

namespace explorer {

namespace {

// The index of each entry equals its position in the array, 0 to 6, and recordCategoryOfPage finds
// the entry's page through that index.
const std::array<RecordCategory, 7> kCategories = {{
    {0, &TdmMain::ftbContacts, "treepeople", "1", "2", "You CUT contact - PASTE into CONTACT folders"},
    {1, &TdmMain::ftbUrls, "treeurls", "30", "31", "You CUT url - PASTE into URL folders"},
    {2, &TdmMain::ftbTreeTexts, "treetexts", "60", "61", "You CUT text - PASTE into TEXT folders"},
    {3, &TdmMain::ftbBooks, "treebooks", "90", "91", "You CUT book - PASTE into BOOK folders"},
    {4, &TdmMain::ftbNotes, "treenotes", "120", "121", "You CUT note - PASTE into NOTE folders"},
    {5, &TdmMain::ftbPasswords, "treepasswords", "150", "151", "You CUT password - PASTE into PASSWORD folders"},
    {6, &TdmMain::ftbMovies, "treemovies", "180", "181", "You CUT movie - PASTE into MOVIE folders"},
}};

} // namespace

const std::array<RecordCategory, 7>& recordCategories()
{
    return kCategories;
}

const RecordCategory* recordCategoryOfPage(const QString& pageName)
{
    // Linear search in table order; the first category whose page objectName matches wins, and a
    // name that matches none gives nullptr.
    for (const RecordCategory& category : kCategories)
        if (pageName == QLatin1String(categoryPageOfIndex(category.index)->page))
            return &category;
    return nullptr;
}

bool recordPasteAllowed(const RecordCategory& category, const QString& nodeTypeId)
{
    // Compares as text: for URLs only "30" or "31" allow the paste, and any other type, an empty
    // one included, refuses it.
    return nodeTypeId == QLatin1String(category.rootType) || nodeTypeId == QLatin1String(category.folderType);
}

QString moveRecordStatement(const RecordCategory& category, const QString& folderTreeId, const QString& recordTreeId)
{
    // Both ids go through sqlLiteral. Example: URLs, folder "31", record "45" gives update
    // treeurls set treepid = <literal 31> where treeid = <literal 45>.
    return QStringLiteral("update ") + QLatin1String(category.table) + QStringLiteral(" set treepid = ") +
           datastore::sqlLiteral(folderTreeId) + QStringLiteral(" where treeid = ") +
           datastore::sqlLiteral(recordTreeId);
}

} // namespace explorer
