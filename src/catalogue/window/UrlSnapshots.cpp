#include "UrlSnapshots.h"

#include "app/TForm1.h"

UrlSnapshots::UrlSnapshots(TForm1* form) : QObject(form) {}

void UrlSnapshots::BindDataControls() {}

