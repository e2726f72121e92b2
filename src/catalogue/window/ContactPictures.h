#pragma once

#include <QObject>

class TForm1;

/// The pictures of a contact on the Contacts page and the contact picture browser.
class ContactPictures : public QObject
{
    Q_OBJECT
public:
    explicit ContactPictures(TForm1* form);
    void BindDataControls();
    /// Rebuilds the contact picture browser for the current contact.
    void ManageContactImageBrowser();
};
