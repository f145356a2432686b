#pragma once
// The user's piecework period: a payroll type and one of its periods, and the description its
// two group headers receive.
#include <QDialog>

class nButton;
class nGrid;
class nLabel;
class nText;

class ESP_DESTAJOINDICACIONES : public QDialog {
    Q_OBJECT
public:
    explicit ESP_DESTAJOINDICACIONES(QWidget* parent = nullptr);

    void fillGrid(int tipo, int periodo);
    void SetInfo();
    void nGrid1_Click(long row);
    // Accept: nothing with period 0; else the headers and the choice are written and every
    // program window is closed.
    bool aceptar();

    nText* tipo() const { return nText2; }
    nText* periodo() const { return nText1_0; }
    nText* descripcion() const { return nText1_3; }
    nGrid* grid() const { return nGrid1; }
    nButton* aceptarBoton() const { return nButton1_0; }

private:
    nText* nText2;
    nText* nText1_0;
    nGrid* nGrid1;
    nText* nText1_3;
    nButton* nButton1_0;
    nButton* nButton1_2;
    nLabel* lblCaption;
};
