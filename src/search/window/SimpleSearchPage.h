#pragma once

#include <QObject>

class QGroupBox;
class QLineEdit;
class QPushButton;
class TForm1;

namespace widgets {
class DBGrid;
}

/// The page "Simple Search" (DCPage13) of the search page: the search text PlusWords with "Search", and the
/// grid of the hits ShowSearchResults with its four navigator buttons.
class SimpleSearchPage : public QObject
{
    Q_OBJECT
public:
    /// Builds the controls onto DCPage13 and connects their events.
    explicit SimpleSearchPage(TForm1* form);

    /// Binds the grid to the data module's dsSearchDatabase; called once the data module exists.
    void BindDataControls();

    /// The simple search for the text of PlusWords, under the busy cursor; the window's caption names the hits on
    /// the way, and the window is painted again every tenth of a second.
    void btnSearchProcedureClick(QObject* Sender);
    /// Entering the search box empties it.
    void PlusWordsEnter(QObject* Sender);
    /// First, prior, next and last row of the hits.
    void aLbButton12Click(QObject* Sender);
    void aLbButton13Click(QObject* Sender);
    void aLbButton14Click(QObject* Sender);
    void aLbButton15Click(QObject* Sender);

    QGroupBox* LMDGroupBox47; // "Results"
    widgets::DBGrid* ShowSearchResults;
    QPushButton* aLbButton12; // "First"
    QPushButton* aLbButton13; // "Prev"
    QPushButton* aLbButton14; // "Next"
    QPushButton* aLbButton15; // "Last"
    QGroupBox* LMDGroupBox48; // "Criteria"
    QLineEdit* PlusWords;
    QPushButton* btnSearchProcedure; // "Search"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConnectHandlers();

    TForm1* m_form;
};
