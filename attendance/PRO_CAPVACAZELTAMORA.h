#pragma once
// The vacation capture of the balance-ledger edition: one employee and one vacation year at a
// time (two year tabs), every vacation's days given to seventh days and ten buckets charged in
// the ledger, the balance panel, the seniority and five-year days lines, and the imports,
// re-marking and verification. A committed row is saved at once (CapturaZeltamora::grabar).
#include "attendance/CapturaVacacionesZeltamora.h"
#include "attendance/SaldosVacaciones.h"
#include "attendance/VentanaVacaciones.h"

#include <QWidget>
#include <functional>

class QProgressBar;
class nBarra;
class nButton;
class nCheck;
class nFrame;
class nGrid;
class nLabel;
class nTabStrip;
class nText;
class tCatClasesLaborales;

// The employee header (photo, name, status, cost centre line, dates) is the one of the vacation
// windows; the record bar moves through the employee file.
class PRO_CAPVACAZELTAMORA : public QWidget, public kv::attendance::CabezaVacaciones {
    Q_OBJECT
public:
    explicit PRO_CAPVACAZELTAMORA(QWidget* parent = nullptr);
    ~PRO_CAPVACAZELTAMORA() override;

    enum Col {
        ColInicio = 1, ColFin, ColPago, ColDias, Col7mo, ColPagadas, ColB0, ColB1, ColB2, ColMod, ColFFPag, ColUsuario, ColFechaMod,
        ColB3, ColB9 = 20, ColComentario, ColAlta, ColMarca, ColDocto
    };
    // Editors 0 and 20 are the focus stops that cancel and commit; 7..16 the buckets.
    enum { EdCancela = 0, EdComentario = 17, EdMarca = 18, EdDocto = 19, EdCommit = 20, kEditores = 21 };
    static int columnaDeCubeta(int k) { return k < 3 ? ColB0 + k : ColB3 + k - 3; }

    nText* ntxtEmpCve;
    nBarra* nBarra1;
    nLabel* nLabel1;    // "Usuario:"
    nLabel* lblUsuario; // the session user
    QProgressBar* ProgressBar1; // shown while the grid fills
    nLabel* lblAnt;
    nLabel* lblDiasVacaciones;
    nLabel* lblDiasQuinquenios;
    nLabel* nlblTipoCaptura; // "VACACIONES"
    nLabel* nLabel4;         // "V a c a c i o n e s"
    nTabStrip* nTabStrip1;
    nText* nText1[10] = {}; // balance of bucket k
    nLabel* nLabel5;        // "Quinquenios vacacionales"
    nLabel* nLabel9;        // "Sin saldos"
    nButton* nButton3;      // "Actualizar saldos"
    nGrid* nGrid2;
    nGrid* nGrid3;
    nLabel* nlblUserMod;
    nButton* nButton1;
    nButton* nButton2;
    nCheck* nCheck1; // no caption: the user's payroll filter admits the employee shown
    nCheck* nCheck2; // "Navegar sólo vigentes": off, and without effect in this window
    nCheck* nCheck3; // "Mostrar sólo año actual": hidden and off; the year tabs do its work
    nButton* nButton4;
    nButton* nButton6;
    nButton* nLabel8; // "Períodos vacacionales"
    nFrame* Frame2;
    nText* nText3;
    nButton* nButton5;
    nFrame* Frame3;
    nText* nText4;
    nButton* nButton7;
    nFrame* Frame4;
    nText* nText5[2] = {};
    nButton* nButton8;
    nText* nText2[kEditores] = {};

    bool cargarEmpleado(long emp);
    void refill();
    void cambiarTab(int tab);
    int anioMostrado() const;
    void fillHistoria(long row);
    bool commitRenglon();
    void cancelarRenglon();
    bool borrarRenglon(long row);
    void verificar();
    void reprocesar();
    void importarVacaciones();
    void importarSaldos();
    void actualizarSaldos();
    void guardarPeriodos();
    long empleado() const { return m_emp.ntrab; }
    const QList<CapturaVacaciones::Vacacion>& vacaciones() const { return m_vacs; }
    // The bar's employee search; the bar moves to the chosen employee.
    void nBarra1_Localizar();
    // The search itself (tests answer it): the chosen employee, 0 for none.
    std::function<long()> localizaEmpleado;
    // The bar's print: the vacation verification listing, by program id.
    void Reporte();
    // The most the progress bar reached in the last fill.
    int progresoMaximo() const { return m_progreso; }

private:
    void validarEditor(int i, QVariant& v, bool& cancel);
    void mostrarEditores();
    void cargarSaldos();
    CapturaVacaciones::Empleado m_emp;
    QList<CapturaVacaciones::Vacacion> m_vacs;
    CapturaVacaciones::Vacacion m_edit;
    long m_fila = 0;
    bool m_conSaldos = false;
    std::array<double, 10> m_saldos{};
    CapturaVacaciones::Ajustes m_ajustes;
    SaldosVacaciones::Bases m_bases;
    tCatClasesLaborales* m_clases;
    QString m_rutaFotos;
    bool m_sincronizando = false; // the bar is being moved to the employee already shown
    int m_progreso = 0;
};
