#pragma once
// "Listado del catálogo de empleados": the selections, order and options of the employee
// listing; the run command prints the body the edition and "Empleados sin huella" choose
// (ListadoEmpleados does the work).
#include "personnel/ListadoEmpleados.h"

#include <QWidget>

class nCheck;
class nLabel;
class nNavigation;
class nText;

namespace kv::personnel {

class REP_EMPLEADOS : public QWidget {
    Q_OBJECT
public:
    explicit REP_EMPLEADOS(QWidget* parent = nullptr);

    // Interval boxes RtxtBox1(0..7), by what they select.
    enum Intervalo { Nomina, CCosto, Depto, Empleado, Clase, Puesto, FechaAlta, FechaBaja };
    // Indexed boxes stxt(n) the window has.
    enum Caja { Empresa = 0, Titulo = 1, Agrupador = 13, Adicional1 = 14, Adicional2 = 15 };

    // The run command (print), cancel and close.
    void nNavigation1_Click(int button);
    // The window's boxes as the listing reads them, and the cleaned selections written back.
    ListadoEmpleados::Opciones opciones() const;
    void devolver(const ListadoEmpleados::Opciones& o);
    // Prepares "Adicional 1" and "Adicional 2" from the settings CATADIC1 and CATADIC2.
    void cargaAdicionales();

    nText* Combo1;
    nText* RtxtBox1[8];
    nText* txtOrden;
    nText* stxt(int n) const;
    nCheck* nCheck1; // "Empleados sin huella"
    nCheck* nCheck2; // "Ignorar empleados que no validan checador"
    nCheck* nCheck3; // "Usar turno de nómina"
    nLabel* Label4;
    nNavigation* nNavigation1;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    nText* m_stxt[16] = {};
};

} // namespace kv::personnel
