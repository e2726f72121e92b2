#pragma once

#include <QObject>

#include <vector>

class QGroupBox;
class QLineEdit;
class QPushButton;
class TForm1;
class TdmMain;

namespace db {
class DataSource;
}

namespace explorer {
struct CategoryPage;
}

namespace widgets {
class BoundControl;
class DBGrid;
class DBTreeView;
} // namespace widgets

/// The page "Tree Search Results" (DCPage12) of the search page: the result tree JvDBTreeView4 of the marked
/// part of the category tree, the eight result pages of pcSearchResult with their read-only grids and details,
/// the statistics, the search text and the three buttons.
class TreeSearchPage : public QObject
{
    Q_OBJECT
public:
    /// Builds the controls onto DCPage12 and its result pages and connects their events.
    explicit TreeSearchPage(TForm1* form);

    /// Binds the result tree, grids and details to the data module's data sources; called once the data
    /// module exists.
    void BindDataControls();

    /// The tree search for the text of eSearchText, under the busy cursor, the window painted again every tenth of a
    /// second; shows the two counts.
    void aLbButton25Click(QObject* Sender);
    /// Clears the marks of the last search (as the search, under the busy cursor); the counts stay.
    void aLbButton27Click(QObject* Sender);
    /// Shows the result page and the banner of the clicked node's category.
    void JvDBTreeView4Click(QObject* Sender);
    /// Shows the database page and walks the category tree to the result tree's current node.
    void aLbButton26Click(QObject* Sender);

    QGroupBox* LMDGroupBox7; // "Result Tree"
    widgets::DBTreeView* JvDBTreeView4;
    QGroupBox* LMDGroupBox9; // "Statistics"
    QLineEdit* lmdeCountNodeNames;
    QLineEdit* lmdeCountItems;
    QGroupBox* LMDGroupBox10; // "Search Criteria and Options"
    QLineEdit* eSearchText;
    QPushButton* aLbButton25; // "Search Database"
    QPushButton* aLbButton27; // "Clear last search results"
    QPushButton* aLbButton26; // "Go To Current Node In Database Tab"
    /// The grids of the result pages pcc to pcf, in page order.
    std::vector<widgets::DBGrid*> resultGrids;

private:
    /// A grid (control nullptr) or a control bound to a field of a data source of the data module.
    struct Binding
    {
        widgets::BoundControl* control;
        widgets::DBGrid* grid;
        db::DataSource* TdmMain::*source;
        const char* field;
    };
    void BuildResultPages();
    void ConnectHandlers();
    /// Shows the result page of the category of the result tree's current node and returns that category;
    /// nullptr (the page unchanged) for a node type of no category.
    const explorer::CategoryPage* ShowResultPage();

    TForm1* m_form;
    std::vector<Binding> m_bindings;
};
