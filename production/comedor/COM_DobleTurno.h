#pragma once
// The list of employees whose second meal of a day is subsidised at the signed-in user's
// concessionaire.
#include "production/comedor/Comedor.h"

#include <QDate>
#include <QWidget>

class nBarra;
class nGrid;
class nText;

namespace kv::production {

class COM_DobleTurno : public QWidget {
    Q_OBJECT
public:
    explicit COM_DobleTurno(const comedor::Concesionario& con, QWidget* parent = nullptr);
    static QWidget* crear();

    enum Columna { ColEmpleado = 1, ColNombre = 2, ColAplicado = 3 };
    // Shows the list of a date (an empty grid for a date without entries).
    void MuestraFecha(const QDate& fecha);
    // Leaving the date box: offers to save the edits under the new date, then shows its list.
    void nText1_Validar();
    bool Grabar(bool avisar = true);
    void Baja();
    void Imprimir();
    bool Mueve(int boton); // 5 first, 6 previous, 7 next, 8 last
    // A new row's employee; false (with the message) when refused.
    bool AgregaEmpleado(long row, qint64 empleado);
    bool BorraRenglon(long row);
    QDate fecha() const;

    nBarra* barra() const { return nBarra1; }
    nText* nText1;
    nGrid* nGrid1;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    comedor::Concesionario m_con;
    nBarra* nBarra1;
};

} // namespace kv::production
