#pragma once

#include <QObject>

class TForm1;

class UrlSnapshots : public QObject
{
    Q_OBJECT
public:
    explicit UrlSnapshots(TForm1* form);
    void BindDataControls();
};
