/*
 * Holds the fixed list of tables the searches read: TREEDB first, then the eight category tables,
 * each with its listed-name expression and searched columns.
 */
#include "SearchedTable.h"

namespace search {

const std::vector<SearchedTable>& searchedTables()
{
    // Built once on first call. Order matters: a table's index becomes SearchHit::table, and
    // HitDisplayPaths takes index minus one as its category and prefix.
    static const std::vector<SearchedTable> tables = {
        {"treedb", "nodename", {"nodename"}},
        {"treepeople",
         "fname||' '||sname||' '||famyly",
         {"fname", "sname", "famyly", "town", "street", "email1", "email2", "persurl", "icqnum", "homephone1",
          "homephone2", "workphone1", "workphone2", "gsm", "pager"}},
        {"treeurls", "url", {"url", "description"}},
        {"treetexts", "texts", {"title", "description"}},
        {"treebooks", "bname", {"bname", "autor", "description"}},
        {"treenotes", "notes", {"notes", "description"}},
        {"treepasswords", "urls", {"urls", "usernames", "description"}},
        {"treemovies",
         "title",
         {"title", "translatedtitle", "director", "producer", "years", "movieurl", "commnent", "description"}},
        {"treefiles", "filename", {"filename", "filedate", "description"}},
    };
    return tables;
}

} // namespace search
