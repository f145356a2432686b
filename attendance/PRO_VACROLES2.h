#pragma once
// The employees' vacation roster periods of the vacation year (opened as PRO_VACROLES): one
// employee at a time, a grid with one line per period, saving the whole list and marking it.
#include "attendance/PRO_CAPVACA.h"
#include "attendance/RolesVacaciones.h"

#include <QWidget>

class QLabel;
class nBarra;
class nButton;
class nCheck;
class nGrid;
class nLabel;
class nText;
class tCatClasesLaborales;

// The employee header (photo, name, status, cost centre, department, dates) is the window's own.
class PRO_VACROLES2 : public QWidget, public kv::attendance::CabezaVacaciones {
    Q_OBJECT
public:
    // Grid columns.
    enum Col {
        ColAnio = 1, ColPeriodo, ColDP, ColRol, ColS20, ColComp, ColUsuario, ColFechaMod, ColMarca, ColM, ColEstatus,
        ColQuincena, ColComentario, ColDPNum, ColS20Num, ColCompNum, ColEstatusNum, ColConsecutivo
    };

    explicit PRO_VACROLES2(QWidget* parent = nullptr);
    ~PRO_VACROLES2() override;

    bool cargarEmpleado(long emp);
    long empleado() const { return m_emp; }
    int anio() const { return m_anio; }
    nGrid* grid() const { return nGrid2; }
    // The grid's lines as periods (lines without a year keep year 0 and are dropped at save).
    QList<RolesVacaciones::Periodo> lineas() const;
    // Saves the employee's list; the refusal is shown and returned in error.
    bool grabar(QString* error = nullptr);
    // Excludes the period of a grid line and saves at once (after asking).
    bool excluir(long fila);
    // Removes a grid line unless its period is excluded.
    bool borrarRenglon(long fila);
    void reprocesar();
    void importar();
    // Row edit through the editor frame: the last stop commits the editors into the line.
    void editarRenglon(long fila);
    void terminarRenglon();
    void cancelarRenglon();
    void Reporte();
    QString FiltroUsuario() const;

    // Editors: nText2[n] edits column n; 0 and 19 are the stops that cancel and commit.
    enum { EdCancela = 0, EdCommit = 19, kEditores = 20 };
    nText* nText2[kEditores] = {};
    nBarra* nBarra1;
    nGrid* nGrid3;
    kv::attendance::CalendarioVacaciones calendario;
    // Shown in the window, instead of a box on opening, while no vacation year is chosen.
    nLabel* lblAviso;

private:
    void refill();
    void ponerLinea(long fila, const RolesVacaciones::Periodo& p);

    long m_emp = 0;
    int m_anio = 0;
    int m_clase = 0;
    int m_tipoNomina = 0;
    int m_anios = 0; // completed years of seniority
    QString m_upo;
    long m_fila = 0;
    bool m_sincronizando = false;
    QString m_rutaFotos;
    tCatClasesLaborales* m_clases;
    nText* ntxtEmpCve;
    nLabel *lblAnt, *lblDiasVacaciones, *lblUPO, *nlblUserMod;
    nText* nText1;
    nCheck *nCheck1, *nCheck2, *nCheck3;
    nGrid* nGrid2;
    nButton *nExcluir, *nButton1, *nReprocesar, *nImportar;
};
