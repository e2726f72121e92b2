#pragma once

#include <QString>

namespace explorer {

/// One row of the category page table: the category a node type belongs to, the page of the category
/// pages and of the search result pages that show its records, and the banner text above them.
struct CategoryPage
{
    /// Category index 0 to 7 (Contacts, URLs, Texts, Books, Notes, Passwords, Movies, Files): the page's
    /// number among the category pages and the number of the category's root among the collapsed roots.
    int index;
    /// objectName of the page of pcCategories.
    const char* page;
    /// objectName of the page of pcSearchResult.
    const char* searchResultPage;
    /// Text of the banner: "Contacts:" ... "Files:".
    const char* banner;
};

/// The category page of a node type, NODETYPEID read as text: "1" and "2" are Contacts, "30" and "31" URLs,
/// ..., "210" to "213" Files. nullptr for any other text: the pages and the banner then stay as they are.
const CategoryPage* categoryPageOfNodeType(const QString& nodeTypeId);

/// The category page of category index 0 to 7; nullptr outside.
const CategoryPage* categoryPageOfIndex(int index);

} // namespace explorer
