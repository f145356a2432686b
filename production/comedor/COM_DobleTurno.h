#pragma once
// The list of employees whose second meal of a day is subsidised at the signed-in user's
// concessionaire.
#include "production/comedor/Comedor.h"

#include <QDate>
#include <QWidget>

class nBarra;
class nFrame;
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
    // The stop after the edit boxes: the edited row takes them once its employee is accepted
    // (false, with the message, when refused); an empty employee drops a row being added.
    // The grid then edits the next row unless `fin`.
    bool terminarRenglon(bool fin = false);
    // The stop before the edit boxes: drops the row edit.
    void cancelarRenglon();
    // The edit frame's boxes over the grid columns.
    void resize(int anchoEscala = 0, int altoEscala = 0);
    QDate fecha() const;

    nBarra* barra() const { return nBarra1; }
    nText* nText1;
    nGrid* nGrid1;
    nFrame* nFrame1;
    // nEdit[1] employee, nEdit[2] name, nEdit[4] the applied mark (not shown); nEdit[0] and
    // nEdit[3] are the stops before and after the boxes.
    nText* nEdit[5];

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // The employee of the edit frame against the other rows; the message when refused.
    bool validaEdicion(qint64 empleado);
    comedor::Concesionario m_con;
    nBarra* nBarra1;
};

} // namespace kv::production
