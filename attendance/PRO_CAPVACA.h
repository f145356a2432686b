#pragma once
// The vacation capture: one employee at a time, with seniority, entitlement and balance, the
// vacations in an editable grid, the history of the selected vacation, and the commands to
// verify, re-mark and import. A committed row is saved at once (CapturaVacaciones::grabar).
#include "attendance/CapturaVacaciones.h"
#include "attendance/VentanaVacaciones.h"

#include <QWidget>

class QLabel;
class nBarra;
class nButton;
class nCheck;
class nFrame;
class nGrid;
class nLabel;
class nText;
class tCatClasesLaborales;
class tCatConceptos;

// The employee header (photo, name, status, cost centre, department, dates) is the window's own.
class PRO_CAPVACA : public QWidget, public kv::attendance::CabezaVacaciones {
    Q_OBJECT
public:
    explicit PRO_CAPVACA(QWidget* parent = nullptr);
    ~PRO_CAPVACA() override;

    // Grid columns of the vacation grid.
    enum Col {
        ColInicio = 1, ColFin, ColPago, ColDias, Col7mo, ColPagadas, ColCat1, ColCat2, ColCat3, ColMod, ColFFPag, ColUsuario,
        ColFechaMod, ColAlta, ColMarca, ColComentario
    };
    // Editors: 0 and 10 are the focus stops that cancel and commit a row edit; 11 the marker.
    enum { EdCancela = 0, EdCommit = 10, EdMarca = 11, EdComentario = 16, kEditores = 17 };

    nText* ntxtEmpCve;
    nBarra* nBarra1;
    nCheck* nCheck2;
    kv::attendance::CalendarioVacaciones calendario;
    nLabel* lblAnt;
    nLabel* lblDiasVacaciones;
    nLabel* lblSaldoReal;
    nLabel* nlblTipoCaptura;
    nGrid* nGrid2;
    nGrid* nGrid3;
    nLabel* nlblUserMod;
    nCheck* nCheck3;
    nButton* nButton1;
    nButton* nButton2;
    nButton* nButton3;
    nFrame* Frame3;
    nText* nText4;
    nButton* nButton7;
    nText* nText2[kEditores] = {};

    // Loads the employee (0: none); false when he is not among the user's employees.
    bool cargarEmpleado(long emp);
    void refill();
    void fillHistoria(long row);
    // Row edit: commit saves the row at once; a refused save keeps the row edit open.
    bool commitRenglon();
    void cancelarRenglon();
    bool borrarRenglon(long row);
    void verificar();
    void reprocesar();
    void importar();
    // The record bar's print: the vacation verification listing, by program id.
    void Reporte();
    QString FiltroUsuario() const;
    long empleado() const { return m_emp.ntrab; }
    const QList<CapturaVacaciones::Vacacion>& vacaciones() const { return m_vacs; }

private:
    void validarEditor(int i, QVariant& v, bool& cancel);
    void mostrarEditores();
    CapturaVacaciones::Vacacion deRenglon(long row) const;
    CapturaVacaciones::Empleado m_emp;
    QList<CapturaVacaciones::Vacacion> m_vacs;
    CapturaVacaciones::Vacacion m_edit;
    long m_fila = 0;
    bool m_soloAnio = false;
    bool m_sincronizando = false; // the bar is being moved to the employee already shown
    QString m_rutaFotos;
    CapturaVacaciones::Ajustes m_ajustes;
    tCatClasesLaborales* m_clases;
    tCatConceptos* m_conceptos;
};
