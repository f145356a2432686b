#pragma once
// The quality bonus: its payroll concept, amount, discounts and premiums and whether it is on,
// kept as company settings as soon as each is typed, and the employees who do not receive it,
// changed in the dialog PRO_BONOSEMPLEADOS. No record bar: there is one set of settings.
#include <QWidget>

class nButton;
class nCheck;
class nFrame;
class nGrid;
class nLabel;
class nText;

namespace kv::personnel {

class VAR_BONOS : public QWidget {
    Q_OBJECT
public:
    explicit VAR_BONOS(QWidget* parent = nullptr);

    // Grid columns of the employees without the bonus.
    enum Col { ColEmpleado = 1, ColNombre, ColCcDp, ColClave };

    nFrame* nFrame1;
    nText* nText1_20; // "Concepto de bono de calidad"
    nLabel* nLabel9;  // the concept's name
    nText* nText2;    // "Cantidad"
    nText* nText3[4] = {}; // discount per error, errors at most, Saturday, Sunday
    nCheck* nCheck1;
    nFrame* nFrame2;
    nGrid* nGrid1;
    nButton* nModificar;

    // Writes the boxes to the company settings; false (with a message) when they could not be.
    bool grabar();
    // Lists the user's employees without the bonus.
    void refill();
    // The employee assignment dialog; the list follows what it saved.
    void nModificar_Click();

private:
    void muestraConcepto();
    bool m_cargando = false;
};

} // namespace kv::personnel
