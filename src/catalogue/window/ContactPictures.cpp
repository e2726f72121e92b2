#include "ContactPictures.h"

#include "app/TForm1.h"

ContactPictures::ContactPictures(TForm1* form) : QObject(form) {}

void ContactPictures::BindDataControls() {}

void ContactPictures::ManageContactImageBrowser() {}
