/*
 * Maps node types and category indexes to rows of a fixed eight-row page table; both lookups
 * return pointers into that static table, which stay valid for the program's whole run.
 */
#include "CategoryPages.h"

#include <array>

namespace explorer {

namespace {

const std::array<CategoryPage, 8> kPages = {{
    {0, "tsContacts", "pcc", "Contacts:"},
    {1, "tsUrls", "pcu", "URLs:"},
    {2, "tsTexts", "pct", "Texts:"},
    {3, "tsBooks", "pcb", "Books:"},
    {4, "tsNotes", "pcn", "Notes:"},
    {5, "tsPasswords", "pcp", "Passwords:"},
    {6, "tsMovies", "pcm", "Movies:"},
    {7, "tsFiles", "pcf", "Files:"},
}};

// Links one node type, as text, to the position of its row in kPages; index must stay within 0 to
// 7.
struct NodeTypeOfCategory
{
    const char* nodeTypeId;
    int index;
};

// Each category's root type and folder type; the Files category has its scanned volumes and folders too.
const NodeTypeOfCategory kNodeTypes[] = {
    {"1", 0},   {"2", 0},   {"30", 1},  {"31", 1},  {"60", 2},  {"61", 2},  {"90", 3},  {"91", 3},  {"120", 4},
    {"121", 4}, {"150", 5}, {"151", 5}, {"180", 6}, {"181", 6}, {"210", 7}, {"211", 7}, {"212", 7}, {"213", 7},
};

} // namespace

const CategoryPage* categoryPageOfNodeType(const QString& nodeTypeId)
{
    // A linear search with exact text comparison, so "01" or " 1" finds no row.
    for (const NodeTypeOfCategory& t : kNodeTypes)
        if (nodeTypeId == QLatin1String(t.nodeTypeId))
            return &kPages[t.index];
    return nullptr;
}

const CategoryPage* categoryPageOfIndex(int index)
{
    if (index < 0 || index >= static_cast<int>(kPages.size()))
        return nullptr;
    return &kPages[index];
}

} // namespace explorer
