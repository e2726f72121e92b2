#pragma once

#include <QObject>

class QPushButton;
class TForm1;

namespace db {
class Table;
}

namespace widgets {
class DBGrid;
class DBTreeView;
class ImageList;
} // namespace widgets

/// The program setup page: the tree of setup entries JvDBTreeView3 over PROGRAM_PARAMS, the nine lists of
/// choices on the pages ts1 to ts9 of pcParams, and the nine buttons of "Controls" that move through and edit
/// the list named by TAB_INDEX of the current entry.
class SetupPage : public QObject
{
    Q_OBJECT
public:
    /// Builds the tree, the grids and the buttons into the window's setup frames and connects their events.
    explicit SetupPage(TForm1* form);

    /// Binds the tree and the grids to the data module's data sources; called once the data module exists.
    void BindDataControls();

    /// A click in the setup tree: shows the page of the entry's TAB_INDEX (0 to 9; any other value keeps the
    /// page) and its LABEL_TEXT in the heading.
    void JvDBTreeView3Click(QObject* Sender);

    // ---- the buttons of "Controls", each on the list that TAB_INDEX "1" to "9" names; otherwise nothing
    void aLbButton16Click(QObject* Sender); // "First"
    void aLbButton17Click(QObject* Sender); // "Prior"
    void aLbButton18Click(QObject* Sender); // "Next"
    void aLbButton19Click(QObject* Sender); // "Last"
    void aLbButton20Click(QObject* Sender); // "Ins": appends a row in insert state
    void aLbButton21Click(QObject* Sender); // "Edit"
    void aLbButton22Click(QObject* Sender); // "Save": posts, no commit
    void aLbButton23Click(QObject* Sender); // "Cancel"
    void aLbButton24Click(QObject* Sender); // "Refr": reads the list again

    widgets::DBTreeView* JvDBTreeView3;
    /// The setup tree's pictures: 0 a group of lists, 2 a list, each followed by its selected variant.
    widgets::ImageList* ilParamTree;
    widgets::DBGrid* DBGrid3;  // ts1: media types
    widgets::DBGrid* DBGrid4;  // ts2: movie categories
    widgets::DBGrid* DBGrid8;  // ts3: video formats
    widgets::DBGrid* DBGrid9;  // ts4: codecs
    widgets::DBGrid* DBGrid10; // ts5: frame rates
    widgets::DBGrid* DBGrid7;  // ts6: movie ratings
    widgets::DBGrid* DBGrid6;  // ts7: audio formats
    widgets::DBGrid* DBGrid5;  // ts8: video resolutions
    widgets::DBGrid* DBGrid11; // ts9: countries
    QPushButton* aLbButton16;
    QPushButton* aLbButton17;
    QPushButton* aLbButton18;
    QPushButton* aLbButton19;
    QPushButton* aLbButton20;
    QPushButton* aLbButton21;
    QPushButton* aLbButton22;
    QPushButton* aLbButton23;
    QPushButton* aLbButton24;

private:
    /// Shows the page that TAB_INDEX of the current entry names (0 to 9); any other value keeps the page.
    void ShowEntryPage();
    /// The list dataset that TAB_INDEX of the current entry names, or nullptr.
    db::Table* CurrentList() const;
    /// Runs one operation on that list; nothing when there is none.
    void ApplyToCurrentList(void (db::Table::*operation)());

    TForm1* m_form;
};
