#pragma once
// Per-employee overtime authorisation: one employee's current pay period date by date, with
// the generated and the authorised hours; the work is HorasExtrasEmpleado's.
#include "attendance/HorasExtrasEmpleado.h"
#include "attendance/PanelRedondeo.h"

#include <QWidget>

class QLabel;
class nBarra;
class nButton;
class nCheck;
class nFrame;
class nGrid;
class nLabel;
class nText;
namespace ui {
class Constructor;
}

class PRO_HEXTRASXEMPLEADO : public QWidget {
    Q_OBJECT
public:
    explicit PRO_HEXTRASXEMPLEADO(QWidget* parent = nullptr);
    ~PRO_HEXTRASXEMPLEADO() override;

    enum Col { ColFecha = 1, ColHExtras, ColAut, ColHoras, ColUsuario, ColMotivo, ColMotClave, ColDia };

    nText* ntxtEmpCve = nullptr;
    nLabel* slblNombre = nullptr;
    nBarra* nBarra1 = nullptr;
    nLabel* nlblSemana = nullptr;
    nLabel* lblCtos = nullptr;
    nLabel* Label2 = nullptr; // "Puesto: "
    nText* ntxtFA = nullptr;  // hire date, read-only
    nText* ntxtFB = nullptr;  // termination date, read-only
    nLabel* lbVigente = nullptr;
    nLabel* lblBloqueado = nullptr;
    nLabel* slblUsuario = nullptr;
    QLabel* sFoto = nullptr;
    nGrid* nGrid1 = nullptr;
    nFrame* nFrame2 = nullptr;
    nLabel* nLabel2 = nullptr;
    nLabel* lblHoras = nullptr;
    nButton* nAnteriorsiguiente[2] = {};
    nCheck* nCheck3 = nullptr;
    nCheck* nCheck5 = nullptr;
    nButton* mButton1 = nullptr; // "Catálogo empleados"
    nButton* mButton2 = nullptr; // "Redondear"
    nButton* mButton5 = nullptr; // "Generar horas extras"
    nButton* nButton1 = nullptr; // "Todos"
    nButton* nButton2 = nullptr; // "Redondear"
    // Row edit frame over the edited row: 0 and 4 are the empty boxes that end the edit.
    nFrame* nFrame1 = nullptr;
    nText* nTxtDia = nullptr;
    nText* ntext1[5] = {};
    // Rounding options, opened by the link (right 1).
    nLabel* nLabel8 = nullptr;
    PanelRedondeo redondeo;
    nCheck* nCheck4 = nullptr; // on the panel: round when the overtime is authorised

    // Loads an employee (the one path for the number box, the bar and the reloads).
    void Buscar(long empleado);
    void Refill();
    bool Grabar();
    HorasExtrasEmpleado& modelo() { return m_he; }
    // The detail line of the grid's current row.
    void mostrarDatos();
    // The options the rounding buttons use: the mode read at opening, the thresholds as typed.
    RedondeoHE::Opciones opcionesRedondeo() const;

private:
    void pintar();
    void navegar(int sentido); // -2 first, -1 previous, 1 next, 2 last
    void construirEdicion();
    void construirRedondeo(ui::Constructor& b);
    void terminarRenglon();
    long m_fila = 0;
    QString m_rutaFotos;
    HorasExtrasEmpleado m_he;
    RedondeoHE::Opciones m_redondeo;
};
